/*
 * Checks the pictures the command-line tool draws by running it in a scratch directory and reading
 * back the files it leaves there. XmlChecker walks the SVG text once, reports the first thing that
 * is not well-formed and counts elements by tag; the tests compare those counts, and plain
 * substring searches, with what the drawing should hold. Other tests look at which files a run
 * writes, how many faces of a solid are drawn, where axis titles come from and how the extension
 * picks the format. File names are relative, so the ScratchDirectory has to exist before the first
 * file is written.
 */
#include "cli/ToolHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace zregion::test {
namespace {

// A small XML well-formedness check: one root element, balanced and
// properly nested tags, quoted and unique attributes, known entities.
class XmlChecker {
public:
    // The checker keeps a reference to the text, so the string must live until problem() has
    // returned. A temporary is enough when the whole chain stands in one expression, as in the
    // test of broken texts.
    explicit XmlChecker(const std::string& text) : s_(text) {}

    // Empty when the text is well-formed XML, else what is wrong and where.
    std::string problem() {
        // Works once per checker: the walk moves pos_ to the end, so a second call would find no
        // root and report that. rootName() and count() have values only after it has run.
        skipProlog();
        std::size_t roots = 0;
        while (pos_ < s_.size() && problem_.empty()) {
            if (s_[pos_] == '<') {
                // With no element open, a tag that is neither an end tag nor a comment starts a
                // root: two svg elements side by side count 2 and are refused after the loop.
                if (open_.empty() && !startsWith("</") && !startsWith("<!--")) ++roots;
                markup();
            } else {
                if (open_.empty() && !std::isspace(static_cast<unsigned char>(s_[pos_]))) fail("text outside the root");
                character();
            }
        }
        if (problem_.empty() && !open_.empty()) fail("unclosed <" + open_.back() + ">");
        if (problem_.empty() && roots != 1) fail("expected one root element");
        return problem_;
    }
    std::string rootName() const { return root_; }
    std::size_t count(const std::string& tag) const { return counts_.count(tag) ? counts_.at(tag) : 0; }

private:
    bool startsWith(const char* t) const { return s_.compare(pos_, std::char_traits<char>::length(t), t) == 0; }
    void fail(const std::string& why) {
        // The first problem is kept, because callers go on for a few steps after a failure and may
        // fail again at the end of the text. The offset is taken before pos_ moves there.
        if (problem_.empty()) problem_ = why + " at offset " + std::to_string(pos_);
        pos_ = s_.size();
    }

    void skipProlog() {
        // A declaration is accepted only at the very start. Later on, markup() takes it for a
        // start tag and name() fails on the question mark.
        if (startsWith("<?xml")) {
            const std::size_t end = s_.find("?>", pos_);
            if (end == std::string::npos) return fail("unterminated declaration");
            pos_ = end + 2;
        }
    }

    std::string name() {
        const std::size_t start = pos_;
        // Digits, hyphens and dots may follow the first character but not begin a name. The casts
        // keep bytes above 127 from reaching isalpha and isdigit as negative values, which is
        // undefined.
        auto ok = [](char c, bool first) {
            return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':' ||
                   (!first && (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.'));
        };
        while (pos_ < s_.size() && ok(s_[pos_], pos_ == start)) ++pos_;
        if (pos_ == start) fail("expected a name");
        return s_.substr(start, pos_ - start);
    }

    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }

    void entity() {
        const std::size_t end = s_.find(';', pos_);
        if (end == std::string::npos) return fail("unterminated entity");
        const std::string e = s_.substr(pos_ + 1, end - pos_ - 1);
        // XML predefines just these five names; others, such as nbsp from HTML, would need a
        // declaration.
        static const std::set<std::string> known{"amp", "lt", "gt", "quot", "apos"};
        const bool numeric = e.size() > 1 && e[0] == '#';
        if (!known.count(e) && !numeric) return fail("unknown entity &" + e + ";");
        pos_ = end + 1;
    }

    void character() {
        if (s_[pos_] == '&') return entity();
        ++pos_;
    }

    void markup() {
        if (startsWith("<!--")) {
            const std::size_t end = s_.find("-->", pos_);
            if (end == std::string::npos) return fail("unterminated comment");
            pos_ = end + 3;
        } else if (startsWith("</")) {
            pos_ += 2;
            const std::string n = name();
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '>') return fail("bad end tag");
            // Only the innermost open element may be closed: after svg and g are opened, an end
            // tag for svg meets g on top of open_ and fails.
            if (open_.empty() || open_.back() != n) return fail("</" + n + "> does not close the open element");
            open_.pop_back();
            ++pos_;
        } else {
            startTag();
        }
    }

