\name{zregion-package}
\alias{zregion-package}
\alias{zregion}
\docType{package}
\title{Zonoid alpha-trimmed regions}
\description{
  The zonoid alpha-trimmed region of n points in d dimensions, the depth
  contour of zonoid depth at level alpha: at alpha = 1 the mean of the data,
  at small alpha the convex hull. \code{\link{trimmed_region}} computes it at
  one or several levels; \code{\link{print.zregion}} describes what the
  result shows. The package runs the computation of the command-line tool
  \command{zregion} and its results are the same.
}
\examples{
trimmed_region(trees, c(0.2, 0.5))
}
