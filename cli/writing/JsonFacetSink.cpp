#include "writing/JsonFacetSink.h"

#include "geometry/VertexId.h"
#include "writing/JsonWriter.h"

#include <algorithm>
#include <string>

namespace zregion::cli {
namespace {

constexpr std::uint32_t unnumbered = UINT32_MAX;

void openRegion(std::ostream& os, double alpha) { os << "{\"alpha\":" << jsonNumberText(alpha) << ",\n  \"facets\":["; }

} // namespace

// Held aside, the faces' text waits for the region's head, which is written
// only for a region the run kept, after the walk that gave it.
void JsonFacetSink::start() {
    // A block of the walk before is dropped with its numbering.
    if (numbered_.valid()) numbered_.wait();
    numbered_ = {};
    keeping_ = decided_ = false;
    written_ = vertexCount_ = 0;
    table_ = VertexTable{};
    coordinates_.clear();
    outputNumber_.clear();
    byOutput_.clear();
    faceSets_.clear();
    faceSetCount_ = 0;
    kept_.clear();
    if (file_)
        openInFile();
    else
        faces_.clear();
}

// A walk started again cuts the file back to where the region began. A
// file that refuses is reported at finish rather than thrown into the walk.
void JsonFacetSink::openInFile() {
    if (!writes_->drainedKeeping(failure_)) return;
    os_.flush();
    if (!os_ || failure_) return;
    try {
        if (opened_)
            file_->resize(begin_);
        else
            begin_ = file_->size();
    } catch (...) {
        failure_ = std::current_exception();
        return;
    }
    openRegion(os_, alpha_);
    opened_ = true;
}

// A face of the polytope: d distinct vertices at least, listed once each in
// the order the facet first lists them, and a vertex set not met before.
bool JsonFacetSink::properFace(const PolytopeFacet& facet, std::vector<std::uint32_t>& internal) {
    internal.clear();
    SetHash h;
    for (std::size_t v = 0; v < facet.vertices.size(); ++v) {
        bool added = false;
        const std::uint32_t number = table_.numberOf(facet.vertexIds[v], added);
        if (added) {
            const std::span<const double> x = facet.vertices[v];
            coordinates_.insert(coordinates_.end(), x.begin(), x.end());
            outputNumber_.push_back(unnumbered);
        }
        if (std::find(internal.begin(), internal.end(), number) != internal.end()) continue;
        internal.push_back(number);
        h.a += mixedBits(std::uint64_t(number) + 0x9E3779B97F4A7C15ULL);
        h.b += mixedBits(std::uint64_t(number) * 0xff51afd7ed558ccdULL + 1);
    }
    if (std::int64_t(internal.size()) < d_) return false;
    return !seenBefore(h);
}

// An open-addressing table of the vertex sets of the faces written.
bool JsonFacetSink::seenBefore(const SetHash& h) {
    if (2 * (faceSetCount_ + 1) > faceSets_.size()) {
        std::vector<SetHash> old(faceSets_.empty() ? 1024 : 2 * faceSets_.size());
        old.swap(faceSets_);
        faceSetCount_ = 0;
        for (const SetHash& s : old)
            if (s != SetHash{}) seenBefore(s);
    }
    const SetHash key = h == SetHash{} ? SetHash{1, 0} : h;
    const std::size_t mask = faceSets_.size() - 1;
    std::size_t slot = std::size_t(mixedBits(key.a ^ key.b)) & mask;
    while (faceSets_[slot] != SetHash{} && faceSets_[slot] != key) slot = (slot + 1) & mask;
    if (faceSets_[slot] == key) return true;
    faceSets_[slot] = key;
    ++faceSetCount_;
    return false;
}

PolytopeFace JsonFacetSink::faceOf(const PolytopeFacet& facet, const std::vector<std::uint32_t>& internal) {
    PolytopeFace face;
    face.offset = facet.offset;
    face.normal.assign(facet.normal().begin(), facet.normal().end());
    for (const std::uint32_t i : internal) {
        if (outputNumber_[i] == unnumbered) {
            outputNumber_[i] = std::uint32_t(byOutput_.size());
            byOutput_.push_back(i);
        }
        face.vertices.push_back(outputNumber_[i]);
    }
    if (d_ != 3) return face;
    // Ordered on the kept coordinates, as the polytope orders its faces.
    Polytope local;
    local.d = 3;
    PolytopeFace ordered = face;
    for (std::size_t k = 0; k < internal.size(); ++k) {
        const double* x = coordinates_.data() + std::size_t(internal[k]) * 3;
        local.vertices.emplace_back(x, x + 3);
        ordered.vertices[k] = k;
    }
    orderCyclically(local, ordered);
    for (std::size_t k = 0; k < ordered.vertices.size(); ++k) ordered.vertices[k] = face.vertices[ordered.vertices[k]];
    return ordered;
}

// The lines of a block are formed by the threads a run at a time and
// written in order, as JsonWriter's lists are.
void JsonFacetSink::writeFaces(const std::vector<PolytopeFace>& faces) {
    constexpr std::size_t runFaces = 256;
    std::vector<std::string> runs((faces.size() + runFaces - 1) / runFaces);
    workers_.forEach(runs.size(), 1, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t r = begin; r < end; ++r)
            for (std::size_t i = r * runFaces; i < std::min(faces.size(), (r + 1) * runFaces); ++i)
                runs[r].append(written_ + i ? ",\n   " : "\n   ").append(jsonFaceText(faces[i]));
    });
    written_ += faces.size();
    if (file_)
        for (std::string& run : runs) writes_->append(std::move(run));
    else
        for (const std::string& run : runs) faces_.stream().write(run.data(), std::streamsize(run.size()));
}

