#include <Rcpp.h>

#include "zregion/region.hpp"
#include "zregion/watched_call.hpp"

#include <R_ext/Rdynload.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// R keeps matrices by column; the computation takes one point after another.
std::vector<double> rowMajor(const Rcpp::NumericMatrix& x) {
    // Both factors are widened before multiplying: 100000 rows of 30000 columns make 3000000000
    // values, more than an int holds.
    std::vector<double> values(std::size_t(x.nrow()) * std::size_t(x.ncol()));
    for (R_xlen_t i = 0; i < x.nrow(); ++i)
        for (R_xlen_t j = 0; j < x.ncol(); ++j) values[std::size_t(i) * x.ncol() + j] = x(i, j);
    return values;
}

Rcpp::NumericMatrix matrixOf(const std::vector<double>& values, std::size_t columns) {
    // Zero columns give an empty matrix instead of a division by zero; 6 values in 3 columns give
    // 2 rows.
    const std::size_t rows = columns ? values.size() / columns : 0;
    Rcpp::NumericMatrix m(static_cast<int>(rows), static_cast<int>(columns));
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < columns; ++j) m(int(i), int(j)) = values[i * columns + j];
    return m;
}

// Vertex indices count from 1, as R's rows do.
Rcpp::List facetsOf(const zregion::Region& r) {
    Rcpp::List facets(r.facets.size());
    for (std::size_t f = 0; f < r.facets.size(); ++f) {
        Rcpp::IntegerVector rows(r.facets[f].size());
        for (std::size_t i = 0; i < r.facets[f].size(); ++i) rows[i] = int(r.facets[f][i] + 1);
        facets[f] = rows;
    }
    return facets;
}

const char* statusName(zregion::Status status) {
    switch (status) {
    case zregion::Status::Ok: return "ok";
    case zregion::Status::Cancelled: return "cancelled";
    case zregion::Status::OutOfMemory: return "out_of_memory";
    case zregion::Status::InternalFailure: return "internal_failure";
    default: return "failed";
    }
}

Rcpp::List regionOf(const zregion::Region& r) {
    if (r.status != zregion::Status::Ok)
        return Rcpp::List::create(Rcpp::Named("status") = statusName(r.status), Rcpp::Named("message") = r.message);
    return Rcpp::List::create(
        Rcpp::Named("alpha") = r.alpha, Rcpp::Named("vertices") = matrixOf(r.vertices, r.d),
        Rcpp::Named("facets") = facetsOf(r), Rcpp::Named("normals") = matrixOf(r.normals, r.d),
        Rcpp::Named("offsets") = Rcpp::NumericVector(r.offsets.begin(), r.offsets.end()),
        Rcpp::Named("volume") = r.volumeKnown ? Rcpp::wrap(r.volume) : Rcpp::wrap(NA_REAL),
        Rcpp::Named("barycentre") = r.volumeKnown ? Rcpp::wrap(r.barycentre) : R_NilValue,
        Rcpp::Named("warnings") = Rcpp::CharacterVector(r.warnings.begin(), r.warnings.end()));
}

void tellProgress(const Rcpp::Function& progress, const std::vector<zregion::Progress>& levels) {
    double finished = 0, known = 0;
    for (const zregion::Progress& p : levels) {
        finished += double(p.finishedFacets);
        known += double(p.finishedFacets + p.queuedFacets);
    }
    progress(finished, known);
}

// R's interrupt, or an error of a progress function, jumps out of the R
// call; run under unwindProtect, the jump becomes a C++ exception that ends
// the watched computation on its way out, and END_RCPP resumes the jump.
SEXP checkInterrupt() {
    return Rcpp::unwindProtect([] {
        R_CheckUserInterrupt();
        return R_NilValue;
    });
}

template <class Result>
std::vector<Result> computeWatched(std::vector<double> values, std::size_t d, std::vector<double> alphas,
                                   const zregion::RegionOptions& options, SEXP progress) {
    zregion::BasicWatchedCall<Result> call(std::move(values), d, std::move(alphas), options);
    const std::optional<Rcpp::Function> tell =
        Rf_isNull(progress) ? std::nullopt : std::optional<Rcpp::Function>(Rcpp::Function(progress));
    while (!call.wait(std::chrono::milliseconds(20))) {
        checkInterrupt();
        if (auto levels = call.progressChange(); levels && tell) tellProgress(*tell, *levels);
    }
    return call.result();
}

// The joggle seed (NULL: none) and the thread count, as R passes them.
zregion::RegionOptions optionsOf(SEXP joggle, SEXP threads) {
    zregion::RegionOptions options;
    if (!Rf_isNull(joggle)) options.joggleSeed = std::uint64_t(Rcpp::as<double>(joggle));
    options.threads = unsigned(Rcpp::as<double>(threads));
    return options;
}

} // namespace

