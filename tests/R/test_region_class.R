# The region as an R object: print, summary, as.data.frame, plot, several
# levels, missing values, progress and the interrupt.
library(testthat)
library(zregion)

gaussian <- function(n, d, seed) {
  set.seed(seed)
  matrix(rnorm(n * d), n, d)
}

frame3 <- function() {
  x <- gaussian(40, 3, 11)
  data.frame(height = x[, 1], weight = x[, 2], age = x[, 3])
}

test_that("a region prints in a few lines and summarises its coordinates", {
  r <- trimmed_region(frame3(), 0.3)
  expect_s3_class(r, "zregion")
  shown <- capture.output(print(r))
  expect_equal(shown, c(
    "zonoid trimmed region, alpha 0.3: n = 40, d = 3 (height, weight, age)",
    sprintf("  %d facets, %d vertices, volume %s", length(r$facets), nrow(r$vertices), format(signif(r$volume, 6)))))
  s <- summary(r)
  expect_s3_class(s, "summary.zregion")
  expect_equal(s$coordinates$column, c("height", "weight", "age"))
  expect_equal(s$coordinates$barycentre, unname(r$barycentre))
  expect_equal(s$coordinates$lowest, unname(apply(r$vertices, 2, min)))
  expect_lte(length(capture.output(print(s))), 8)
})

test_that("as.data.frame is the H-representation and holds exactly the region", {
  r <- trimmed_region(frame3(), 0.4)
  h <- as.data.frame(r)
  expect_equal(names(h), c("height", "weight", "age", "offset"))
  expect_equal(nrow(h), length(r$facets))
  normals <- as.matrix(h[, 1:3])
  inside <- function(p) all(normals %*% p <= h$offset + 1e-9 * r$scale)
  expect_true(inside(r$barycentre))
  expect_true(all(apply(r$vertices, 1, inside)))
  expect_false(inside(r$barycentre + 10 * r$scale))
})

test_that("several levels make a zregions list that prints, summarises and stacks", {
  x <- frame3()
  rs <- trimmed_region(x, c(0.1, 0.5))
  expect_s3_class(rs, "zregions")
  expect_identical(unclass(trimmed_regions(x, c(0.1, 0.5))), unclass(rs))
  expect_s3_class(trimmed_regions(x, 0.5), "zregions")
  expect_length(capture.output(print(rs)), 3)
  s <- summary(rs)
  expect_equal(s$alpha, c(0.1, 0.5))
  expect_true(s$volume[1] > s$volume[2])
  stacked <- as.data.frame(rs)
  expect_equal(names(stacked)[1], "alpha")
  expect_equal(as.vector(table(stacked$alpha)), vapply(rs, function(r) length(r$facets), integer(1)))
  expect_s3_class(rs[2], "zregions")
  expect_equal(rs[2][[1]]$alpha, 0.5)
})

test_that("missing values follow na.action and name their rows", {
  x <- frame3()
  x$weight[c(4, 9)] <- NA
  expect_warning(r <- trimmed_region(x, 0.5), "2 rows with a missing value left out \\(na.omit\\): 4, 9$")
  expect_equal(r$n, 38)
  expect_identical(r$vertices, trimmed_region(x[-c(4, 9), ], 0.5)$vertices)
  expect_equal(r$rows, setdiff(1:40, c(4, 9)))
  expect_equal(as.vector(na.action(r)), c(4, 9))
  expect_s3_class(na.action(r), "omit")
  expect_output(print(r), "2 rows with a missing value left out; \\$rows are the data's rows")
  expect_null(trimmed_region(x[-c(4, 9), ], 0.5)$na.action)
  expect_warning(trimmed_region(x, 0.5, na.action = "na.exclude"), "left out \\(na.exclude\\)")
  expect_error(trimmed_region(x, 0.5, na.action = na.fail),
               "row 4, column 'weight' is NA (na.action = na.fail); 2 rows hold a missing value", fixed = TRUE)
  expect_error(trimmed_region(x, 0.5, na.action = na.pass), "row 4, column 'weight' is NA: a coordinate", fixed = TRUE)
  expect_error(trimmed_region(x, 0.5, na.action = mean), "na.action must be")
  named <- x
  rownames(named) <- paste0("p", seq_len(nrow(x)))
  expect_warning(trimmed_region(named, 0.5), ": 'p4', 'p9'$")
  expect_warning(excluded <- trimmed_region(named, 0.5, na.action = na.exclude), ": 'p4', 'p9'$")
  expect_equal(names(na.action(excluded)), c("p4", "p9"))
  expect_s3_class(na.action(excluded), "exclude")
})

