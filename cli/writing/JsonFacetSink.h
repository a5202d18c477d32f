#pragma once

#include "data/PlacedWrites.h"
#include "data/RewritableFile.h"
#include "data/SpoolFile.h"
#include "geometry/VertexId.h"
#include "geometry/WorkerPool.h"
#include "run/FacetSink.h"
#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"
#include "run/VertexTable.h"

#include <cstdint>
#include <exception>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zregion::cli {

// Writes one region of the JSON document as its facets arrive: "facets"
// first, each face as the polytope would hold it, then "vertices", which is
// all it keeps: the distinct vertices and, to leave out a face met twice, a
// hash of each face's vertex set. Faces, their vertex numbers and order are
// those of buildPolytope. Facets without vertex ids cannot be merged on the
// way, so they are kept and the polytope is built at the end. Nothing before
// the faces depends on them, so a file that may still change (a staged one)
// gets their text at once and is cut back when a walk starts again; any
// other output gets it held aside (SpoolFile) until finish, so a walk
// started again leaves none of it in the document.
class JsonFacetSink : public FacetSink {
public:
    JsonFacetSink(std::ostream& os, WorkerPool& workers, std::int32_t d, double alpha, RewritableFile* file = nullptr)
        : os_(os), workers_(workers), d_(d), alpha_(alpha), file_(file) {
        if (file_) writes_.emplace(os_, *file_);
    }
    void start() override;
    void take(std::vector<PolytopeFacet>& block) override;
    void end(std::size_t) override {}
    // After the run: the vertices, the volume and barycentre and, in the plane, the polygon.
    void finish(const PolytopeMeasure& measure);
    // The vertices written, once finished.
    std::size_t vertices() const { return vertexCount_; }

private:
    struct SetHash {
        std::uint64_t a = 0, b = 0;
        bool operator==(const SetHash&) const = default;
    };

    bool properFace(const PolytopeFacet& facet, std::vector<std::uint32_t>& internal);
    bool seenBefore(const SetHash& h);
    PolytopeFace faceOf(const PolytopeFacet& facet, const std::vector<std::uint32_t>& internal);
    void writeFaces(const std::vector<PolytopeFace>& faces);
    std::vector<PolytopeFace> facesOf(const std::vector<PolytopeFacet>& block);
    void writeNumbered();
    void writeVertices(const std::vector<std::vector<double>>& vertices);
    std::vector<std::vector<double>> outputVertices() const;
    void openInFile();

    std::ostream& os_;
    WorkerPool& workers_;
    std::int32_t d_;
    double alpha_;
    RewritableFile* file_;
    std::optional<PlacedWrites> writes_;
    bool opened_ = false;
    std::exception_ptr failure_;
    std::uint64_t begin_ = 0;
    bool keeping_ = false;
    bool decided_ = false;
    std::size_t written_ = 0;
    std::size_t vertexCount_ = 0;
    // Every vertex met, numbered as first met, with the coordinates of that meeting.
    VertexTable table_;
    std::vector<double> coordinates_;
    // A vertex's number in the document, given when a written face first uses it.
    std::vector<std::uint32_t> outputNumber_;
    std::vector<std::uint32_t> byOutput_;
    std::vector<SetHash> faceSets_;
    std::size_t faceSetCount_ = 0;
    std::vector<PolytopeFacet> kept_;
    // The block being numbered on a thread of its own, and its faces to come.
    std::vector<PolytopeFacet> numbering_;
    std::future<std::vector<PolytopeFace>> numbered_;
    SpoolFile faces_;
};

} // namespace zregion::cli
