# The depth of points with respect to data, and whether points lie in a
# region: the arguments are checked here, the rest is the interface's.

#' The zonoid depth of each row of x with respect to the rows of data: the
#' largest alpha whose trimmed region holds it, 0 outside the convex hull of
#' the data, 1 at their mean.
#'
#' x, data: numeric matrices or data frames of numeric columns with the same
#' number of columns; a missing value is an error unless na.action is
#' na.omit (its rows left out of x and data, with a warning) or na.exclude
#' (the same, and the depths of x's rows left out are NA). Returns a numeric
#' vector, one depth per row of x, named by the row names of x, or by x's row
#' numbers once rows were left out.
zonoid_depth <- function(x, data, threads = NULL, na.action = na.fail) {
  count <- threads_of(threads, .Call(zregion_rules))
  points <- points_matrix(x, na.action)
  cloud <- points_matrix(data, na.action)
  by_row(.Call(zregion_zonoid_depth, points, cloud, count), points)
}

# One value per row of the points, named by the rows of the data they came
# from; na.exclude puts NA back in the place of each row left out.
by_row <- function(values, points) {
  rows <- attr(points, "rows")
  names(values) <- if (is.null(rownames(points)) && !is.null(rows)) as.character(rows) else rownames(points)
  left <- attr(points, "na.action")
  if (inherits(left, "exclude")) values <- stats::naresid(left, values)
  values
}

#' Whether each row of x lies in the region r (from trimmed_region), by its
#' facets' inequalities within 1e-6 of the region's extent along each
#' coordinate. Returns a logical vector named by the row names of x; the
#' missing values of x follow na.action as in zonoid_depth.
region_contains <- function(r, x, na.action = na.fail) {
  if (!is.list(r) || is.null(r$vertices) || is.null(r$normals) || is.null(r$offsets)) {
    stop("r must be a region from trimmed_region()", call. = FALSE)
  }
  points <- points_matrix(x, na.action)
  by_row(.Call(zregion_region_contains, double_matrix(r$vertices), double_matrix(r$normals),
               as.double(r$offsets), points), points)
}

double_matrix <- function(m) {
  m <- as.matrix(m)
  storage.mode(m) <- "double"
  m
}
