#pragma once

#include "data/SpoolFile.h"
#include "geometry/WorkerPool.h"
#include "run/FacetSink.h"

#include <ostream>

namespace zregion::cli {

// Writes a precise region's dat text as its facets arrive, so that neither
// the facets nor the text are ever held whole; the bytes are DatWriter's.
// The title line counts the facets, which only the end of the run tells, so
// the facets' text is held aside until then and reaches the output only for
// a region the run kept.
class DatFacetSink : public FacetSink {
public:
    DatFacetSink(std::ostream& os, WorkerPool& workers) : os_(os), workers_(workers) {}
    void start() override;
    void take(std::vector<PolytopeFacet>& block) override;
    void end(std::size_t facetCount) override;

private:
    std::ostream& os_;
    WorkerPool& workers_;
    SpoolFile body_;
};

} // namespace zregion::cli
