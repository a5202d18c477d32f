# The R package against the command-line tool and the support function of the data.
library(testthat)
library(zregion)

tool <- Sys.getenv("ZREGION_TOOL", "zregion")
examples <- Sys.getenv("ZREGION_EXAMPLES_DIR", "examples")

read_example <- function(name) {
  numbers <- scan(file.path(examples, name), quiet = TRUE)
  d <- numbers[2]
  n <- numbers[3]
  matrix(numbers[3 + seq_len(n * d)], nrow = n, ncol = d, byrow = TRUE)
}

write_data <- function(path, x, alpha = 0.5) {
  rows <- apply(x, 1, function(r) paste(sprintf("%.17g", r), collapse = " "))
  writeLines(c(sprintf("%.17g %d %d", alpha, ncol(x), nrow(x)), rows), path)
}

run_tool <- function(args) {
  out <- tempfile()
  err <- tempfile()
  status <- system2(tool, c("-q", args), stdout = out, stderr = err)
  list(status = status, stdout = readLines(out, warn = FALSE), stderr = readLines(err, warn = FALSE))
}

tool_regions <- function(x, alphas) {
  data <- tempfile(fileext = ".dat")
  json <- tempfile(fileext = ".json")
  write_data(data, x)
  done <- run_tool(c("--format", "json", "-o", json, "-a", paste(alphas, collapse = ","), data))
  expect_equal(done$status, 0, info = paste(done$stderr, collapse = "\n"))
  jsonlite::fromJSON(json, simplifyVector = FALSE)$regions
}

# The largest u-projection of a point of the region.
support <- function(x, alpha, u) {
  p <- sort(x %*% u, decreasing = TRUE)
  total <- nrow(x) * alpha
  k <- floor(total)
  (sum(p[seq_len(k)]) + (total - k) * p[k + 1]) / total
}

gaussian <- function(n, d, seed) {
  set.seed(seed)
  matrix(rnorm(n * d), n, d)
}

# Rows in lexicographic order, so that vertex sets compare whatever their order.
rows_sorted <- function(m) unname(m[do.call(order, as.data.frame(m)), , drop = FALSE])

# A facet's vertex rows from the tool's JSON, whether it lists coordinates or
# indices (from 0) into the region's vertex table.
tool_facet_rows <- function(region, facet) {
  v <- facet$vertices
  if (!is.list(v[[1]])) v <- region$vertices[unlist(v) + 1]
  do.call(rbind, lapply(v, unlist))
}

test_that("the package's regions equal the tool's", {
  x <- read_example("cloud_3d_50.dat")
  ours <- trimmed_regions(x, c(0.2, 0.5))
  theirs <- tool_regions(x, c(0.2, 0.5))
  expect_length(ours, 2)
  for (i in 1:2) {
    r <- ours[[i]]
    t <- theirs[[i]]
    expect_equal(r$alpha, t$alpha)
    expect_equal(length(r$facets), length(t$facets))
    # Facets matched by their normals, each facet's vertices as a set.
    their_normals <- do.call(rbind, lapply(t$facets, function(f) unlist(f$normal)))
    mine <- do.call(order, as.data.frame(round(r$normals, 9)))
    tools <- do.call(order, as.data.frame(round(their_normals, 9)))
    expect_equal(unname(r$normals[mine, ]), their_normals[tools, ], tolerance = 1e-12)
    expect_equal(r$offsets[mine], vapply(t$facets, function(f) f$offset, numeric(1))[tools], tolerance = 1e-12)
    for (j in seq_along(mine)) {
      expect_equal(rows_sorted(r$vertices[r$facets[[mine[j]]], , drop = FALSE]),
                   rows_sorted(tool_facet_rows(t, t$facets[[tools[j]]])), tolerance = 1e-12)
    }
    expect_equal(r$volume, t$volume, tolerance = 1e-12)
    expect_equal(unname(r$barycentre), unlist(t$barycentre), tolerance = 1e-12)
  }
})

test_that("the region touches the support function in every direction and holds its vertices", {
  for (case in list(list(x = gaussian(40, 3, 1), alpha = 0.3), list(x = gaussian(16, 4, 2), alpha = 0.6),
                    list(x = read_example("cloud_2d_30.dat"), alpha = 0.1))) {
    r <- trimmed_region(case$x, case$alpha)
    spread <- max(apply(case$x, 2, function(c) diff(range(c))))
    expect_true(all(unlist(r$facets) >= 1 & unlist(r$facets) <= nrow(r$vertices)))
    expect_equal(rowSums(r$normals^2), rep(1, nrow(r$normals)), tolerance = 1e-12)
    expect_lte(max(r$vertices %*% t(r$normals) - rep(r$offsets, each = nrow(r$vertices))), 1e-9 * spread)
    set.seed(5)
    for (j in 1:20) {
      u <- rnorm(ncol(case$x))
      expect_equal(max(r$vertices %*% u), support(case$x, case$alpha, u), tolerance = 1e-9 * spread)
    }
  }
})

