#pragma once

#include "data/VertexTexts.h"
#include "geometry/Point.h"
#include "geometry/WorkerPool.h"
#include "region/Facet.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zregion {

// The result file's text: a title line with the facet count, then each facet
// as "( ", its vertices "(x;y;...;) " and " )" with a blank line after it.
// The library's float vertices are written with six significant digits, as
// "%g" writes them; a precise result writes each double as the shortest text
// that reads back to it, so the layout stays and no digit is lost. The text
// goes to the stream in blocks and is never held whole.
class DatWriter {
public:
    // The library's result: float vertices relative to the centre, which is added back.
    static void write(const std::list<Facet>& facets, const Point& centre, std::ostream& os);

    // A precise result in absolute coordinates (facets with vertex rows of
    // doubles). The threads form a block of facets at a time, each thread a
    // run of facets in one text, and the texts go out in order, so the text
    // is the same for any thread count.
    template <class Facets>
    static void write(const Facets& facets, WorkerPool& workers, std::ostream& os);
    // The same in parts, for facets that arrive a block at a time: the title
    // once, then each block; the text is the same as write's. Each worker
    // keeps the texts of the vertices it met in its own VertexTexts between blocks.
    using ThreadTexts = std::vector<VertexTexts>;
    static void writeTitle(std::size_t facetCount, std::ostream& os);
    template <class Facets>
    static void writeFacets(const Facets& facets, WorkerPool& workers, std::ostream& os, ThreadTexts& texts);
    // The same, each run of facets' text handed on in order as a string
    // instead of written to a stream.
    template <class Facets, class HandOn>
    static void formFacets(const Facets& facets, WorkerPool& workers, ThreadTexts& texts, const HandOn& handOn);

    // Coordinate i of a library vertex as its text shows it: the centre added back, rounded to float.
    static float printedCoordinate(float coordinate, const Point& centre, std::size_t i);

private:
    // Text in the layout, formed in a buffer that grows as it needs.
    class Text {
    public:
        void addFacet(const Facet& facet, const Point& centre);
        template <class Rows>
        void addFacet(const Rows& vertices, VertexTexts& texts) {
            open();
            for (std::span<const double> vertex : vertices) addVertex(vertex, texts);
            close();
        }
        std::size_t size() const { return used_; }
        // The text formed, which leaves this one empty.
        std::string takeText() {
            buffer_.resize(used_);
            used_ = 0;
            return std::move(buffer_);
        }
        // Hands the text to the stream and starts afresh.
        void writeTo(std::ostream& os);

    private:
        char* room(std::size_t size);
        void open();
        void addVertex(std::span<const double> vertex, VertexTexts& texts);
        void close();

        std::string buffer_;
        std::size_t used_ = 0;
    };
};

template <class Facets>
void DatWriter::write(const Facets& facets, WorkerPool& workers, std::ostream& os) {
    writeTitle(facets.size(), os);
    ThreadTexts texts(workers.size());
    writeFacets(facets, workers, os, texts);
}

template <class Facets>
void DatWriter::writeFacets(const Facets& facets, WorkerPool& workers, std::ostream& os, ThreadTexts& texts) {
    formFacets(facets, workers, texts, [&](std::string&& run) { os.write(run.data(), std::streamsize(run.size())); });
}

// A block of facets at a time, each thread forming runs of facets, the runs
// handed on in order.
template <class Facets, class HandOn>
void DatWriter::formFacets(const Facets& facets, WorkerPool& workers, ThreadTexts& texts, const HandOn& handOn) {
    if (texts.size() < workers.size()) texts.resize(workers.size());
    constexpr std::size_t blockFacets = 16384;
    // Runs short enough that a region of thousands of facets is still shared
    // by every thread; a smaller one is formed on the calling thread.
    const std::size_t runFacets = facets.size() < 512 ? 512 : workers.blockFor(facets.size(), 64, 256);
    std::vector<Text> runs;
    for (std::size_t first = 0; first < facets.size(); first += blockFacets) {
        const std::size_t count = std::min(blockFacets, facets.size() - first);
        runs.assign((count + runFacets - 1) / runFacets, Text());
        workers.forEach(runs.size(), 1, [&](std::size_t begin, std::size_t end, unsigned worker) {
            for (std::size_t r = begin; r < end; ++r)
                for (std::size_t i = r * runFacets; i < std::min(count, (r + 1) * runFacets); ++i)
                    runs[r].addFacet(facets[first + i].vertices, texts[worker]);
        });
        for (Text& text : runs) handOn(text.takeText());
    }
}

} // namespace zregion
