/*
 * Turns a polytope into the text of an OFF or OBJ mesh, built whole in memory and returned as a
 * string. Both formats share the comment header, the coordinate text and the test that drops
 * facets too small to be a face. Vertices are all written, in the polytope's order, even one that
 * only a dropped facet uses, so facet indices need no renumbering.
 */
#include "writing/MeshWriter.h"

#include "wording/NumberText.h"

#include <sstream>

namespace zregion::cli {
namespace {

// A facet with fewer than three distinct vertices bounds no area: no mesh face.
bool isMeshFace(const PolytopeFace& f) { return f.vertices.size() >= 3; }

void writeCoordinates(std::ostream& os, const std::vector<double>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) os << (i ? " " : "") << shortestText(v[i]);
}

// A name on a comment line must not end the line or carry control characters.
std::string commentSafe(const std::string& name) {
    std::string safe = name;
    // The cast keeps bytes above 0x7f, as in UTF-8 names, from being negative where char is signed
    // and so blanked.
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return safe;
}

void writeComments(std::ostream& os, double alpha, const std::vector<std::string>& columns) {
    os << "# trimmed region at depth alpha " << shortestText(alpha) << "\n";
    static const char* const axes[] = {"x", "y", "z"};
    os << "# columns:";
    for (std::size_t i = 0; i < columns.size() && i < 3; ++i)
        os << (i ? ", " : " ") << axes[i] << " = " << commentSafe(columns[i]);
    os << "\n";
}

} // namespace

std::string polytopeAsOff(const Polytope& p, double alpha, const std::vector<std::string>& columns) {
    // OFF states its counts ahead of the data, so the faces that will be written are counted
    // first, by the same test.
    std::size_t faces = 0;
    for (const PolytopeFace& f : p.faces) faces += isMeshFace(f) ? 1 : 0;
    std::ostringstream os;
    os << "OFF\n";
    writeComments(os, alpha, columns);
    // The last number is the edge count, which OFF lets a writer leave at 0.
    os << p.vertices.size() << ' ' << faces << " 0\n";
    for (const auto& v : p.vertices) {
        writeCoordinates(os, v);
        os << '\n';
    }
    for (const PolytopeFace& f : p.faces) {
        if (!isMeshFace(f)) continue;
        os << f.vertices.size();
        for (std::size_t v : f.vertices) os << ' ' << v;
        os << '\n';
    }
    return os.str();
}

std::string polytopeAsObj(const Polytope& p, double alpha, const std::vector<std::string>& columns) {
    std::ostringstream os;
    writeComments(os, alpha, columns);
    os << "o region_" << shortestText(alpha) << "\n";
    for (const auto& v : p.vertices) {
        os << "v ";
        writeCoordinates(os, v);
        os << '\n';
    }
    for (const PolytopeFace& f : p.faces) {
        if (!isMeshFace(f)) continue;
        os << 'f';
        // OBJ counts vertices from 1: a facet 0 2 5 becomes "f 1 3 6".
        for (std::size_t v : f.vertices) os << ' ' << v + 1;
        os << '\n';
    }
    return os.str();
}

} // namespace zregion::cli
