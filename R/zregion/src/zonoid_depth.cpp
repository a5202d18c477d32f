#include <Rcpp.h>

#include "zregion/region.hpp"

#include <vector>

namespace {

// R keeps matrices by column; the interface takes one point after another.
std::vector<double> rowsOf(const Rcpp::NumericMatrix& x) {
    std::vector<double> values(std::size_t(x.nrow()) * std::size_t(x.ncol()));
    for (R_xlen_t i = 0; i < x.nrow(); ++i)
        for (R_xlen_t j = 0; j < x.ncol(); ++j) values[std::size_t(i) * x.ncol() + j] = x(i, j);
    return values;
}

} // namespace

// The R side has checked the arguments' types: two double matrices and a whole thread count.
extern "C" SEXP zregion_zonoid_depth(SEXP x, SEXP data, SEXP threads) {
    BEGIN_RCPP
    const Rcpp::NumericMatrix points(x), cloud(data);
    zregion::DepthOptions options;
    options.threads = unsigned(Rcpp::as<double>(threads));
    options.pointDimension = std::size_t(points.ncol());
    const zregion::Depths r = zregion::zonoidDepth(rowsOf(points), rowsOf(cloud), std::size_t(cloud.ncol()), options);
    if (r.status != zregion::Status::Ok) Rcpp::stop(r.message);
    return Rcpp::NumericVector(r.depths.begin(), r.depths.end());
    END_RCPP
}

// A region's vertex, normal and offset tables make the interface's region again.
extern "C" SEXP zregion_region_contains(SEXP vertices, SEXP normals, SEXP offsets, SEXP x) {
    BEGIN_RCPP
    const Rcpp::NumericMatrix v(vertices), u(normals), points(x);
    const Rcpp::NumericVector b(offsets);
    zregion::Region region;
    region.d = std::size_t(v.ncol());
    region.vertices = rowsOf(v);
    region.normals = rowsOf(u);
    region.offsets.assign(b.begin(), b.end());
    const zregion::Membership m = zregion::contains(region, rowsOf(points), std::size_t(points.ncol()));
    if (m.status != zregion::Status::Ok) Rcpp::stop(m.message);
    Rcpp::LogicalVector inside(m.inside.size());
    for (std::size_t i = 0; i < m.inside.size(); ++i) inside[i] = m.inside[i];
    return inside;
    END_RCPP
}
