\name{zonoid_depth}
\alias{zonoid_depth}
\alias{region_contains}
\title{Zonoid depth of points, and whether points lie in a trimmed region}
\description{
  \code{zonoid_depth} gives the depth of each row of \code{x} with respect to the rows of \code{data}: the
  largest alpha whose trimmed region holds the point, 0 outside the convex hull of the data and 1 at their
  mean. Each depth is the optimum of a linear program, solved exactly in the standardised frame of the data.

  \code{region_contains} tells, for each row of \code{x}, whether it lies in the region \code{r} by the
  inequalities of its facets, within 1e-6 of the region's extent along each coordinate.
}
\usage{
zonoid_depth(x, data, threads = NULL, na.action = na.fail)
region_contains(r, x, na.action = na.fail)
}
\arguments{
  \item{x}{A numeric matrix or data frame of numeric columns, one row per point, with as many columns as
    \code{data} (or as the region has coordinates).}
  \item{data}{A numeric matrix or data frame of numeric columns, one row per data point.}
  \item{r}{A region from \code{\link{trimmed_region}}.}
  \item{threads}{\code{NULL} (every core) or the number of threads; the depths are the same for any count.}
  \item{na.action}{How rows with a missing value are treated: \code{na.fail} (an error that names the row and
    column), \code{na.omit} (the rows are left out, with a warning) or \code{na.exclude} (the same, and the
    results of the rows of \code{x} left out are \code{NA}).}
}
\value{
  \code{zonoid_depth}: a numeric vector, one depth per row of \code{x}, named by the row names of \code{x},
  or by its row numbers once rows were left out. \code{region_contains}: a logical vector named the same way.
}
\seealso{\code{\link{trimmed_region}}, \code{\link{region_summary}}}
\examples{
data <- matrix(rnorm(300), ncol = 3)
zonoid_depth(rbind(colMeans(data), c(5, 5, 5)), data)
r <- trimmed_region(data, 0.25)
region_contains(r, data[1:5, ])
}
