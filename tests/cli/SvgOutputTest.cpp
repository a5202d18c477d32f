/*
 * Draws regions with the tool's --svg option and checks the picture as XML and by its content.
 * XmlChecker reads the text once from left to right: problem() hands each tag, comment or
 * character to a helper that moves pos_ forward, while open_ holds the elements not yet closed.
 * The same pass collects the root's name and the number of elements per tag, so problem() must run
 * before rootName() and count() are asked. One test tries the checker itself on broken and sound
 * XML, and the other applies it to pictures in two, three and four dimensions.
 */
#include "ToolHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

namespace zregion::test {
namespace {

// A small XML well-formedness check: one root element, balanced and
// properly nested tags, quoted and unique attributes, known entities.
class XmlChecker {
public:
    explicit XmlChecker(const std::string& text) : s_(text) {}

    // Empty when the text is well-formed XML, else what is wrong and where.
    std::string problem() {
        // Call this once per checker: it reads on from pos_ and leaves it at the end, so a second
        // call would find no root and report a problem.
        skipProlog();
        std::size_t roots = 0;
        while (pos_ < s_.size() && problem_.empty()) {
            if (s_[pos_] == '<') {
                // With nothing open, a start tag begins a new root. A self-closed element never
                // enters open_, so <svg/><svg/> counts two roots and is refused after the loop.
                if (open_.empty() && !startsWith("</") && !startsWith("<!--")) ++roots;
                markup();
            } else {
                // White space may stand around the root, such as the line break after the
                // declaration. The cast is needed because isspace is undefined for negative
                // values, which bytes of UTF-8 text can have as plain char.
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
        // The first problem is kept, with its offset taken before pos_ moves. Jumping to the end
        // of the text then stops the scanning loops, so callers may go on for a few steps without
        // hiding the cause.
        if (problem_.empty()) problem_ = why + " at offset " + std::to_string(pos_);
        pos_ = s_.size();
    }

    void skipProlog() {
        if (startsWith("<?xml")) {
            const std::size_t end = s_.find("?>", pos_);
            if (end == std::string::npos) return fail("unterminated declaration");
            pos_ = end + 2;
        }
    }

    std::string name() {
        const std::size_t start = pos_;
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
        static const std::set<std::string> known{"amp", "lt", "gt", "quot", "apos"};
        // Something must follow the #: &#60; gives e = "#60" and is accepted, while &#; is
        // unknown.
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
            // Only the innermost open element may be closed, which is what enforces nesting: in
            // <svg><g></svg> the last entry is g, not svg.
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
        // Text that ends inside a tag also stops here, because name() then finds no character and
        // records a problem.
        while (problem_.empty()) {
            skipSpace();
            // A self-closed element is complete, so unlike the case below it is not pushed and
            // needs no end tag.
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

    // Only a reference is held, so the string must outlive the checker. A checker made from a
    // literal refers to a temporary string and has to be used within the same expression, as the
    // checker's own test does.
    const std::string& s_;
    std::size_t pos_ = 0;
    std::vector<std::string> open_;
    std::string root_;
    std::map<std::string, std::size_t> counts_;
    std::string problem_;
};

TEST(SvgOutput, CheckerRejectsBrokenXml) {
    // In order, these fail on nesting, an unquoted value, a second root, an entity XML does not
    // predefine, a repeated attribute, and a bare < that is followed by no name.
    const char* broken[] = {"<svg><g></svg>", "<svg a=1/>", "<svg/><svg/>", "<svg>&nbsp;</svg>", "<svg a='1' a='2'/>",
                            "<svg>x < y</svg>"};
    for (const char* text : broken) EXPECT_FALSE(XmlChecker(text).problem().empty()) << text;
    EXPECT_EQ(XmlChecker("<?xml version=\"1.0\"?>\n<svg a=\"&lt;\"><g/>t &amp; u</svg>\n").problem(), "");
}

struct Case {
    const char* name;
    int d, n;
    std::size_t panels;  // the pictures of pairs of coordinates with data and shadows
};

const Case cases[] = {
    {"plane", 2, 30, 1},
    {"space", 3, 25, 1},
    {"four dimensions", 4, 18, 12},
};

TEST(SvgOutput, PicturesAreWellFormedAndHoldDataRegionsAndLegend) {
    for (const Case& c : cases) {
        ScratchDirectory dir;
        writeFile("cloud.dat", gaussianCloud(0.5, c.d, c.n, 50 + std::uint64_t(c.d)).text);
        const ToolOutcome r = runToolInProcess({"-q", "-a", "0.2,0.5", "--svg", "picture.svg", "cloud.dat"});
        // The remaining checks read the picture, so a failed run ends the test here.
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        const std::string svg = readFile("picture.svg");
        XmlChecker xml(svg);
        EXPECT_EQ(xml.problem(), "") << c.name;
        EXPECT_EQ(xml.rootName(), "svg") << c.name;
        EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << c.name;
        // One dot per point in each panel, and one in the legend.
        EXPECT_EQ(xml.count("circle"), c.panels * std::size_t(c.n) + 1) << c.name;
        // Outside three dimensions a panel holds two polygons, as many as the levels given with
        // -a: 2 in the plane and 24 in the 12 panels of four dimensions. In space only a lower
        // bound is asked for.
        if (c.d != 3) {
            EXPECT_EQ(xml.count("polygon"), 2 * c.panels) << c.name;
        } else {
            EXPECT_GT(xml.count("polygon"), 20u) << c.name;
        }
        for (const char* label : {"α = 0.2", "α = 0.5", ">data<"}) EXPECT_NE(svg.find(label), std::string::npos) << c.name;
        EXPECT_EQ(svg.find("href"), std::string::npos) << c.name << ": not self-contained";
    }
}

} // namespace
} // namespace zregion::test