test_that("a warning about the data is given once for every level", {
  x <- round(gaussian(40, 3, 2))
  said <- character(0)
  withCallingHandlers(trimmed_region(x, c(0.2, 0.5)), warning = function(w) {
    said <<- c(said, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_gt(length(said), 0)
  expect_true(all(startsWith(said, "alpha 0.2, 0.5: ")))
  expect_equal(anyDuplicated(said), 0)
})

test_that("plot draws every dimension without error", {
  pdf(NULL)
  on.exit(dev.off())
  options(rgl.useNULL = TRUE)
  x2 <- gaussian(50, 2, 3)
  expect_null(plot(trimmed_region(x2, c(0.2, 0.6)), data = x2))
  expect_null(plot(trimmed_region(frame3(), 0.4)))
  x4 <- gaussian(25, 4, 3)
  expect_null(plot(trimmed_region(x4, 0.5), data = x4))
})

test_that("the polygon of a 2-d region runs along its hull", {
  x2 <- gaussian(50, 2, 5)
  r <- trimmed_region(x2, 0.3)
  ring <- zregion:::polygon_ring(r)
  hull <- r$vertices[rev(chull(r$vertices)), ]
  expect_equal(nrow(ring), nrow(hull))
  start <- which(hull[, 1] == ring[1, 1] & hull[, 2] == ring[1, 2])
  expect_equal(unname(ring), unname(hull[c(start:nrow(hull), seq_len(start - 1)), ]))
})

test_that("a progress function sees the facets grow", {
  seen <- list()
  trimmed_region(gaussian(400, 3, 8), 0.5, threads = 1, progress = function(finished, known) {
    seen[[length(seen) + 1]] <<- c(finished, known)
  })
  expect_gt(length(seen), 0)
  done <- vapply(seen, `[`, numeric(1), 1)
  expect_true(all(diff(done) >= 0))
  expect_true(all(vapply(seen, function(s) s[1] <= s[2], logical(1))))
  expect_error(trimmed_region(gaussian(400, 3, 8), 0.5, threads = 1, progress = function(f, k) stop("stop here")),
               "stop here")
})

test_that("an interrupt ends a long call at once and leaves R usable", {
  skip_on_os("windows")
  dir <- tempfile()
  dir.create(dir)
  script <- file.path(dir, "long.R")
  writeLines(c(
    sprintf(".libPaths(%s)", paste(deparse(normalizePath(.libPaths())), collapse = "")),
    "library(zregion)",
    "set.seed(1); x <- matrix(rnorm(3000), 1000, 3)",
    sprintf("writeLines(as.character(Sys.getpid()), '%s')", file.path(dir, "pid")),
    "what <- tryCatch({ trimmed_region(x, c(0.5, 0.4), threads = 2, progress = FALSE); 'finished' },",
    "                 interrupt = function(e) sprintf('interrupted %.6f', as.numeric(Sys.time())))",
    "usable <- trimmed_region(x[1:40, ], 0.5)$volume > 0",
    sprintf("writeLines(c(what, usable), '%s')", file.path(dir, "out"))), script)
  system2(file.path(R.home("bin"), "Rscript"), script, wait = FALSE, stdout = file.path(dir, "log"), stderr = file.path(dir, "log"))
  for (i in 1:200) if (file.exists(file.path(dir, "pid"))) break else Sys.sleep(0.05)
  pid <- as.integer(readLines(file.path(dir, "pid")))
  Sys.sleep(1.5)
  sent <- as.numeric(Sys.time())
  tools::pskill(pid, tools::SIGINT)
  for (i in 1:300) if (file.exists(file.path(dir, "out"))) break else Sys.sleep(0.05)
  out <- readLines(file.path(dir, "out"))
  expect_match(out[1], "^interrupted ")
  # A generous bound: the computation checks every 20 ms, a loaded machine may delay it.
  expect_lt(as.numeric(sub("interrupted ", "", out[1])) - sent, 2)
  expect_equal(out[2], "TRUE")
})
