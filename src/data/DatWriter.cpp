#include "data/DatWriter.h"

#include "data/SixDigitFloat.h"


namespace zregion {
namespace {

// The library's text goes to the stream whenever this much is formed.
constexpr std::size_t blockSize = 1 << 16;

} // namespace

// The sum is formed in double and rounded to float before printing, so the
// text shows the float a reader of the file gets back.
float DatWriter::printedCoordinate(float coordinate, const Point& centre, std::size_t i) {
    const double shift = i < centre.coords.size() ? double(centre.coords[i]) : 0.0;
    return float(double(coordinate) + shift);
}

void DatWriter::writeTitle(std::size_t facetCount, std::ostream& os) {
    os << "The calculated trimmed region: (" << facetCount << " facets) \n";
}

void DatWriter::write(const std::list<Facet>& facets, const Point& centre, std::ostream& os) {
    writeTitle(facets.size(), os);
    Text text;
    for (const Facet& facet : facets) {
        text.addFacet(facet, centre);
        if (text.size() >= blockSize) text.writeTo(os);
    }
    text.writeTo(os);
}

// The buffer only grows, so a block reused after writeTo costs no allocation.
char* DatWriter::Text::room(std::size_t size) {
    if (buffer_.size() - used_ < size) buffer_.resize(std::max(2 * buffer_.size(), used_ + size));
    return buffer_.data() + used_;
}

void DatWriter::Text::writeTo(std::ostream& os) {
    if (used_ > 0) os.write(buffer_.data(), std::streamsize(used_));
    used_ = 0;
}

void DatWriter::Text::open() {
    char* out = room(2);
    *out++ = '(';
    *out++ = ' ';
    used_ += 2;
}

void DatWriter::Text::close() {
    char* out = room(4);
    for (const char c : {' ', ')', '\n', '\n'}) *out++ = c;
    used_ += 4;
}

// Six significant digits without a locale look-up per number.
void DatWriter::Text::addFacet(const Facet& facet, const Point& centre) {
    open();
    for (const ExtremePoint& vertex : facet.vertices) {
        char* out = room(vertex.coords.size() * (sixDigitTextLength + 1) + 3);
        char* const start = out;
        *out++ = '(';
        for (std::size_t i = 0; i < vertex.coords.size(); ++i) {
            out = writeSixDigits(out, printedCoordinate(vertex.coords[i], centre, i));
            *out++ = ';';
        }
        *out++ = ')';
        *out++ = ' ';
        used_ += std::size_t(out - start);
    }
    close();
}

void DatWriter::Text::addVertex(std::span<const double> vertex, VertexTexts& texts) {
    char* const start = room(VertexTexts::textRoom(vertex.size()));
    used_ += std::size_t(texts.write(vertex, start) - start);
}

} // namespace zregion
