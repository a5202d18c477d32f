# The R package in a few lines: regions of a data set at three depth levels,
# what they show, and their picture. Run it after `make r` with
# R_LIBS=build/R-library Rscript example.R.
library(zregion)

regions <- trimmed_region(faithful, c(0.1, 0.25, 0.5))   # faithful holds repeated points: a warning says so
regions
summary(regions)

inner <- regions[[3]]
inner
head(as.data.frame(inner), 3)   # the H-representation: normal . x <= offset inside

# Missing values are left out with a warning that names their rows.
ozone <- trimmed_region(airquality[, c("Ozone", "Temp")], 0.3)
summary(ozone)

pdf(file.path(tempdir(), "regions.pdf"))
plot(regions, data = faithful)
invisible(dev.off())
