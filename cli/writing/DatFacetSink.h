#pragma once

#include "data/DatWriter.h"
#include "data/PlacedWrites.h"
#include "data/ReservedTitle.h"
#include "data/RewritableFile.h"
#include "data/SpoolFile.h"
#include "geometry/WorkerPool.h"
#include "run/FacetSink.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <ostream>

namespace zregion::cli {

// Writes a precise region's dat text as its facets arrive, so that neither
// the facets nor the text are ever held whole; the bytes are DatWriter's.
// The title line counts the facets, which only the end of the run tells. A
// file that may still change (a staged one) gets the facets' text at once,
// after room for the title of guessedCount (see ReservedTitle); any other
// output gets it held aside until the end, so it reaches the output only for
// a region the run kept.
class DatFacetSink : public FacetSink {
public:
    DatFacetSink(std::ostream& os, WorkerPool& workers, RewritableFile* file = nullptr, std::size_t guessedCount = 0);
    void start() override;
    void take(std::vector<PolytopeFacet>& block) override;
    void end(std::size_t facetCount) override;
    // How often the text in the file had to move for a title of another length.
    std::size_t moves() const { return title_ ? title_->moves() : 0; }

private:

    std::ostream& os_;
    WorkerPool& workers_;
    std::size_t guessedCount_;
    std::size_t taken_ = 0;
    DatWriter::ThreadTexts texts_;
    std::optional<ReservedTitle> title_;
    std::optional<PlacedWrites> writes_;
    // The file's refusal of a block, told at the end as the title's are.
    std::exception_ptr failure_;
    SpoolFile body_;
};

} // namespace zregion::cli
