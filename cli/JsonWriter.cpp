#include "JsonWriter.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace zregion::cli {
namespace {

using Json = nlohmann::ordered_json;

Json numberOrNull(bool known, double value) { return known ? Json(value) : Json(nullptr); }

Json facetAsJson(const Polytope& p, const PolytopeFace& face) {
    Json vertices = Json::array();
    for (std::size_t v : face.vertices) vertices.push_back(p.vertices[v]);
    return Json{{"normal", face.normal}, {"offset", face.offset}, {"vertices", std::move(vertices)}};
}

// Everything of a region but its facets.
Json regionHeader(const RegionReport& r) {
    Json j;
    j["alpha"] = r.alpha;
    j["d"] = r.result.d;
    j["n"] = r.result.n;
    j["centre"] = r.result.centre;
    j["volume"] = numberOrNull(r.measure.known, r.measure.volume);
    j["barycentre"] = r.measure.known ? Json(r.measure.barycentre) : Json(nullptr);
    return j;
}

// Compact numbers with one facet per line: small files that still read and
// diff line by line. Each facet is formed and written on its own, so the
// document is never held whole in memory.
void writeRegion(const RegionReport& r, const std::string& indent, std::ostream& os) {
    std::string text = regionHeader(r).dump();
    text.pop_back();
    os << text << ",\"facets\":[";
    const auto& faces = r.polytope.faces;
    for (std::size_t i = 0; i < faces.size(); ++i)
        os << (i ? ",\n" : "\n") << indent << " " << facetAsJson(r.polytope, faces[i]).dump();
    os << "\n" << indent << "]}";
}

} // namespace

// nlohmann writes every double in its shortest form that reads back exactly.
void writeRegionsAsJson(const std::vector<RegionReport>& reports, std::ostream& os) {
    if (reports.size() == 1) {
        writeRegion(reports[0], "", os);
        os << "\n";
        return;
    }
    os << "{\"regions\":[";
    for (std::size_t i = 0; i < reports.size(); ++i) {
        os << (i ? ",\n " : "\n ");
        writeRegion(reports[i], " ", os);
    }
    os << "\n]}\n";
}

std::string regionsAsJson(const std::vector<RegionReport>& reports) {
    std::ostringstream os;
    writeRegionsAsJson(reports, os);
    return os.str();
}

} // namespace zregion::cli
