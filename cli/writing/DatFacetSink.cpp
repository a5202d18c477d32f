#include "writing/DatFacetSink.h"

#include "data/DatWriter.h"

namespace zregion::cli {

void DatFacetSink::start() { body_.clear(); }

void DatFacetSink::take(std::vector<PolytopeFacet>& block) { DatWriter::writeFacets(block, workers_, body_.stream()); }

void DatFacetSink::end(std::size_t facetCount) {
    DatWriter::writeTitle(facetCount, os_);
    body_.moveTo(os_);
}

} // namespace zregion::cli
