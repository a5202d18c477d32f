#include "cli/ToolHarness.h"
#include "support/DataGenerator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace zregion::test {
namespace {

// The box a text of the SVG picture covers, from its position, size, anchor
// and rotation, with DejaVu Sans's widths (about 0.6 of the size a character).
struct TextBox {
    std::string text;
    double left = 0, right = 0, top = 0, bottom = 0;
};

std::size_t glyphs(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::vector<TextBox> textBoxes(const std::string& svg) {
    static const std::regex element("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-size=\"([0-9.]+)\"([^>]*)>([^<]*)<");
    std::vector<TextBox> boxes;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), size = std::stod((*it)[3]);
        const std::string attributes = (*it)[4];
        const std::string text = std::regex_replace(std::string((*it)[5]), std::regex("&[a-z]+;"), "_");
        const double width = 0.6 * size * double(glyphs(text));
        const double before = attributes.find("\"middle\"") != std::string::npos ? width / 2
                              : attributes.find("\"end\"") != std::string::npos ? width : 0;
        TextBox b{text, x - before, x - before + width, y - 0.72 * size, y + 0.2 * size};
        if (attributes.find("rotate(-90") != std::string::npos)
            b = TextBox{text, x - 0.72 * size, x + 0.2 * size, y - width + before, y + before};
        boxes.push_back(b);
    }
    return boxes;
}

double attribute(const std::string& svg, const std::string& name) {
    const std::size_t at = svg.find(name + "=\"");
    return at == std::string::npos ? 0 : std::stod(svg.substr(at + name.size() + 2));
}

// A table of n rows whose columns are correlated normals scaled and shifted as given.
std::string table(const std::vector<std::string>& names, const std::vector<std::pair<double, double>>& scales,
                  int n, std::uint64_t seed) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? "," : "") + names[i];
    text += "\n";
    for (const Coords& x : mixedGaussian(int(names.size()), n, seed)) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%s%.3f", i ? "," : "", scales[i].first + scales[i].second * x[i]);
            text += cell;
        }
        text += "\n";
    }
    return text;
}

// Texts that run together or off the picture were the faults seen on
// public tables: tick labels of neighbouring panels merging, and the
// vertical title of the solid clipped or over its labels.
TEST(PictureLayout, TextsStayApartAndInsideThePicture) {
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        std::vector<std::pair<double, double>> scales;
    };
    const Case cases[] = {
        {"plane", {"height_cm", "weight_kg"}, {{172, 9}, {74, 11}}},
        {"solid in hundreds", {"Girth", "Height", "Volume"}, {{13, 3}, {76, 6}, {300, 160}}},
        {"solid with long names", {"Fertility", "Agriculture", "Infant.Mortality"}, {{70, 12}, {50, 22}, {20, 3}}},
        {"solid, depth in hundreds", {"lat", "long", "depth"}, {{-21, 5}, {179, 6}, {310, 200}}},
        {"pairs in thousands", {"Population", "Income", "Illiteracy.Rate", "Area.Square.Miles"},
         {{5000, 3000}, {4400, 600}, {1.2, 0.6}, {70000, 50000}}},
    };
    // Where the ticks fall depends on the data's range, so each table is drawn from a few seeds.
    for (const Case& c : cases) for (std::uint64_t seed = 71; seed < 75; ++seed) {
        ScratchDirectory dir;
        writeFile("t.csv", table(c.columns, c.scales, 60, seed));
        const ToolOutcome r = runToolInProcess({"-q", "-a", "0.1,0.3", "--svg", "p.svg", "t.csv"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const std::string svg = readFile("p.svg");
        const double width = attribute(svg, "width"), height = attribute(svg, "height");
        const std::vector<TextBox> boxes = textBoxes(svg);
        ASSERT_GT(boxes.size(), 10u) << c.name;
        for (const std::string& name : c.columns) {
            bool titled = false;
            for (const TextBox& b : boxes) titled = titled || b.text == name;
            EXPECT_TRUE(titled) << c.name << ": no title " << name;
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            const TextBox& p = boxes[a];
            EXPECT_TRUE(p.left >= 0 && p.right <= width && p.top >= 0 && p.bottom <= height)
                << c.name << ": \"" << p.text << "\" leaves the picture";
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                const TextBox& q = boxes[b];
                const bool apart = p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
                EXPECT_TRUE(apart) << c.name << ": \"" << p.text << "\" runs into \"" << q.text << "\"";
            }
        }
    }
}

} // namespace
} // namespace zregion::test
