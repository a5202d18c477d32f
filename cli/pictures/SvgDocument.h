#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zregion::cli {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Pixel coordinates with two decimals at most: enough for any screen, and short files.
std::string px(double value);
std::string escapeXml(const std::string& text);

// A self-contained SVG document, written element by element.
class SvgDocument {
public:
    SvgDocument(double width, double height);

    void open(const std::string& tag, const Attributes& attributes = {});
    void close();
    void element(const std::string& tag, const Attributes& attributes);
    // The markup may hold <tspan> elements; the caller escapes the text in it.
    void text(double x, double y, const std::string& markup, const Attributes& attributes = {});
    std::string finish();

private:
    void writeTag(const std::string& tag, const Attributes& attributes);

    std::ostringstream os_;
    std::vector<std::string> openTags_;
};

} // namespace zregion::cli
