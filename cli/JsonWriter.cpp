#include "JsonWriter.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace zregion::cli {
namespace {

using Json = nlohmann::ordered_json;

Json facetAsJson(const PolytopeFace& face) {
    return Json{{"vertices", face.vertices}, {"normal", face.normal}, {"offset", face.offset}};
}

Json polygonAsJson(const Polytope& p) {
    Json ring = Json::array();
    for (std::size_t v : polygonRing(p)) ring.push_back(p.vertices[v]);
    return ring;
}

// One item per line, each formed and written on its own, so that the
// document is never held whole in memory yet still reads and diffs line by line.
template <class Items, class ToJson>
void writeList(const Items& items, ToJson toJson, std::ostream& os) {
    os << '[';
    for (std::size_t i = 0; i < items.size(); ++i) os << (i ? ",\n   " : "\n   ") << toJson(items[i]).dump();
    os << (items.empty() ? "]" : "\n   ]");
}

// nlohmann writes every double in its shortest form that reads back exactly.
void writeRegion(const RegionReport& r, std::ostream& os) {
    const Polytope& p = r.polytope;
    const bool known = r.measure.known;
    os << "{\"alpha\":" << Json(r.alpha).dump() << ",\n  \"vertices\":";
    writeList(p.vertices, [](const std::vector<double>& v) { return Json(v); }, os);
    os << ",\n  \"facets\":";
    writeList(p.faces, facetAsJson, os);
    os << ",\n  \"volume\":" << (known ? Json(r.measure.volume) : Json(nullptr)).dump();
    os << ",\n  \"barycentre\":" << (known ? Json(r.measure.barycentre) : Json(nullptr)).dump();
    if (p.d == 2) os << ",\n  \"polygon\":" << polygonAsJson(p).dump();
    os << '}';
}

// Names from a file's header need not be valid UTF-8; such bytes become U+FFFD.
std::string namesText(const std::vector<std::string>& columns) {
    return Json(columns).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

void writeRegionsAsJson(const std::vector<RegionReport>& reports, const std::vector<std::string>& columns,
                        std::ostream& os) {
    const RunResult* first = reports.empty() ? nullptr : &reports.front().result;
    os << "{\"d\":" << (first ? first->d : 0) << ",\"n\":" << (first ? first->n : 0) << ",\"columns\":" << namesText(columns)
       << ",\"regions\":[";
    for (std::size_t i = 0; i < reports.size(); ++i) {
        os << (i ? ",\n " : "\n ");
        writeRegion(reports[i], os);
    }
    os << "\n]}\n";
}

std::string regionsAsJson(const std::vector<RegionReport>& reports, const std::vector<std::string>& columns) {
    std::ostringstream os;
    writeRegionsAsJson(reports, columns, os);
    return os.str();
}

} // namespace zregion::cli
