# The regions of the rows of a numeric matrix or data frame: the arguments
# are checked here, in the interface's rules, before anything is computed.

trimmed_region <- function(x, alpha, joggle = NULL, threads = NULL, na.action = na.omit,
                           progress = interactive()) {
  alpha_type(alpha)
  rules <- .Call(zregion_rules)
  seed <- seed_of(joggle, rules)
  count <- threads_of(threads, rules)
  shown <- progress_of(progress)
  points <- points_matrix(x, na.action)
  levels <- alphas_of(alpha, nrow(points))
  on.exit(shown$close(), add = TRUE)
  results <- .Call(zregion_trimmed_regions, points, levels, seed, count, shown$tell)
  found <- lapply(results, function(r) region_of(r, points))
  warn_once(found)
  if (length(found) == 1L) found[[1L]] else structure(found, class = "zregions")
}

# A warning about the data is the same at every level: it is given once,
# naming the levels it concerns.
warn_once <- function(found) {
  texts <- unlist(lapply(found, function(r) r$warnings))
  for (w in unique(texts)) {
    levels <- vapply(found, function(r) w %in% r$warnings, logical(1))
    alphas <- vapply(found[levels], function(r) format(r$alpha), character(1))
    warning(sprintf("alpha %s: %s", paste(alphas, collapse = ", "), w), call. = FALSE)
  }
}

trimmed_regions <- function(x, alphas, joggle = NULL, threads = NULL, na.action = na.omit,
                            progress = interactive()) {
  found <- trimmed_region(x, alphas, joggle = joggle, threads = threads, na.action = na.action, progress = progress)
  if (inherits(found, "zregion")) structure(list(found), class = "zregions") else found
}

points_matrix <- function(x, na.action) {
  if (is.data.frame(x)) {
    numeric <- vapply(x, function(column) is.numeric(column) && !is.factor(column), logical(1))
    if (!all(numeric)) {
      stop("x must hold numeric columns only; not numeric: ", paste(names(x)[!numeric], collapse = ", "),
           call. = FALSE)
    }
    x <- as.matrix(x)
  }
  if (!is.matrix(x) || !is.numeric(x)) {
    stop("x must be a numeric matrix or data frame, one row per point, not ", class(x)[1L], call. = FALSE)
  }
  storage.mode(x) <- "double"
  x <- missing_handled(x, na.action)
  refuse_infinite(x)
  x
}

row_label <- function(x, i) if (is.null(rownames(x))) as.character(i) else sprintf("'%s'", rownames(x)[i])
column_label <- function(x, j) if (is.null(colnames(x))) as.character(j) else sprintf("'%s'", colnames(x)[j])

# na.omit and na.exclude drop the rows with a missing value and say which,
# na.fail stops at the first one, na.pass leaves them to the test for
# values that are not finite.
missing_handled <- function(x, na.action) {
  action <- if (is.character(na.action)) na.action else action_name(na.action)
  missing <- is.na(x)
  if (!any(missing) || action == "na.pass") return(x)
  rows <- which(rowSums(missing) > 0)
  if (action == "na.fail") {
    first <- which(missing, arr.ind = TRUE)
    first <- first[order(first[, 1], first[, 2]), , drop = FALSE][1L, ]
    stop(sprintf("row %s, column %s is NA (na.action = na.fail); %d rows hold a missing value",
                 row_label(x, first[[1]]), column_label(x, first[[2]]), length(rows)), call. = FALSE)
  }
  shown <- vapply(utils::head(rows, 10L), function(i) row_label(x, i), character(1))
  more <- if (length(rows) > 10L) sprintf(" and %d more", length(rows) - 10L) else ""
  warning(sprintf("%d %s with a missing value left out (%s): %s%s", length(rows),
                  if (length(rows) == 1L) "row" else "rows", action,
                  paste(shown, collapse = ", "), more), call. = FALSE)
  omitted(x, rows, action)
}

