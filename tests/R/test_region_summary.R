# region_summary against the regions' own counts, volume and barycentre.
library(testthat)
library(zregion)

summary_cloud <- function(n, d, seed) {
  set.seed(seed)
  x <- matrix(rnorm(n * d), n, d) %*% upper.tri(diag(d), diag = TRUE)
  colnames(x) <- paste0("c", seq_len(d))
  x
}

test_that("the summary agrees with the regions in d = 2, 3 and 4", {
  for (d in 2:4) {
    x <- summary_cloud(10 * d, d, d)
    alphas <- c(0.1, 0.3, 0.6)
    s <- region_summary(x, alphas, threads = 2)
    r <- trimmed_regions(x, alphas, threads = 2, progress = FALSE)
    expect_s3_class(s, "data.frame")
    expect_equal(names(s), c("alpha", "facets", "vertices", "volume", paste0("barycentre_c", seq_len(d))))
    expect_equal(s$alpha, alphas)
    expect_equal(s$facets, vapply(r, function(g) length(g$facets), numeric(1)))
    expect_equal(s$vertices, vapply(r, function(g) nrow(g$vertices), numeric(1)))
    expect_equal(s$volume, vapply(r, function(g) g$volume, numeric(1)), tolerance = 1e-9)
    for (j in seq_len(d))
      expect_equal(s[[paste0("barycentre_c", j)]], vapply(r, function(g) g$barycentre[j], numeric(1)),
                   tolerance = 1e-9)
  }
})

test_that("a level over the memory limit is an error with a sentence", {
  expect_error(region_summary(summary_cloud(200, 3, 1), 0.3, memory_limit = 1),
               "does not fit in memory: the computation had [0-9]+ facets?.*fewer columns")
  expect_error(region_summary(summary_cloud(20, 3, 1), 0.3, memory_limit = -5), "memory_limit")
})
