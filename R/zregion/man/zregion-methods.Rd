\name{print.zregion}
\alias{print.zregion}
\alias{summary.zregion}
\alias{print.summary.zregion}
\alias{as.data.frame.zregion}
\alias{plot.zregion}
\alias{print.zregions}
\alias{summary.zregions}
\alias{as.data.frame.zregions}
\alias{plot.zregions}
\alias{[.zregions}
\title{What a trimmed region shows}
\description{
  Printing, summarising, converting and drawing the regions that
  \code{\link{trimmed_region}} returns.
}
\usage{
\method{print}{zregion}(x, ...)
\method{summary}{zregion}(object, ...)
\method{print}{summary.zregion}(x, ...)
\method{as.data.frame}{zregion}(x, row.names = NULL, optional = FALSE, ...)
\method{plot}{zregion}(x, data = NULL, ...)
\method{print}{zregions}(x, ...)
\method{summary}{zregions}(object, ...)
\method{as.data.frame}{zregions}(x, row.names = NULL, optional = FALSE, ...)
\method{plot}{zregions}(x, data = NULL, ...)
\method{[}{zregions}(x, i)
}
\arguments{
  \item{x, object}{a region (class \code{"zregion"}) or several
    (class \code{"zregions"}), or a region's summary.}
  \item{data}{the data, drawn under the regions when given.}
  \item{row.names, optional}{as for \code{\link{as.data.frame}}.}
  \item{i}{which levels to keep.}
  \item{...}{passed to \code{\link{plot.default}} by the plot methods,
    otherwise unused.}
}
\details{
  \code{print} shows a region in two lines: the level, n, d and the column
  names, then the facet and vertex counts and the volume. \code{summary}
  adds the barycentre and the range of the vertices in each coordinate; for
  several levels it is a data frame with one row per level.

  \code{as.data.frame} gives the H-representation: one row per facet with the
  outward unit normal in the columns of the data and the \code{offset}; a
  point is in the region when it is at most the offset along every row's
  normal. For several levels an \code{alpha} column comes first.

  \code{plot} draws, for d = 2, the polygons over the data; for d = 3, an
  \pkg{rgl} mesh when \pkg{rgl} is installed, otherwise a shaded oblique view;
  for d > 3, the grid of the shadows on every pair of coordinates. The shadow
  of a region on two coordinates is the region of those two columns of the
  data.
}
\value{
  \code{print} returns its argument invisibly; \code{summary} an object of
  class \code{"summary.zregion"} (a data frame for \code{"zregions"});
  \code{as.data.frame} a data frame; \code{plot} \code{NULL}.
}
\examples{
r <- trimmed_region(trees[, 1:2], 0.3)
print(r)
summary(r)
as.data.frame(r)
plot(r, data = trees[, 1:2])

four <- trimmed_region(iris[1:50, 1:4], c(0.2, 0.5), joggle = 1)
summary(four)
plot(four[2], data = iris[1:50, 1:4])
}
