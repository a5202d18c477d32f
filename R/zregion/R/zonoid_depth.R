# The depth of points with respect to data, and whether points lie in a
# region: the arguments are checked here, the rest is the interface's.

#' The zonoid depth of each row of x with respect to the rows of data: the
#' largest alpha whose trimmed region holds it, 0 outside the convex hull of
#' the data, 1 at their mean.
#'
#' x, data: numeric matrices or data frames of numeric columns with the same
#' number of columns; a missing value is an error. Returns a numeric vector,
#' one depth per row of x, named by the row names of x.
zonoid_depth <- function(x, data, threads = NULL) {
  count <- threads_of(threads, .Call(zregion_rules))
  points <- points_matrix(x, na.fail)
  cloud <- points_matrix(data, na.fail)
  depths <- .Call(zregion_zonoid_depth, points, cloud, count)
  names(depths) <- rownames(points)
  depths
}

#' Whether each row of x lies in the region r (from trimmed_region), by its
#' facets' inequalities within 1e-6 of the region's extent along each
#' coordinate. Returns a logical vector named by the row names of x.
region_contains <- function(r, x) {
  if (!is.list(r) || is.null(r$vertices) || is.null(r$normals) || is.null(r$offsets)) {
    stop("r must be a region from trimmed_region()", call. = FALSE)
  }
  points <- points_matrix(x, na.fail)
  inside <- .Call(zregion_region_contains, double_matrix(r$vertices), double_matrix(r$normals),
                  as.double(r$offsets), points)
  names(inside) <- rownames(points)
  inside
}

double_matrix <- function(m) {
  m <- as.matrix(m)
  storage.mode(m) <- "double"
  m
}
