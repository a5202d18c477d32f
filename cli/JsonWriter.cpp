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

// Compact numbers with one facet per line: small files that still read and diff line by line.
std::string regionText(Json region, const std::string& indent) {
    Json facets = std::move(region["facets"]);
    region.erase("facets");
    std::string text = region.dump();
    text.pop_back();
    text += ",\"facets\":[";
    for (std::size_t i = 0; i < facets.size(); ++i) text += (i ? ",\n" : "\n") + indent + " " + facets[i].dump();
    return text + "\n" + indent + "]}";
}

} // namespace

std::string regionsAsJson(const std::vector<RegionReport>& reports) {
    // nlohmann writes every double in its shortest form that reads back exactly.
    if (reports.size() == 1) return regionText(regionAsJson(reports[0]), "") + "\n";
    std::string text = "{\"regions\":[";
    for (std::size_t i = 0; i < reports.size(); ++i) text += (i ? ",\n " : "\n ") + regionText(regionAsJson(reports[i]), " ");
    return text + "\n]}\n";
}

} // namespace zregion::cli
