#pragma once

#include "geometry/WorkerPool.h"
#include "run/FacetSink.h"

#include <ostream>

namespace zregion::cli {

// Writes a precise region's dat text as its facets arrive, so that neither
// the facets nor the text are ever held whole; the bytes are DatWriter's.
class DatFacetSink : public FacetSink {
public:
    DatFacetSink(std::ostream& os, WorkerPool& workers) : os_(os), workers_(workers) {}
    void start(std::size_t facetCount) override;
    void take(std::vector<PolytopeFacet>& block) override;
    bool started() const { return started_; }

private:
    std::ostream& os_;
    WorkerPool& workers_;
    bool started_ = false;
};

} // namespace zregion::cli