    void startTag() {
        ++pos_;
        const std::string n = name();
        if (root_.empty()) root_ = n;
        ++counts_[n];
        std::set<std::string> attributes;
        while (problem_.empty()) {
            skipSpace();
            // A self-closing element never goes onto open_, since no end tag will come for it.
            if (startsWith("/>")) return void(pos_ += 2);
            if (startsWith(">")) {
                open_.push_back(n);
                return void(++pos_);
            }
            const std::string a = name();
            if (!attributes.insert(a).second) return fail("attribute " + a + " twice");
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') return fail("attribute without value");
            ++pos_;
            skipSpace();
            const char quote = pos_ < s_.size() ? s_[pos_] : '\0';
            if (quote != '"' && quote != '\'') return fail("unquoted attribute");
            ++pos_;
            while (pos_ < s_.size() && s_[pos_] != quote && problem_.empty()) {
                if (s_[pos_] == '<') return fail("< in an attribute");
                character();
            }
            ++pos_;
        }
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    std::vector<std::string> open_;
    std::string root_;
    std::map<std::string, std::size_t> counts_;
    std::string problem_;
};

// Each broken text violates one rule: nesting, quoting, a single root, known entities, unique
// attributes, or no bare less-than sign in text. The accepted one combines a declaration, line
// ends outside the root and entities in an attribute and in text.
TEST(SvgOutput, CheckerRejectsBrokenXml) {
    const char* broken[] = {"<svg><g></svg>", "<svg a=1/>", "<svg/><svg/>", "<svg>&nbsp;</svg>", "<svg a='1' a='2'/>",
                            "<svg>x < y</svg>"};
    for (const char* text : broken) EXPECT_FALSE(XmlChecker(text).problem().empty()) << text;
    EXPECT_EQ(XmlChecker("<?xml version=\"1.0\"?>\n<svg a=\"&lt;\"><g/>t &amp; u</svg>\n").problem(), "");
}

struct SvgCase {
    const char* name;
    int d, n;
    std::size_t panels;  // the pictures of pairs of coordinates with data and shadows
};

// For d = 4 the 12 panels match the 4 * 3 ordered pairs of different coordinates. The circles
// expected are 1 * 30 + 3 = 33 for the plane, 1 * 25 + 1 = 26 for space and 12 * 18 + 1 = 217 for
// four dimensions.
const SvgCase svgCases[] = {
    {"plane", 2, 30, 1},
    {"space", 3, 25, 1},
    {"four dimensions", 4, 18, 12},
};

TEST(SvgOutput, PicturesAreWellFormedAndHoldDataRegionsAndLegend) {
    for (const SvgCase& c : svgCases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(0.5, c.d, c.n, 50 + std::uint64_t(c.d)).text);
        const ToolOutcome r = runToolInProcess({"-q", "-a", "0.2,0.5", "--svg", "picture.svg", "cloud.dat"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const std::string svg = readFile("picture.svg");
        XmlChecker xml(svg);
        EXPECT_EQ(xml.problem(), "") << c.name;
        EXPECT_EQ(xml.rootName(), "svg") << c.name;
        EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << c.name;
        // One dot per point in each panel, and in the legend one for the data
        // or, in the plane, one for each of the three depth bands.
        EXPECT_EQ(xml.count("circle"), c.panels * std::size_t(c.n) + (c.d == 2 ? 3 : 1)) << c.name;
        // Each region's outline once in every panel: the shadow in the plane
        // and the grid, the silhouette of the solid.
        for (const char* colour : {"#2166ac", "#e08214"}) {
            // The search needs these two attributes next to each other and in this order, with no
            // fill, so filled shapes in the same colour are not counted.
            const std::string outline = std::string("fill=\"none\" stroke=\"") + colour + "\"";
            std::size_t outlines = 0;
            for (std::size_t at = svg.find(outline); at != std::string::npos; at = svg.find(outline, at + 1)) ++outlines;
            EXPECT_EQ(outlines, c.panels) << c.name << " " << colour;
        }
        if (c.d == 3) {
            EXPECT_GT(xml.count("polygon"), 20u) << c.name;
        }
        // The search runs over the raw SVG, so the less-than sign is expected in its escaped form.
        // The angle brackets around the label make it the whole content of an element.
        const char* dataLabel = c.d == 2 ? ">0.2 ≤ depth &lt; 0.5<" : ">data<";
        for (const char* label : {"α = 0.2", "α = 0.5", dataLabel}) EXPECT_NE(svg.find(label), std::string::npos) << c.name;
        // The outer region's fill is one opaque tint in every panel and in the
        // legend, so that nested fills keep the legend's colours.
        std::size_t tints = 0;
        for (std::size_t at = svg.find("fill=\"#d3e0ee\""); at != std::string::npos; at = svg.find("fill=\"#d3e0ee\"", at + 1))
            tints += svg.compare(at + 15, 14, " fill-opacity=") == 0 ? 0 : 1;
        EXPECT_EQ(tints, (c.d == 3 ? 0 : c.panels) + 1) << c.name;
        if (c.d > 3) {
            EXPECT_NE(svg.find("Shadows of the 4-dimensional nested regions"), std::string::npos);
        }
        EXPECT_EQ(svg.find("href"), std::string::npos) << c.name << ": not self-contained";
    }
}

// A picture with neither -o, --format nor --check is all the run writes; the
// picture of d = 2 or d > 3 then needs no d-dimensional region.
TEST(SvgOutput, PictureAloneWritesNoRegion) {
    struct Case {
        const char* name;
        int d;
        std::vector<std::string> options;
        // Everything in the directory after the run, the input included. The order matters to the
        // comparison: capitals come before small letters, so Trimmed_region.json stands ahead of
        // cloud.dat.
        std::vector<std::string> listing;
    };
    // Two levels are asked for, so dat output takes one file per level with the level put before
    // the extension, while json holds both in one file.
    const Case cases[] = {
        {"plane", 2, {}, {"cloud.dat", "p.svg"}},
        {"solid", 3, {}, {"cloud.dat", "p.svg"}},
        {"pairs", 4, {}, {"cloud.dat", "p.svg"}},
        {"pairs with an output", 4, {"-o", "r.dat"}, {"cloud.dat", "p.svg", "r_0.2.dat", "r_0.5.dat"}},
        {"pairs as json", 4, {"--format", "json"}, {"Trimmed_region.json", "cloud.dat", "p.svg"}},
        {"checked", 2, {"--check"}, {"Trimmed_region_0.2.dat", "Trimmed_region_0.5.dat", "cloud.dat", "p.svg"}},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(0.5, c.d, 30, 90 + std::uint64_t(c.d)).text);
        std::vector<std::string> args{"-a", "0.2,0.5", "--svg", "p.svg", "cloud.dat"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolOutcome r = runToolInProcess(args);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(dir.listing(), c.listing) << c.name;
        EXPECT_NE(r.err.find("picture -> p.svg"), std::string::npos) << c.name << ": " << r.err;
        const std::string svg = readFile("p.svg");
        for (const char* colour : {"fill=\"none\" stroke=\"#2166ac\"", "fill=\"none\" stroke=\"#e08214\""})
            EXPECT_NE(svg.find(colour), std::string::npos) << c.name << ": no outline " << colour;
    }
}

std::size_t countOf(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// A solid is drawn by the faces turned to the viewer: about half of them.
TEST(SvgOutput, SolidShowsOnlyTheFacesThatCanBeSeen) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.3, 3, 60, 61).text);
    ASSERT_EQ(runTool({"-q", "-o", "r.off", "--svg", "r.svg", "cloud.dat"}).exitCode, 0);
    std::istringstream off(readFile("r.off"));
    std::string line;
    // The counts follow the magic word and the comment lines.
    while (std::getline(off, line) && (line == "OFF" || line.rfind('#', 0) == 0)) {}
    // Both start at 0, so a mesh without a line of counts stops at the assertion below.
    std::size_t vertices = 0, faces = 0;
    std::istringstream(line) >> vertices >> faces;
    ASSERT_GT(faces, 100u);
    const std::size_t polygons = countOf(readFile("r.svg"), "<polygon");
    // Integer arithmetic: 200 faces would allow from 61 to 119 polygons. The margins around one
    // half leave room for an uneven view, yet a drawing of all faces fails.
    EXPECT_LT(polygons, faces * 6 / 10) << polygons << " polygons for " << faces << " faces";
    EXPECT_GT(polygons, faces * 3 / 10) << polygons << " polygons for " << faces << " faces";
}

// The names of a table's columns title the axes; --labels names them for a file without a header.
TEST(SvgOutput, AxesCarryColumnNamesOrLabels) {
    ScratchDirectory dir;
    writeFile("t.csv", "height,weight\n170.2,65.5\n181.7,80.25\n165.1,59.3\n175.9,70.5\n160.4,55.75\n190.3,95.1\n168.8,61.2\n173.6,77.4\n");
    // A table holds no depth level, hence -a; t.dat below carries 0.4 on its first line together
    // with d = 2 and n = 8.
    ASSERT_EQ(runTool({"-q", "-a", "0.4", "--plot", "t.svg", "t.csv"}).exitCode, 0);
    const std::string named = readFile("t.svg");
    for (const char* w : {">height<", ">weight<"}) EXPECT_NE(named.find(w), std::string::npos) << w;
    writeFile("t.dat", "0.4 2 8\n170.2 65.5\n181.7 80.25\n165.1 59.3\n175.9 70.5\n160.4 55.75\n190.3 95.1\n168.8 61.2\n173.6 77.4\n");
    ASSERT_EQ(runTool({"-q", "--labels", "h,w", "--plot", "u.svg", "t.dat"}).exitCode, 0);
    const std::string labelled = readFile("u.svg");
    for (const char* w : {">h<", ">w<"}) EXPECT_NE(labelled.find(w), std::string::npos) << w;
    // A Latin-1 name is shown by its bytes, so the document stays UTF-8.
    ASSERT_EQ(runTool({"-q", "--labels", "h,w\xe9ight", "--plot", "l.svg", "t.dat"}).exitCode, 0);
    // The doubled backslash makes the expected text four plain characters, a backslash, x, e and
    // 9, in place of the single byte given on the command line.
    EXPECT_NE(readFile("l.svg").find(">w\\xe9ight<"), std::string::npos);
    const ToolOutcome wrong = runTool({"-q", "--labels", "a,b,c", "--plot", "v.svg", "t.dat"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("--labels gives 3 names for the d = 2"), std::string::npos) << wrong.err;
}

// PNG and PDF come from the same drawing as SVG, chosen by the extension in any case.
TEST(SvgOutput, PngAndPdfByTheirExtension) {
    ScratchDirectory dir;
    writeFile("cloud.dat", gaussianCloud(0.3, 2, 40, 62).text);
    const ToolOutcome drawn = runTool({"-q", "--plot", "r.PNG", "cloud.dat"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const std::string png = readFile("r.PNG");
    ASSERT_GT(png.size(), 1000u);
    // The eight bytes of the PNG signature. None of them is zero, so the literal compares in full.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    ASSERT_EQ(runTool({"-q", "--plot", "r.pdf", "cloud.dat"}).exitCode, 0);
    const std::string pdf = readFile("r.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    const ToolOutcome unknown = runTool({"-q", "--plot", "r.gif", "cloud.dat"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find(".svg, .png or .pdf"), std::string::npos) << unknown.err;
}

} // namespace
} // namespace zregion::test
