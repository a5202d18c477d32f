\name{trimmed_region}
\alias{trimmed_region}
\alias{trimmed_regions}
\title{Zonoid alpha-trimmed regions of a data set}
\description{
  Computes the zonoid alpha-trimmed region of the rows of \code{x}: the convex
  polytope of all weighted means of the points in which no point has a weight
  above \eqn{1/(n \alpha)}. It is computed in double precision on
  standardised data, as the command-line tool \command{zregion} does.
}
\usage{
trimmed_region(x, alpha, joggle = NULL, threads = NULL, na.action = na.omit,
               progress = interactive())
trimmed_regions(x, alphas, joggle = NULL, threads = NULL, na.action = na.omit,
                progress = interactive())
}
\arguments{
  \item{x}{a numeric matrix or a data frame of numeric columns, one row per
    point; column names name the coordinates of the result.}
  \item{alpha, alphas}{depth levels in (0, 1]; every one is tested before
    anything is computed, and the first that gives no region stops with its
    reason.}
  \item{joggle}{\code{NULL} or a whole number from 0 to \eqn{2^{53}}: the seed
    of a tiny random move of every coordinate that breaks the ties of rounded
    or gridded data. Data with ties are joggled from seed 1 without it, with a
    warning.}
  \item{threads}{\code{NULL} or 0 for every core, or a whole number up to
    1024: how many threads the call uses in all. The result does not depend
    on it.}
  \item{na.action}{what to do with rows holding a missing value:
    \code{na.omit} (or \code{na.exclude}) leaves them out with a warning that
    names them, \code{na.fail} stops at the first, naming its row and column,
    and \code{na.pass} keeps them, which then stops like an infinite value.}
  \item{progress}{\code{TRUE} draws a text progress bar while the call
    computes, \code{FALSE} draws none, and a \code{function(finished, known)}
    is called every 20 ms or so with the facets finished and known so far.}
}
\details{
  The computation runs on threads of its own; an interrupt (Ctrl-C, or Esc in
  the R GUI) ends it within a fraction of a second. Warnings of the
  computation, such as repeated points or the joggle's largest move, are
  given by \code{\link{warning}} and kept in the result's \code{warnings}.
}
\value{
  For one level, an object of class \code{"zregion"}: a list with
  \item{alpha}{the depth level;}
  \item{n, d}{the number of points used and the dimension;}
  \item{vertices}{the distinct vertices, one row each;}
  \item{facets}{a list of integer vectors, each facet's rows of
    \code{vertices}, counter-clockwise seen from outside when d = 3;}
  \item{normals, offsets}{each facet's outward unit normal (one row per facet)
    and offset: \code{normals \%*\% v} equals the offset on the facet and is
    below it inside;}
  \item{volume, barycentre}{the region's volume and centroid;}
  \item{warnings}{the computation's warnings as sentences;}
  \item{scale}{the largest coordinate range of the data;}
  \item{rows}{the row of \code{x} each of the n points came from, which
    skips the rows \code{na.omit} left out;}
  \item{na.action}{the rows left out for a missing value, marked as
    \code{\link[stats]{na.omit}} marks them (\code{NULL} when none was), so
    that \code{na.action(r)} returns them.}
  For several levels, and always from \code{trimmed_regions}, a list of them
  of class \code{"zregions"}. See \code{\link{print.zregion}} for what they
  show.
}
\seealso{\code{\link{print.zregion}}, \code{\link{plot.zregion}}}
\examples{
r <- trimmed_region(trees, 0.25)
r
summary(r)
head(as.data.frame(r))

nested <- trimmed_region(faithful, c(0.1, 0.3, 0.6))
nested
plot(nested, data = faithful)

with_missing <- airquality[, c("Ozone", "Temp")]
trimmed_region(with_missing, 0.5, joggle = 3)
}