// The R side has checked the arguments: a double matrix of finite values,
// alphas that are depth levels, a seed within the rules or NULL, a thread
// count within the rules, and NULL or a function(finished, known).
extern "C" SEXP zregion_trimmed_regions(SEXP x, SEXP alphas, SEXP joggle, SEXP threads, SEXP progress) {
    BEGIN_RCPP
    const Rcpp::NumericMatrix points(x);
    const Rcpp::NumericVector levels(alphas);
    const zregion::RegionOptions options = optionsOf(joggle, threads);
    const std::vector<zregion::Region> regions =
        computeWatched<zregion::Region>(rowMajor(points), std::size_t(points.ncol()), std::vector<double>(levels.begin(), levels.end()),
                       options, progress);
    Rcpp::List result(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) result[i] = regionOf(regions[i]);
    return result;
    END_RCPP
}

static Rcpp::List summaryOf(const zregion::RegionSummary& s) {
    if (s.status != zregion::Status::Ok)
        return Rcpp::List::create(Rcpp::Named("status") = statusName(s.status), Rcpp::Named("message") = s.message);
    return Rcpp::List::create(
        Rcpp::Named("alpha") = s.alpha, Rcpp::Named("facets") = double(s.facets),
        Rcpp::Named("vertices") = double(s.vertices),
        Rcpp::Named("volume") = s.volumeKnown ? Rcpp::wrap(s.volume) : Rcpp::wrap(NA_REAL),
        Rcpp::Named("barycentre") = s.volumeKnown ? Rcpp::wrap(s.barycentre) : Rcpp::wrap(std::vector<double>(s.d, NA_REAL)),
        Rcpp::Named("warnings") = Rcpp::CharacterVector(s.warnings.begin(), s.warnings.end()));
}

// The arguments as zregion_trimmed_regions takes them, and the memory limit
// in bytes (0: a share of the free memory).
extern "C" SEXP zregion_region_summary(SEXP x, SEXP alphas, SEXP joggle, SEXP threads, SEXP memoryLimit) {
    BEGIN_RCPP
    const Rcpp::NumericMatrix points(x);
    const Rcpp::NumericVector levels(alphas);
    zregion::RegionOptions options = optionsOf(joggle, threads);
    options.memoryLimit = std::size_t(Rcpp::as<double>(memoryLimit));
    const std::vector<zregion::RegionSummary> summaries = computeWatched<zregion::RegionSummary>(
        rowMajor(points), std::size_t(points.ncol()), std::vector<double>(levels.begin(), levels.end()), options,
        R_NilValue);
    Rcpp::List result(summaries.size());
    for (std::size_t i = 0; i < summaries.size(); ++i) result[i] = summaryOf(summaries[i]);
    return result;
    END_RCPP
}

// Why each alpha gives no region of n points, "" where it can give one.
extern "C" SEXP zregion_alpha_problems(SEXP alphas, SEXP n) {
    BEGIN_RCPP
    const Rcpp::NumericVector levels(alphas);
    Rcpp::CharacterVector problems(levels.size());
    for (R_xlen_t i = 0; i < levels.size(); ++i)
        problems[i] = zregion::alphaProblem(levels[i], std::size_t(Rcpp::as<double>(n)));
    return problems;
    END_RCPP
}

// The interface's rules for the options, which the R side applies.
extern "C" SEXP zregion_rules() {
    BEGIN_RCPP
    return Rcpp::List::create(Rcpp::Named("largest_seed") = double(zregion::largestJoggleSeed),
                              Rcpp::Named("largest_threads") = double(zregion::largestThreadCount),
                              Rcpp::Named("joggle") = zregion::joggleRule(),
                              Rcpp::Named("threads") = zregion::threadsRule(),
                              Rcpp::Named("version") = zregion::version());
    END_RCPP
}

extern "C" SEXP zregion_zonoid_depth(SEXP x, SEXP data, SEXP threads);
extern "C" SEXP zregion_region_contains(SEXP vertices, SEXP normals, SEXP offsets, SEXP x);

static const R_CallMethodDef callMethods[] = {
    {"zregion_trimmed_regions", (DL_FUNC)&zregion_trimmed_regions, 5},
    {"zregion_region_summary", (DL_FUNC)&zregion_region_summary, 5},
    {"zregion_alpha_problems", (DL_FUNC)&zregion_alpha_problems, 2},
    {"zregion_rules", (DL_FUNC)&zregion_rules, 0},
    {"zregion_zonoid_depth", (DL_FUNC)&zregion_zonoid_depth, 3},
    {"zregion_region_contains", (DL_FUNC)&zregion_region_contains, 4},
    {nullptr, nullptr, 0},
};

extern "C" void R_init_zregion(DllInfo* info) {
    R_registerRoutines(info, nullptr, callMethods, nullptr, nullptr);
    // Lookups by name find just the registered routines, not other symbols of the shared library.
    R_useDynamicSymbols(info, FALSE);
}
