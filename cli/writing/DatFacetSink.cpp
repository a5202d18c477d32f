/*
 * Puts a title that needs the facet count ahead of text formed before the count is known. With a
 * file, start opens the title on a guess, take appends text and end settles the title; otherwise
 * body_ holds the text until end. A failure caught while draining stays in failure_ until end
 * throws it.
 */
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
        writes_.emplace(os, *file);
    }
}

void DatFacetSink::start() {
    taken_ = 0;
    if (!title_) {
        body_.clear();
        return;
    }
    if (writes_->drainedKeeping(failure_)) title_->start(guessedCount_);
}

void DatFacetSink::take(std::vector<PolytopeFacet>& block) {
    taken_ += block.size();
    if (!title_) {
        DatWriter::writeFacets(block, workers_, body_.stream(), texts_);
        return;
    }
    if (!title_->fits(taken_)) {
        // Pending writes are drained before the title changes, as a title of another length moves
        // the text.
        if (!writes_->drainedKeeping(failure_)) return;
        title_->atLeast(taken_);
    }
    // Also set when start failed, so later blocks are dropped.
    if (failure_) return;
    DatWriter::formFacets(block, workers_, texts_, [&](std::string&& run) { writes_->append(std::move(run)); });
}

void DatFacetSink::end(std::size_t facetCount) {
    if (title_) {
        if (failure_) std::rethrow_exception(failure_);
        writes_->drain();
        title_->end(facetCount);
        return;
    }
    DatWriter::writeTitle(facetCount, os_);
    body_.moveTo(os_);
}

} // namespace zregion::cli
