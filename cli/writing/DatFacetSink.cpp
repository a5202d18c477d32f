#include "writing/DatFacetSink.h"

#include <sstream>

namespace zregion::cli {
namespace {

std::string datTitle(std::size_t facetCount) {
    std::ostringstream title;
    DatWriter::writeTitle(facetCount, title);
    return title.str();
}

} // namespace

DatFacetSink::DatFacetSink(std::ostream& os, WorkerPool& workers, RewritableFile* file, std::size_t guessedCount)
    : os_(os), workers_(workers), guessedCount_(guessedCount), texts_(workers.size()) {
    if (file) title_.emplace(os, *file, datTitle);
}

void DatFacetSink::start() {
    taken_ = 0;
    if (title_)
        title_->start(guessedCount_);
    else
        body_.clear();
}

void DatFacetSink::take(std::vector<PolytopeFacet>& block) {
    taken_ += block.size();
    if (!title_) {
        DatWriter::writeFacets(block, workers_, body_.stream(), texts_);
        return;
    }
    title_->atLeast(taken_);
    DatWriter::writeFacets(block, workers_, os_, texts_);
}

void DatFacetSink::end(std::size_t facetCount) {
    if (title_) {
        title_->end(facetCount);
        return;
    }
    DatWriter::writeTitle(facetCount, os_);
    body_.moveTo(os_);
}

} // namespace zregion::cli
