#include <Rcpp.h>

#include "zregion/region.hpp"

#include <R_ext/Rdynload.h>

#include <cstdint>
#include <vector>

namespace {

// R keeps matrices by column; the computation takes one point after another.
std::vector<double> rowMajor(const Rcpp::NumericMatrix& x) {
    std::vector<double> values(std::size_t(x.nrow()) * std::size_t(x.ncol()));
    for (R_xlen_t i = 0; i < x.nrow(); ++i)
        for (R_xlen_t j = 0; j < x.ncol(); ++j) values[std::size_t(i) * x.ncol() + j] = x(i, j);
    return values;
}

Rcpp::NumericMatrix matrixOf(const std::vector<double>& values, std::size_t columns) {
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

Rcpp::List regionOf(const zregion::Region& r) {
    if (r.status != zregion::Status::Ok) return Rcpp::List::create(Rcpp::Named("message") = r.message);
    Rcpp::List region = Rcpp::List::create(
        Rcpp::Named("alpha") = r.alpha, Rcpp::Named("vertices") = matrixOf(r.vertices, r.d),
        Rcpp::Named("facets") = facetsOf(r), Rcpp::Named("normals") = matrixOf(r.normals, r.d),
        Rcpp::Named("offsets") = Rcpp::NumericVector(r.offsets.begin(), r.offsets.end()),
        Rcpp::Named("volume") = r.volumeKnown ? Rcpp::wrap(r.volume) : Rcpp::wrap(NA_REAL),
        Rcpp::Named("barycentre") = r.volumeKnown ? Rcpp::wrap(r.barycentre) : R_NilValue,
        Rcpp::Named("warnings") = Rcpp::CharacterVector(r.warnings.begin(), r.warnings.end()));
    return region;
}

} // namespace

// The R side has checked the arguments' types: a double matrix, double
// alphas, a whole non-negative seed or NULL, and a whole thread count.
extern "C" SEXP zregion_trimmed_regions(SEXP x, SEXP alphas, SEXP joggle, SEXP threads) {
    BEGIN_RCPP
    const Rcpp::NumericMatrix points(x);
    const Rcpp::NumericVector levels(alphas);
    zregion::RegionOptions options;
    if (!Rf_isNull(joggle)) options.joggleSeed = std::uint64_t(Rcpp::as<double>(joggle));
    options.threads = unsigned(Rcpp::as<double>(threads));
    const std::vector<double> values = rowMajor(points);
    const std::vector<double> alphaValues(levels.begin(), levels.end());
    const std::vector<zregion::Region> regions =
        zregion::trimmedRegions(values, std::size_t(points.ncol()), alphaValues, options);
    Rcpp::List result(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) result[i] = regionOf(regions[i]);
    return result;
    END_RCPP
}

extern "C" SEXP zregion_zonoid_depth(SEXP x, SEXP data, SEXP threads);
extern "C" SEXP zregion_region_contains(SEXP vertices, SEXP normals, SEXP offsets, SEXP x);

static const R_CallMethodDef callMethods[] = {
    {"zregion_trimmed_regions", (DL_FUNC)&zregion_trimmed_regions, 4},
    {"zregion_zonoid_depth", (DL_FUNC)&zregion_zonoid_depth, 3},
    {"zregion_region_contains", (DL_FUNC)&zregion_region_contains, 4},
    {nullptr, nullptr, 0},
};

extern "C" void R_init_zregion(DllInfo* info) {
    R_registerRoutines(info, nullptr, callMethods, nullptr, nullptr);
    R_useDynamicSymbols(info, FALSE);
}