// The faces of a block: numbering its vertices and faces takes them in the
// walk's order, one after another.
std::vector<PolytopeFace> JsonFacetSink::facesOf(const std::vector<PolytopeFacet>& block) {
    std::vector<PolytopeFace> faces;
    std::vector<std::uint32_t> internal;
    for (const PolytopeFacet& f : block)
        if (!f.onePoint && properFace(f, internal)) faces.push_back(faceOf(f, internal));
    return faces;
}

// The faces of the block taken before, once numbered, go out as their text.
void JsonFacetSink::writeNumbered() {
    if (numbered_.valid()) writeFaces(numbered_.get());
}

// A block is numbered on a thread of its own while the walk finds the next
// one, and written when the next one comes (or at finish): the numbering
// goes in order, and would otherwise hold up the walk's threads.
void JsonFacetSink::take(std::vector<PolytopeFacet>& block) {
    for (const PolytopeFacet& f : block) {
        if (decided_ || f.onePoint) continue;
        keeping_ = f.vertexIds.size() != f.vertices.size();
        decided_ = true;
    }
    if (keeping_) {
        kept_.insert(kept_.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
        return;
    }
    writeNumbered();
    numbering_.swap(block);
    numbered_ = std::async(std::launch::async, [this] { return facesOf(numbering_); });
}

std::vector<std::vector<double>> JsonFacetSink::outputVertices() const {
    std::vector<std::vector<double>> vertices;
    vertices.reserve(byOutput_.size());
    for (const std::uint32_t i : byOutput_) {
        const double* x = coordinates_.data() + std::size_t(i) * std::size_t(d_);
        vertices.emplace_back(x, x + d_);
    }
    return vertices;
}

void JsonFacetSink::writeVertices(const std::vector<std::vector<double>>& vertices) {
    os_ << ",\n  \"vertices\":[";
    for (std::size_t i = 0; i < vertices.size(); ++i) os_ << (i ? ",\n   " : "\n   ") << jsonPointText(vertices[i]);
    os_ << (vertices.empty() ? "]" : "\n   ]");
}

void JsonFacetSink::finish(const PolytopeMeasure& measure) {
    if (failure_) std::rethrow_exception(failure_);
    // A region found without a walk has no faces in the file yet, nor its head.
    if (file_ && !opened_) {
        openRegion(os_, alpha_);
        opened_ = true;
    }
    writeNumbered();
    Polytope p;
    p.d = d_;
    if (keeping_) {
        RunResult facets;
        facets.d = d_;
        facets.facets = std::move(kept_);
        p = buildPolytope(std::move(facets));
        writeFaces(p.faces);
    } else {
        p.vertices = outputVertices();
    }
    if (!file_) {
        openRegion(os_, alpha_);
        faces_.moveTo(os_);
    } else if (!writes_->drainedKeeping(failure_)) {
        std::rethrow_exception(failure_);
    }
    os_ << (written_ == 0 ? "]" : "\n   ]");
    writeVertices(p.vertices);
    vertexCount_ = p.vertices.size();
    os_ << ",\n  \"volume\":" << (measure.known ? jsonNumberText(measure.volume) : std::string("null"));
    os_ << ",\n  \"barycentre\":" << (measure.known ? jsonPointText(measure.barycentre) : std::string("null"));
    if (d_ == 2) {
        os_ << ",\n  \"polygon\":[";
        const std::vector<std::size_t> ring = polygonRing(p);
        for (std::size_t i = 0; i < ring.size(); ++i) os_ << (i ? "," : "") << jsonPointText(p.vertices[ring[i]]);
        os_ << "]";
    }
    os_ << '}';
}

} // namespace zregion::cli
