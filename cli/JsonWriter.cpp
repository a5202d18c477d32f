#include "JsonWriter.h"

#include <nlohmann/json.hpp>

namespace zregion::cli {
namespace {

using Json = nlohmann::ordered_json;

Json numberOrNull(bool known, double value) { return known ? Json(value) : Json(nullptr); }

Json facetAsJson(const Polytope& p, const PolytopeFace& face) {
    Json vertices = Json::array();
    for (std::size_t v : face.vertices) vertices.push_back(p.vertices[v]);
    return Json{{"normal", face.normal}, {"offset", face.offset}, {"vertices", std::move(vertices)}};
}

Json regionAsJson(const RegionReport& r) {
    Json facets = Json::array();
    for (const PolytopeFace& face : r.polytope.faces) facets.push_back(facetAsJson(r.polytope, face));
    Json j;
    j["alpha"] = r.alpha;
    j["d"] = r.result.d;
    j["n"] = r.result.n;
    j["centre"] = r.result.centre;
    j["volume"] = numberOrNull(r.measure.known, r.measure.volume);
    j["barycentre"] = r.measure.known ? Json(r.measure.barycentre) : Json(nullptr);
    j["facets"] = std::move(facets);
    return j;
}

} // namespace

std::string regionsAsJson(const std::vector<RegionReport>& reports) {
    // nlohmann writes every double in its shortest form that reads back exactly.
    if (reports.size() == 1) return regionAsJson(reports[0]).dump(1) + "\n";
    Json all = Json::array();
    for (const RegionReport& r : reports) all.push_back(regionAsJson(r));
    return Json{{"regions", std::move(all)}}.dump(1) + "\n";
}

} // namespace zregion::cli
