#include "writing/DatFacetSink.h"

#include "data/DatWriter.h"

namespace zregion::cli {

void DatFacetSink::start(std::size_t facetCount) {
    DatWriter::writeTitle(facetCount, os_);
    started_ = true;
}

void DatFacetSink::take(std::vector<PolytopeFacet>& block) { DatWriter::writeFacets(block, workers_, os_); }

} // namespace zregion::cli
