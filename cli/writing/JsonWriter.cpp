#include "writing/JsonWriter.h"

#include "geometry/WorkerPool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace zregion::cli {
namespace {

using Json = nlohmann::ordered_json;

Json polygonAsJson(const Polytope& p) {
    Json ring = Json::array();
    for (std::size_t v : polygonRing(p)) ring.push_back(p.vertices[v]);
    return ring;
}

// One item per line, so that the document reads and diffs line by line. The
// threads form a block of lines at a time, which is written in order, so the
// document is never held whole in memory.
template <class Items, class ToText>
void writeList(const Items& items, ToText toText, WorkerPool& workers, std::ostream& os) {
    constexpr std::size_t blockItems = 16384;
    os << '[';
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < items.size(); first += blockItems) {
        lines.assign(std::min(blockItems, items.size() - first), std::string());
        workers.forEach(lines.size(), 256, [&](std::size_t begin, std::size_t end, unsigned) {
            for (std::size_t i = begin; i < end; ++i)
                lines[i] = (first + i ? ",\n   " : "\n   ") + toText(items[first + i]);
        });
        for (const std::string& line : lines) os.write(line.data(), std::streamsize(line.size()));
    }
    os << (items.empty() ? "]" : "\n   ]");
}

// nlohmann writes every double in its shortest form that reads back exactly.
void writeRegion(const RegionReport& r, WorkerPool& workers, std::ostream& os) {
    const Polytope& p = r.polytope;
    const bool known = r.measure.known;
    os << "{\"alpha\":" << Json(r.alpha).dump() << ",\n  \"vertices\":";
    writeList(p.vertices, [](const std::vector<double>& v) { return jsonPointText(v); }, workers, os);
    os << ",\n  \"facets\":";
    writeList(p.faces, jsonFaceText, workers, os);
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
                        std::ostream& os, unsigned threads) {
    WorkerPool workers(threads == 0 ? availableThreads() : threads);
    writeRegionsAsJson(reports, columns, os, workers);
}

std::string jsonDocumentHead(std::int32_t d, std::int32_t n, const std::vector<std::string>& columns) {
    return "{\"d\":" + std::to_string(d) + ",\"n\":" + std::to_string(n) + ",\"columns\":" + namesText(columns) +
           ",\"regions\":[";
}

namespace {

// A number as the JSON library writes it: null when not finite, else its
// shortest text that reads back to it.
void appendNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    std::array<char, 64> text;
    const char* end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), x);
    out.append(text.data(), std::size_t(end - text.data()));
}

void appendNumbers(std::string& out, std::span<const double> xs) {
    out += '[';
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ',';
        appendNumber(out, xs[i]);
    }
    out += ']';
}

} // namespace

// The text the JSON library gives for {"vertices", "normal", "offset"},
// formed directly: a region writes one per face, and the library's document
// objects cost most of a JSON run.
std::string jsonFaceText(const PolytopeFace& face) {
    std::string out;
    out.reserve(40 + 8 * face.vertices.size() + 25 * face.normal.size());
    out += "{\"vertices\":[";
    std::array<char, 24> digits;
    for (std::size_t i = 0; i < face.vertices.size(); ++i) {
        if (i) out += ',';
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), face.vertices[i]).ptr;
        out.append(digits.data(), std::size_t(end - digits.data()));
    }
    out += "],\"normal\":";
    appendNumbers(out, face.normal);
    out += ",\"offset\":";
    appendNumber(out, face.offset);
    out += '}';
    return out;
}

std::string jsonPointText(std::span<const double> x) {
    std::string out;
    appendNumbers(out, x);
    return out;
}

std::string jsonNumberText(double x) {
    std::string out;
    appendNumber(out, x);
    return out;
}

void writeRegionsAsJson(const std::vector<RegionReport>& reports, const std::vector<std::string>& columns,
                        std::ostream& os, WorkerPool& workers) {
    const RunResult* first = reports.empty() ? nullptr : &reports.front().result;
    os << jsonDocumentHead(first ? first->d : 0, first ? first->n : 0, columns);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        os << (i ? ",\n " : "\n ");
        writeRegion(reports[i], workers, os);
    }
    os << "\n]}\n";
}

} // namespace zregion::cli
