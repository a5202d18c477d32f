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
    if (file) {
        title_.emplace(os, *file, datTitle);
        file_ = file;
    }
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
    if (failure_) return;
    try {
        DatWriter::writeFacets(block, workers_, os_, texts_, *file_);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void DatFacetSink::end(std::size_t facetCount) {
    if (title_) {
        if (failure_) std::rethrow_exception(failure_);
        title_->end(facetCount);
        return;
    }
    DatWriter::writeTitle(facetCount, os_);
    body_.moveTo(os_);
}

} // namespace zregion::cli