# The rows kept, with the rows left out as stats::na.omit marks them, so
# that na.action() of a region and its $rows tell the original numbering.
omitted <- function(x, rows, action) {
  left <- structure(rows, names = if (is.null(rownames(x))) as.character(rows) else rownames(x)[rows],
                    class = if (action == "na.exclude") "exclude" else "omit")
  kept <- x[-rows, , drop = FALSE]
  attr(kept, "na.action") <- left
  attr(kept, "rows") <- seq_len(nrow(x))[-rows]
  kept
}

action_name <- function(na.action) {
  for (name in c("na.omit", "na.exclude", "na.fail", "na.pass")) {
    if (identical(na.action, get(name, envir = asNamespace("stats")))) return(name)
  }
  stop("na.action must be na.omit, na.exclude, na.fail or na.pass, or one of their names", call. = FALSE)
}

refuse_infinite <- function(x) {
  bad <- which(!is.finite(x), arr.ind = TRUE)
  if (nrow(bad) == 0L) return(invisible())
  first <- bad[order(bad[, 1], bad[, 2]), , drop = FALSE][1L, ]
  stop(sprintf("row %s, column %s is %s: a coordinate is infinite or not a number",
               row_label(x, first[[1]]), column_label(x, first[[2]]), format(x[first[[1]], first[[2]]])),
       call. = FALSE)
}

alpha_type <- function(alpha) {
  if (!is.numeric(alpha) || is.factor(alpha)) {
    shown <- if (is.character(alpha)) encodeString(alpha, quote = "\"") else format(alpha)
    stop(sprintf("alpha must be numbers in (0, 1], not %s %s", class(alpha)[1L],
                 paste(utils::head(shown, 3L), collapse = ", ")), call. = FALSE)
  }
  if (length(alpha) == 0L) stop("alpha must hold at least one depth level in (0, 1]", call. = FALSE)
}

alphas_of <- function(alpha, n) {
  levels <- as.double(alpha)
  problems <- .Call(zregion_alpha_problems, levels, as.double(n))
  if (any(nzchar(problems))) stop(problems[nzchar(problems)][1L], call. = FALSE)
  levels
}

whole_within <- function(value, largest) {
  is.numeric(value) && length(value) == 1L && !is.na(value) && value >= 0 && value <= largest &&
    value == floor(value)
}

seed_of <- function(joggle, rules) {
  if (is.null(joggle)) return(NULL)
  if (!whole_within(joggle, rules$largest_seed)) stop(rules$joggle, call. = FALSE)
  as.double(joggle)
}

threads_of <- function(threads, rules) {
  if (is.null(threads)) return(0)
  if (!whole_within(threads, rules$largest_threads)) stop(rules$threads, call. = FALSE)
  as.double(threads)
}

# TRUE draws a text progress bar, a function(finished, known) is called with
# the facets finished and known so far, every 20 ms or so.
progress_of <- function(progress) {
  none <- list(tell = NULL, close = function() invisible())
  if (is.function(progress)) return(list(tell = progress, close = none$close))
  if (!is.logical(progress) || length(progress) != 1L || is.na(progress)) {
    stop("progress must be TRUE, FALSE or a function(finished, known)", call. = FALSE)
  }
  if (!progress) return(none)
  bar <- NULL
  tell <- function(finished, known) {
    if (is.null(bar)) bar <<- utils::txtProgressBar(min = 0, max = 1, style = 3)
    utils::setTxtProgressBar(bar, if (known > 0) finished / known else 0)
  }
  list(tell = tell, close = function() if (!is.null(bar)) close(bar))
}

region_of <- function(r, points) {
  if (!is.null(r$message)) {
    if (identical(r$status, "cancelled")) invokeRestart("abort")
    stop(r$message, call. = FALSE)
  }
  columns <- colnames(points)
  if (!is.null(columns)) {
    colnames(r$vertices) <- columns
    colnames(r$normals) <- columns
    if (!is.null(r$barycentre)) names(r$barycentre) <- columns
  }
  r$n <- nrow(points)
  r$d <- ncol(points)
  # The data's row of each point, and the rows left out for a missing value.
  r$rows <- if (is.null(attr(points, "rows"))) seq_len(nrow(points)) else attr(points, "rows")
  r$na.action <- attr(points, "na.action")
  r$scale <- max(apply(points, 2L, function(column) diff(range(column))))
  structure(r, class = "zregion")
}
