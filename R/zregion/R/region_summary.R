# Facets, vertices, volume and barycentre of the region at every depth
# level, counted and summed while the facets are found, so that none is kept.

region_summary <- function(x, alphas, joggle = NULL, threads = NULL, na.action = na.omit, memory_limit = NULL) {
  alpha_type(alphas)
  rules <- .Call(zregion_rules)
  seed <- seed_of(joggle, rules)
  count <- threads_of(threads, rules)
  limit <- memory_limit_of(memory_limit)
  points <- points_matrix(x, na.action)
  levels <- alphas_of(alphas, nrow(points))
  results <- .Call(zregion_region_summary, points, levels, seed, count, limit)
  for (r in results) if (!is.null(r$message)) stop(r$message, call. = FALSE)
  texts <- unique(unlist(lapply(results, function(r) r$warnings)))
  for (w in texts) warning(w, call. = FALSE)
  names <- if (is.null(colnames(points))) paste0("x", seq_len(ncol(points))) else colnames(points)
  table <- data.frame(alpha = vapply(results, function(r) r$alpha, numeric(1)),
                      facets = vapply(results, function(r) r$facets, numeric(1)),
                      vertices = vapply(results, function(r) r$vertices, numeric(1)),
                      volume = vapply(results, function(r) r$volume, numeric(1)))
  for (j in seq_along(names))
    table[[paste0("barycentre_", names[j])]] <- vapply(results, function(r) r$barycentre[j], numeric(1))
  table
}

# NULL, or the bytes the process may hold while a level is computed.
memory_limit_of <- function(memory_limit) {
  if (is.null(memory_limit)) return(0)
  if (!is.numeric(memory_limit) || length(memory_limit) != 1L || is.na(memory_limit) || memory_limit < 1 ||
      memory_limit != floor(memory_limit) || memory_limit > 2^53)
    stop("memory_limit must be NULL or a whole number of bytes", call. = FALSE)
  as.double(memory_limit)
}
