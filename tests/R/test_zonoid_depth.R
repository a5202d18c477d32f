# Depths and membership from the R package, against its own regions and
# the depths of the unit square, which follow from the definition by hand.
library(testthat)
library(zregion)

gaussian <- function(n, d, seed) {
  set.seed(seed)
  matrix(rnorm(n * d), n, d)
}

test_that("the square's corners, side midpoints, centre and outside have their depths, names kept", {
  square <- data.frame(x = c(0, 1, 1, 0, 0.5), y = c(0, 0, 1, 1, 0.5))
  points <- matrix(c(0, 0, 0.5, 0, 0.5, 0.5, 2, 2), ncol = 2, byrow = TRUE,
                   dimnames = list(c("corner", "side", "centre", "outside"), NULL))
  expect_equal(zonoid_depth(points, square), c(corner = 0.2, side = 0.4, centre = 1, outside = 0), tolerance = 1e-12)
  expect_null(names(zonoid_depth(unname(points), square)))
})

test_that("after na.omit the depths and memberships are named by the rows they came from", {
  square <- data.frame(x = c(0, 1, 1, 0, 0.5, NA), y = c(0, 0, 1, 1, 0.5, 3))
  points <- matrix(c(0, 0, NA, 0, 0.5, 0.5, 2, 2), ncol = 2, byrow = TRUE)
  said <- capture_warnings(depths <- zonoid_depth(points, square, na.action = na.omit))
  expect_equal(said, c("1 row with a missing value left out (na.omit): 2",
                       "1 row with a missing value left out (na.omit): 6"))
  expect_equal(depths, c("1" = 0.2, "3" = 1, "4" = 0), tolerance = 1e-12)
  suppressWarnings(padded <- zonoid_depth(points, square, na.action = na.exclude))
  expect_equal(unname(padded), c(0.2, NA, 1, 0), tolerance = 1e-12)
  r <- suppressWarnings(trimmed_region(square, 0.5))
  expect_identical(suppressWarnings(region_contains(r, points, na.action = na.exclude)),
                   c("1" = FALSE, "2" = NA, "3" = TRUE, "4" = FALSE))
  expect_error(zonoid_depth(points, square), "row 2, column 1 is NA")
})

test_that("region_contains holds exactly the points whose depth reaches the level", {
  data <- gaussian(40, 3, 1)
  points <- 1.2 * gaussian(300, 3, 2)
  depths <- zonoid_depth(points, data, threads = 2)
  expect_identical(depths, zonoid_depth(points, data, threads = 1))
  decided <- 0
  for (alpha in c(0.1, 0.5)) {
    r <- trimmed_region(data, alpha)
    inside <- region_contains(r, points)
    clear <- abs(depths - alpha) > 1e-7
    expect_identical(inside[clear], depths[clear] >= alpha)
    expect_true(all(region_contains(r, r$vertices)))
    decided <- decided + sum(clear)
  }
  expect_gt(decided, 500)
})

test_that("bad input stops with the tool's sentence", {
  data <- gaussian(20, 3, 3)
  expect_error(zonoid_depth(matrix(0, 1, 2), data), "point 1 has 2 coordinates, but the data have d = 3")
  expect_error(zonoid_depth(matrix(c(0, Inf, 0), 1, 3), data), "infinite or not a number")
  expect_error(zonoid_depth(matrix(c(0, NA, 0), 1, 3), data), "is NA")
  expect_error(zonoid_depth(matrix(0, 1, 3), data[1:3, ]), "too few data points")
  expect_error(zonoid_depth(matrix(0, 1, 3), cbind(data[, 1:2], data[, 1] + data[, 2])), "they span 2 of the d = 3")
  r <- trimmed_region(data, 0.3)
  expect_error(region_contains(r, matrix(0, 2, 2)), "the points have 2 coordinates, but the region has d = 3")
  expect_error(region_contains(list(), matrix(0, 2, 3)), "a region from trimmed_region")
})
