/*
 * Writes an SVG document into a string stream, one indented tag per line. A stack of open tags
 * drives both the indentation and the closing tags. Attribute values are escaped on writing, so
 * callers pass them raw, while the content given to text goes out as it is.
 */
#include "pictures/SvgDocument.h"

#include <cmath>
#include <cstdio>

namespace zregion::cli {

// Trailing zeros go first and then a bare point: 3.50 gives "3.5" and 100.00 gives "100", as the
// point stops the stripping. A tiny negative such as -0.001 ends as "-0" and is returned as "0".
std::string px(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string s(buffer);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

SvgDocument::SvgDocument(double width, double height) {
    os_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << px(width) << "\" height=\""
        << px(height) << "\" viewBox=\"0 0 " << px(width) << ' ' << px(height)
        << "\" font-family=\"Helvetica, Arial, sans-serif\">\n";
    element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
}

void SvgDocument::writeTag(const std::string& tag, const Attributes& attributes) {
    // The extra space accounts for the svg root, which is not on the stack.
    os_ << std::string(openTags_.size() + 1, ' ') << '<' << tag;
    for (const auto& [name, value] : attributes) os_ << ' ' << name << "=\"" << escapeXml(value) << '"';
}

void SvgDocument::open(const std::string& tag, const Attributes& attributes) {
    writeTag(tag, attributes);
    os_ << ">\n";
    openTags_.push_back(tag);
}

void SvgDocument::close() {
    // Needs an open tag. Popping before writing puts the end tag at the indentation of its start
    // tag.
    const std::string tag = openTags_.back();
    openTags_.pop_back();
    os_ << std::string(openTags_.size() + 1, ' ') << "</" << tag << ">\n";
}

void SvgDocument::element(const std::string& tag, const Attributes& attributes) {
    writeTag(tag, attributes);
    os_ << "/>\n";
}

void SvgDocument::text(double x, double y, const std::string& markup, const Attributes& attributes) {
    Attributes all{{"x", px(x)}, {"y", px(y)}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    writeTag("text", all);
    os_ << '>' << markup << "</text>\n";
}

// Closes whatever is still open, then the root. Call it once and last, since each call appends
// another end tag.
std::string SvgDocument::finish() {
    while (!openTags_.empty()) close();
    os_ << "</svg>\n";
    return os_.str();
}

} // namespace zregion::cli