test_that("a data frame's column names carry over", {
  x <- gaussian(30, 3, 3)
  frame <- data.frame(height = x[, 1], weight = x[, 2], age = x[, 3])
  r <- trimmed_region(frame, 0.4)
  expect_equal(colnames(r$vertices), c("height", "weight", "age"))
  expect_equal(colnames(r$normals), c("height", "weight", "age"))
  expect_equal(names(r$barycentre), c("height", "weight", "age"))
  plain <- trimmed_region(x, 0.4)
  expect_equal(unname(r$vertices), plain$vertices)
  expect_null(colnames(plain$vertices))
  expect_gt(r$volume, 0)
})

test_that("bad input stops with the tool's message", {
  x <- gaussian(20, 3, 4)
  with_inf <- x
  with_inf[3, 2] <- -Inf
  flat <- cbind(x[, 1:2], x[, 1] - 2 * x[, 2])
  cases <- list(
    list(x = with_inf, alpha = 0.5, words = "row 3, column 2 is -Inf: a coordinate is infinite or not a number"),
    list(x = x[1:3, ], alpha = 0.5, words = "too few points"),
    list(x = flat, alpha = 0.5, words = "they span 2 of the d = 3"),
    list(x = x, alpha = 0, words = "alpha must lie in (0, 1]"),
    list(x = x, alpha = 1.5, words = "alpha must lie in (0, 1]"),
    list(x = x, alpha = NA_real_, words = "alpha must lie in (0, 1]"),
    list(x = data.frame(a = 1:5, b = letters[1:5]), alpha = 0.5, words = "not numeric: b"),
    list(x = "points", alpha = 0.5, words = "numeric matrix or data frame, one row per point, not character"),
    list(x = x, alpha = "0.25", words = "alpha must be numbers in (0, 1], not character \"0.25\""),
    list(x = x, alpha = NA, words = "alpha must be numbers in (0, 1], not logical NA"),
    list(x = x, alpha = numeric(0), words = "alpha must hold at least one depth level"),
    list(x = flat, alpha = c(0.3, 1.5), words = "alpha 1.5: the depth level alpha must lie in (0, 1]"),
    list(x = x, alpha = c(0.5, 1), words = "alpha 1: the region is a single point"))
  for (case in cases) expect_error(trimmed_region(case$x, case$alpha), case$words, fixed = TRUE)

  data <- tempfile(fileext = ".dat")
  write_data(data, flat)
  done <- run_tool(data)
  message <- tryCatch(trimmed_region(flat, 0.5), error = conditionMessage)
  expect_equal(paste0("zregion: ", message), done$stderr)
})

test_that("ties are joggled by default and said", {
  x <- round(gaussian(40, 3, 2))
  said <- character(0)
  plain <- withCallingHandlers(trimmed_region(x, 0.5), warning = function(w) {
    said <<- c(said, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_equal(said, paste("alpha 0.5:", plain$warnings))
  expect_true(any(grepl("joggled before the computation", plain$warnings, fixed = TRUE)))
  expect_identical(plain$vertices, suppressWarnings(trimmed_region(x, 0.5, joggle = 1))$vertices)
})

test_that("a joggle seed breaks ties and is reported", {
  x <- round(gaussian(40, 3, 2))
  a <- suppressWarnings(trimmed_region(x, 0.5, joggle = 1))
  b <- suppressWarnings(trimmed_region(x, 0.5, joggle = 1))
  expect_identical(a$vertices, b$vertices)
  expect_true(any(startsWith(a$warnings, "joggled: ")))
})

test_that("the options follow the interface's rules", {
  x <- gaussian(20, 3, 4)
  joggle_rule <- "joggle must be a whole number from 0 to 2^53 (9007199254740992), the seed of the joggle"
  threads_rule <- "threads must be a whole number from 0 (every core) to 1024"
  for (bad in list(-1, 1.5, "7", 2^53 + 2, NA, c(1, 2))) {
    expect_error(trimmed_region(x, 0.5, joggle = bad), joggle_rule, fixed = TRUE)
  }
  for (bad in list(-1, 2.5, "2", 1025, NA)) expect_error(trimmed_region(x, 0.5, threads = bad), threads_rule, fixed = TRUE)
  every_core <- trimmed_region(x, 0.5, threads = 0)
  expect_identical(every_core$vertices, trimmed_region(x, 0.5, threads = 1)$vertices)
  expect_gt(suppressWarnings(trimmed_region(x, 0.5, joggle = 2^53))$volume, 0)
  expect_error(trimmed_region(x, 0.5, progress = "yes"), "progress must be TRUE, FALSE or a function")
})

test_that("the package's version is the tool's", {
  expect_equal(run_tool("--version")$stdout, paste("zregion", as.character(packageVersion("zregion"))))
})
