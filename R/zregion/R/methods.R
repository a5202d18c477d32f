# What a region shows of itself: print, summary, as.data.frame and plot, for
# one region (class zregion) and for several levels (class zregions).

column_names <- function(r) {
  names <- colnames(r$vertices)
  if (is.null(names)) paste0("x", seq_len(r$d)) else names
}

volume_text <- function(r) if (is.na(r$volume)) "unknown" else format(signif(r$volume, 6))

print.zregion <- function(x, ...) {
  columns <- if (is.null(colnames(x$vertices))) "" else paste0(" (", paste(colnames(x$vertices), collapse = ", "), ")")
  cat(sprintf("zonoid trimmed region, alpha %s: n = %d, d = %d%s\n", format(x$alpha), x$n, x$d, columns))
  cat(sprintf("  %d facets, %d vertices, volume %s\n", length(x$facets), nrow(x$vertices), volume_text(x)))
  if (length(x$na.action) > 0L) {
    cat(sprintf("  %d rows with a missing value left out; $rows are the data's rows of the points\n",
                length(x$na.action)))
  }
  if (length(x$warnings) > 0L) cat(sprintf("  %d warnings; see $warnings\n", length(x$warnings)))
  invisible(x)
}

summary.zregion <- function(object, ...) {
  ranges <- apply(object$vertices, 2L, range)
  table <- data.frame(column = column_names(object), barycentre = if (is.null(object$barycentre)) NA else
                        unname(object$barycentre), lowest = ranges[1L, ], highest = ranges[2L, ])
  structure(list(alpha = object$alpha, n = object$n, d = object$d, facets = length(object$facets),
                 vertices = nrow(object$vertices), volume = object$volume, coordinates = table,
                 warnings = object$warnings), class = "summary.zregion")
}

print.summary.zregion <- function(x, ...) {
  cat(sprintf("zonoid trimmed region at alpha %s of n = %d points in d = %d\n", format(x$alpha), x$n, x$d))
  cat(sprintf("%d facets, %d vertices, volume %s\n", x$facets, x$vertices,
              if (is.na(x$volume)) "unknown" else format(signif(x$volume, 6))))
  cat("barycentre and range of the vertices in each coordinate:\n")
  print(x$coordinates, row.names = FALSE, digits = 4)
  for (w in x$warnings) cat("warning:", w, "\n")
  invisible(x)
}

# One row per facet: its outward unit normal and its offset, so that a
# point x is in the region when every row's normal %*% x <= offset.
as.data.frame.zregion <- function(x, row.names = NULL, optional = FALSE, ...) {
  frame <- as.data.frame(x$normals, row.names = row.names)
  names(frame) <- column_names(x)
  frame$offset <- x$offsets
  frame
}

print.zregions <- function(x, ...) {
  cat(sprintf("%d zonoid trimmed regions\n", length(x)))
  for (r in x) {
    cat(sprintf("  alpha %s: %d facets, %d vertices, volume %s\n", format(r$alpha), length(r$facets),
                nrow(r$vertices), volume_text(r)))
  }
  invisible(x)
}

summary.zregions <- function(object, ...) {
  data.frame(alpha = vapply(object, function(r) r$alpha, numeric(1)),
             facets = vapply(object, function(r) length(r$facets), integer(1)),
             vertices = vapply(object, function(r) nrow(r$vertices), integer(1)),
             volume = vapply(object, function(r) r$volume, numeric(1)))
}

as.data.frame.zregions <- function(x, row.names = NULL, optional = FALSE, ...) {
  frames <- lapply(x, function(r) cbind(alpha = r$alpha, as.data.frame(r)))
  do.call(rbind, frames)
}

`[.zregions` <- function(x, i) structure(unclass(x)[i], class = "zregions")

# The vertices of a polygon in order along its edges (the facets of d = 2).
polygon_ring <- function(r) {
  edges <- do.call(rbind, lapply(r$facets, function(f) f[c(1L, length(f))]))
  ring <- edges[1L, ]
  while (length(ring) < nrow(r$vertices)) {
    last <- ring[length(ring)]
    touching <- edges[edges[, 1L] == last | edges[, 2L] == last, , drop = FALSE]
    following <- setdiff(as.vector(touching), c(last, ring[length(ring) - 1L]))
    if (length(following) == 0L) break
    ring <- c(ring, following[1L])
  }
  r$vertices[ring, , drop = FALSE]
}

level_colours <- function(count) grDevices::hcl.colors(max(count, 2L), "viridis", alpha = 0.4)[seq_len(count)]

