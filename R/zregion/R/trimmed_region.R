#' The zonoid alpha-trimmed region of the rows of x at depth level alpha.
#'
#' x: a numeric matrix or a data frame of numeric columns, one row per point.
#' Returns a list: alpha, vertices (a matrix, one row per vertex), facets (a
#' list of integer vectors, rows of vertices), normals (outward, unit length,
#' one row per facet), offsets (normals %*% v equals the offset on a facet),
#' volume, barycentre and warnings. Column names of x name the columns of
#' vertices and normals and the entries of barycentre.
trimmed_region <- function(x, alpha, joggle = NULL, threads = NULL) {
  if (!is.numeric(alpha) || length(alpha) != 1L) {
    stop("alpha must be one number; trimmed_regions() takes several", call. = FALSE)
  }
  trimmed_regions(x, alpha, joggle = joggle, threads = threads)[[1L]]
}

#' The regions of the rows of x at every depth level in alphas, as a list.
trimmed_regions <- function(x, alphas, joggle = NULL, threads = NULL) {
  points <- points_matrix(x)
  if (!is.numeric(alphas) || length(alphas) == 0L) stop("alphas must be numbers in (0, 1]", call. = FALSE)
  regions <- .Call(zregion_trimmed_regions, points, as.double(alphas), seed_of(joggle), threads_of(threads))
  lapply(regions, function(r) named_region(r, colnames(points)))
}

points_matrix <- function(x) {
  if (is.data.frame(x)) {
    numeric <- vapply(x, is.numeric, logical(1))
    if (!all(numeric)) {
      stop("x must hold numeric columns only; not numeric: ", paste(names(x)[!numeric], collapse = ", "), call. = FALSE)
    }
    x <- as.matrix(x)
  }
  if (!is.matrix(x) || !is.numeric(x)) stop("x must be a numeric matrix or data frame, one row per point", call. = FALSE)
  storage.mode(x) <- "double"
  x
}

seed_of <- function(joggle) {
  if (is.null(joggle)) return(NULL)
  if (!is.numeric(joggle) || length(joggle) != 1L || is.na(joggle) || joggle < 0 || joggle != floor(joggle) ||
      joggle > 2^53) {
    stop("joggle must be NULL or a non-negative whole number, the seed of the joggle", call. = FALSE)
  }
  as.double(joggle)
}

threads_of <- function(threads) {
  if (is.null(threads)) return(0)
  if (!is.numeric(threads) || length(threads) != 1L || is.na(threads) || threads < 1 || threads != floor(threads)) {
    stop("threads must be NULL or a positive whole number", call. = FALSE)
  }
  as.double(min(threads, 1024))
}

named_region <- function(r, columns) {
  if (!is.null(r$message)) stop(r$message, call. = FALSE)
  r$message <- NULL
  if (!is.null(columns)) {
    colnames(r$vertices) <- columns
    colnames(r$normals) <- columns
    if (!is.null(r$barycentre)) names(r$barycentre) <- columns
  }
  r
}
