\name{region_summary}
\alias{region_summary}
\title{Facets, vertices, volume and barycentre of trimmed regions, without their facets}
\description{
  The number of facets and distinct vertices, the volume and the barycentre of the region at every depth level,
  counted and summed while the facets are found, so that no facet is kept: a level needs the memory of its
  computation alone.
}
\usage{
region_summary(x, alphas, joggle = NULL, threads = NULL, na.action = na.omit, memory_limit = NULL)
}
\arguments{
  \item{x}{A numeric matrix or data frame, one row per point.}
  \item{alphas}{Depth levels in (0, 1].}
  \item{joggle}{\code{NULL} or a seed, as in \code{\link{trimmed_region}}.}
  \item{threads}{\code{NULL} (every core) or the number of threads.}
  \item{na.action}{How rows with a missing value are treated, as in \code{\link{trimmed_region}}.}
  \item{memory_limit}{\code{NULL}, or the bytes the process may hold while a level is computed; a level that
    would need more is an error that names how many facets it had. Without it a level stops so before it would
    exhaust the memory free when it began.}
}
\value{
  A data.frame with one row per level: \code{alpha}, \code{facets}, \code{vertices}, \code{volume} and one
  \code{barycentre_<name>} per column of \code{x} (\code{NA} where the volume is not known).
}
\examples{
x <- matrix(rnorm(300), ncol = 3)
region_summary(x, c(0.1, 0.25, 0.5))
}