plot_plane <- function(rings, alphas, data, names, ...) {
  every <- do.call(rbind, c(rings, if (is.null(data)) list() else list(data)))
  graphics::plot(every, type = "n", xlab = names[1L], ylab = names[2L], ...)
  if (!is.null(data)) graphics::points(data, pch = 20, cex = 0.6, col = "grey35")
  colours <- level_colours(length(rings))
  for (k in seq_along(rings)) graphics::polygon(rings[[k]], col = colours[k], border = "grey20")
  if (length(rings) > 1L) {
    graphics::legend("topright", legend = paste("alpha", format(alphas)), fill = colours, bty = "n", cex = 0.8)
  }
}

# The shadow of a region on two coordinates is the hull of its vertices
# there, which is the region of those two columns of the data.
shadow_ring <- function(r, pair) {
  v <- r$vertices[, pair, drop = FALSE]
  v[rev(grDevices::chull(v)), , drop = FALSE]
}

plot_shadows <- function(regions, data, names, ...) {
  d <- regions[[1L]]$d
  old <- graphics::par(mfrow = c(d, d), mar = c(2, 2, 0.5, 0.5), mgp = c(1, 0.3, 0), tcl = -0.2)
  on.exit(graphics::par(old))
  for (i in seq_len(d)) for (j in seq_len(d)) {
    if (i == j) {
      graphics::plot.new()
      graphics::text(0.5, 0.5, names[i])
      next
    }
    rings <- lapply(regions, shadow_ring, pair = c(j, i))
    plot_plane(rings, NULL, if (is.null(data)) NULL else data[, c(j, i)], names[c(j, i)], ...)
  }
}

# An oblique view: the facets far side first, each shaded by how much it
# faces the light.
plot_solid_static <- function(regions, data, names, ...) {
  view <- rbind(c(0.94, 0.34, 0), c(-0.14, 0.4, 0.91))
  depth <- c(0.31, -0.85, 0.42)
  project <- function(v) v %*% t(view)
  every <- do.call(rbind, c(lapply(regions, function(r) project(r$vertices)),
                            if (is.null(data)) list() else list(project(data))))
  graphics::plot(every, type = "n", asp = 1, axes = FALSE, xlab = "", ylab = "", ...)
  graphics::title(sub = paste(names, collapse = ", "))
  if (!is.null(data)) graphics::points(project(data), pch = 20, cex = 0.5, col = "grey40")
  colours <- level_colours(length(regions))
  for (k in seq_along(regions)) {
    r <- regions[[k]]
    order <- order(vapply(r$facets, function(f) sum(colMeans(r$vertices[f, , drop = FALSE]) * depth), numeric(1)))
    for (f in order) {
      shade <- 0.35 + 0.65 * abs(sum(r$normals[f, ] * c(0.3, 0.3, 0.9)))
      tint <- grDevices::col2rgb(colours[k]) / 255 * shade
      graphics::polygon(project(r$vertices[r$facets[[f]], , drop = FALSE]), border = NA,
                        col = grDevices::rgb(tint[1L], tint[2L], tint[3L], 0.5))
    }
  }
}

plot_solid_rgl <- function(regions, data, names) {
  triangles3d <- getExportedValue("rgl", "triangles3d")
  colours <- level_colours(length(regions))
  for (k in seq_along(regions)) {
    r <- regions[[k]]
    fan <- do.call(rbind, lapply(r$facets, function(f) {
      cbind(f[1L], f[-c(1L, length(f))], f[-c(1L, 2L)])
    }))
    triangles3d(r$vertices[t(fan), ], color = substr(colours[k], 1L, 7L), alpha = 0.4)
  }
  if (!is.null(data)) getExportedValue("rgl", "points3d")(data)
  getExportedValue("rgl", "axes3d")()
  getExportedValue("rgl", "title3d")(xlab = names[1L], ylab = names[2L], zlab = names[3L])
}

plot_regions <- function(regions, data, ...) {
  names <- column_names(regions[[1L]])
  if (!is.null(data)) data <- points_matrix(data, "na.omit")
  d <- regions[[1L]]$d
  if (d == 2L) {
    plot_plane(lapply(regions, polygon_ring), vapply(regions, function(r) r$alpha, numeric(1)), data, names, ...)
  } else if (d == 3L && requireNamespace("rgl", quietly = TRUE)) {
    plot_solid_rgl(regions, data, names)
  } else if (d == 3L) {
    plot_solid_static(regions, data, names, ...)
  } else {
    plot_shadows(regions, data, names, ...)
  }
  invisible(NULL)
}

plot.zregion <- function(x, data = NULL, ...) plot_regions(list(x), data, ...)

plot.zregions <- function(x, data = NULL, ...) plot_regions(unclass(x), data, ...)
