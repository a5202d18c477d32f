/*
 * Checks a computed region's facets against the data it came from and collects what disagrees in
 * an OracleReport. checkRegion drives it all: it tests the vertices against the support function
 * in random directions, then each facet against its supporting hyperplane, which yields the list
 * of Plane values that the hull comparison needs. The hull comparison runs only while no earlier
 * check has failed, and the count of distinct hyperplanes must be in the report before it starts.
 * A last check lists hyperplanes through data points by brute force. Gaps are measured relative to
 * spreadOf the data, so one tolerance serves data of any scale.
 */
#include "support/RegionOracle.h"

#include "check/SupportFunction.h"
#include "geometry/WeightTotal.h"

#include "libqhull_r/qhull_ra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

namespace zregion::test {

namespace {

// A hyperplane u.x = offset with unit outward normal u, and the vertices on it.
struct Plane {
    Coords normal;
    // In the data's own units. For computed facets it comes from the data's support function, for
    // hull pieces from qhull.
    double offset = 0;
    // Left empty by matchAllHyperplanes, which compares normals alone.
    CoordsList vertices;
};

// Failures are listed up to this many per kind; the rest are counted.
constexpr std::size_t listedFailures = 4;

// Stops at the end of the shorter vector, so a difference in length goes unnoticed here.
double dotOf(const Coords& a, const Coords& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) s += a[i] * b[i];
    return s;
}

// Returns false for a zero vector or one whose length is not finite, and then leaves unit as it
// was.
bool unitOf(const Coords& v, Coords& unit) {
    const double length = std::sqrt(dotOf(v, v));
    if (!std::isfinite(length) || length == 0) return false;
    unit = v;
    for (double& c : unit) c /= length;
    return true;
}

std::string textOf(const Coords& v) {
    std::ostringstream os;
    os.precision(6);
    os << '(';
    for (std::size_t i = 0; i < v.size(); ++i) os << (i ? ", " : "") << v[i];
    os << ')';
    return os.str();
}

std::string textOf(const std::vector<std::int32_t>& v) {
    std::ostringstream os;
    os << '{';
    for (std::size_t i = 0; i < v.size(); ++i) os << (i ? " " : "") << v[i];
    os << '}';
    return os.str();
}

// Collects the failures of one kind: the first few in full, the rest counted.
class FailureList {
public:
    explicit FailureList(std::string kind) : kind(std::move(kind)) {}
    void add(const std::string& line) {
        // The count rises on every call but only the first four lines are kept: after six failures
        // the heading says 6 and four lines follow.
        if (count++ < listedFailures) lines += "  " + line + "\n";
    }
    void appendTo(OracleReport& report) const {
        // An empty list leaves the report alone, so a failure recorded by an earlier check is not
        // overwritten.
        if (count == 0) return;
        report.ok = false;
        std::ostringstream os;
        os << " " << kind << ": " << count << " failure(s)\n" << lines;
        report.message += os.str();
    }

private:
    std::string kind;
    std::string lines;
    std::size_t count = 0;
};

// Gaussian directions are uniform on the sphere.
CoordsList randomDirections(std::size_t d, int count, std::uint64_t seed) {
    // The same seed gives the same directions on each run, so a failure can be repeated.
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> gauss;
    CoordsList directions;
    while (int(directions.size()) < count) {
        Coords v(d);
        for (double& c : v) c = gauss(rng);
        Coords u;
        // A draw that has no direction is dropped and another is made, so the list ends with
        // exactly count unit vectors.
        if (unitOf(v, u)) directions.push_back(u);
    }
    return directions;
}

// Over a convex region the largest u.v is reached at a vertex, so the maximum over the vertices
// must equal h(u). A missing vertex can make it too small, a vertex outside the region too large.
void checkSupport(OracleReport& report, const CoordsList& data, double alpha, const CoordsList& vertices,
                  double spread, const OracleOptions& options) {
    FailureList failures("support function of the vertices differs from the data's");
    for (const Coords& u : randomDirections(data.front().size(), options.directions, options.seed)) {
        double best = -std::numeric_limits<double>::infinity();
        for (const Coords& v : vertices) best = std::max(best, dotOf(u, v));
        const double h = supportValue(data, alpha, u);
        const double gap = std::fabs(best - h) / spread;
        // std::max would drop a NaN in its second argument without a trace, so any gap that is not
        // finite is recorded as HUGE_VAL.
        report.worstSupportGap = std::max(report.worstSupportGap, std::isfinite(gap) ? gap : HUGE_VAL);
        // The negated comparison also catches NaN, for which gap > tolerance would be false.
        if (!(gap <= options.tolerance)) {
            std::ostringstream os;
            os << "u = " << textOf(u) << ": max u.v = " << best << ", h(u) = " << h << ", gap/spread = " << gap;
            failures.add(os.str());
        }
    }
    failures.appendTo(report);
}

// A facet whose vertices all lie within the tolerance of one point is no
// facet of the polytope, flagged or not (a weight total a rounding away from
// a whole number makes such facets).
bool collapsed(const JudgedFacet& f, double spread, double tolerance) {
    // Each vertex is compared with the first one, coordinate by coordinate: with spread 10 and
    // tolerance 1e-6 none may differ by more than 1e-5. A facet without vertices counts as
    // collapsed, and front() is then not reached.
    for (const Coords& v : f.vertices)
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i] - f.vertices.front()[i]) > tolerance * spread) return false;
    return true;
}

// Every facet's vertices lie on the hyperplane that supports the region with
// outward normal minus the facet's normal. Returns the hyperplanes of the
// facets that are not single points.
std::vector<Plane> checkFacetPlanes(OracleReport& report, const CoordsList& data, double alpha,
                                    const std::vector<JudgedFacet>& facets, double spread,
                                    const OracleOptions& options) {
    FailureList failures("facet vertices off the supporting hyperplane of the facet's normal");
    std::vector<Plane> planes;
    for (std::size_t i = 0; i < facets.size(); ++i) {
        const JudgedFacet& f = facets[i];
        // The vertices minimise the projection on the stored normal. Turning its sign makes them
        // maximise it, which is the sense in which the support function is defined.
        Coords outward = f.normal;
        for (double& c : outward) c = -c;
        Plane plane;
        std::ostringstream os;
        os << "facet " << i << " defset " << textOf(f.defset) << (f.mirrored ? " (twin)" : "");
        // Facets rejected here or for their normal do not reach the returned list, so positions in
        // planes need not match positions in facets.
        if (f.vertices.empty()) {
            failures.add(os.str() + ": no vertices");
            continue;
        }
        if (!unitOf(outward, plane.normal)) {
            failures.add(os.str() + ": normal " + textOf(f.normal) + " is not a direction");
            continue;
        }
        // The offset is taken from the data, not from the facet's vertices, so a whole facet
        // shifted along its normal shows up as a gap.
        plane.offset = supportValue(data, alpha, plane.normal);
        double worst = 0;
        for (const Coords& v : f.vertices) worst = std::max(worst, std::fabs(dotOf(plane.normal, v) - plane.offset) / spread);
        report.worstFacetGap = std::max(report.worstFacetGap, worst);
        if (!(worst <= options.tolerance)) {
            os << ": outward normal " << textOf(plane.normal) << ", h = " << plane.offset << ", vertex gap/spread "
               << worst;
            failures.add(os.str());
        }
        plane.vertices = f.vertices;
        // Single points and collapsed facets have been judged above but span no face of the hull,
        // so they are kept out of the list that is matched with it. A facet that failed the gap
        // test still goes in.
        if (!f.onePoint && !collapsed(f, spread, options.tolerance)) planes.push_back(plane);
    }
    failures.appendTo(report);
    return planes;
}

// The window bounds each coordinate's difference, not the angle between the normals.
bool nearNormals(const Plane& a, const Plane& b, double window) {
    for (std::size_t i = 0; i < a.normal.size(); ++i)
        if (std::fabs(a.normal[i] - b.normal[i]) > window) return false;
    return true;
}

// The plane's normal has unit length, so this is a true distance in the data's units.
double largestGap(const CoordsList& vertices, const Plane& plane) {
    double gap = 0;
    for (const Coords& v : vertices) gap = std::max(gap, std::fabs(dotOf(plane.normal, v) - plane.offset));
    return gap;
}

bool liesOn(const CoordsList& vertices, const Plane& plane, double limit) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [&](const Coords& v) { return std::fabs(dotOf(plane.normal, v) - plane.offset) <= limit; });
}

// Order and repeats do not matter, but both directions are needed: every vertex of {A, B} is found
// in {A, B, C}, yet C has no partner the other way.
bool sameVertices(const CoordsList& a, const CoordsList& b, double limit) {
    auto near = [&](const Coords& v, const Coords& w) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i] - w[i]) > limit) return false;
        return true;
    };
    auto covered = [&](const CoordsList& from, const CoordsList& by) {
        return std::all_of(from.begin(), from.end(), [&](const Coords& v) {
            return std::any_of(by.begin(), by.end(), [&](const Coords& w) { return near(v, w); });
        });
    };
    return covered(a, b) && covered(b, a);
}

// Faces sorted by the first coordinate of their normal, so that the faces
// with nearly the same normal are found without comparing all pairs.
class FaceIndex {
public:
    FaceIndex(std::vector<Plane> faces, double window) : faces(std::move(faces)), window(window) {
        // The parameter of the same name has been moved from, so this-> is needed to sort the
        // member. Both searches below rely on this order.
        std::sort(this->faces.begin(), this->faces.end(),
                  [](const Plane& a, const Plane& b) { return a.normal[0] < b.normal[0]; });
    }
    // The face near p in normal on whose hyperplane p's vertices lie closest, within limit.
    const Plane* closest(const Plane& p, double limit) const {
        // Stays null when no face qualifies. Otherwise the result points into this index and is
        // valid only as long as the index lives.
        const Plane* best = nullptr;
        double bestGap = limit;
        // Normals within the window also have first coordinates within it: for p.normal[0] = 0.5
        // and a window of 0.01, only faces from 0.49 to 0.51 are visited.
        auto it = std::lower_bound(faces.begin(), faces.end(), p.normal[0] - window,
                                   [](const Plane& q, double x) { return q.normal[0] < x; });
        for (; it != faces.end() && it->normal[0] <= p.normal[0] + window; ++it) {
            if (!nearNormals(*it, p, window)) continue;
            const double gap = largestGap(p.vertices, *it);
            // Starting from limit with <= accepts a face exactly at the limit, and of two equal
            // gaps the later face wins.
            if (gap <= bestGap) {
                best = &*it;
                bestGap = gap;
            }
        }
        return best;
    }
    // The position of the face nearest to p in normal that is not taken yet; all().size() when none is near.
    std::size_t nearestFree(const Plane& p, const std::vector<bool>& taken) const {
        std::size_t best = faces.size();
        double bestGap = window;
        auto it = std::lower_bound(faces.begin(), faces.end(), p.normal[0] - window,
                                   [](const Plane& q, double x) { return q.normal[0] < x; });
        for (; it != faces.end() && it->normal[0] <= p.normal[0] + window; ++it) {
            // Positions refer to the sorted order, so the caller's taken must be laid out like
            // all(), not like the vector given to the constructor.
            const std::size_t j = std::size_t(it - faces.begin());
            double gap = 0;
            // The largest difference over the coordinates, compared with a best value that starts
            // at the window, does the work of nearNormals as well.
            for (std::size_t i = 0; i < p.normal.size(); ++i) gap = std::max(gap, std::fabs(it->normal[i] - p.normal[i]));
            if (!taken[j] && gap <= bestGap) {
                best = j;
                bestGap = gap;
            }
        }
        return best;
    }
    const std::vector<Plane>& all() const { return faces; }

private:
    std::vector<Plane> faces;
    double window;
};

// Two faces are one when each one's vertices lie on the other's hyperplane.
std::vector<Plane> distinctFaces(const std::vector<Plane>& faces, double limit, double window) {
    const FaceIndex sorted(faces, window);
    std::vector<Plane> kept;
    for (const Plane& p : sorted.all()) {
        bool known = false;
        // Faces arrive in ascending order of normal[0], so kept is sorted too. Walking it
        // backwards meets the nearest candidates first and can stop at the first one outside the
        // window.
        for (auto it = kept.rbegin(); it != kept.rend() && it->normal[0] >= p.normal[0] - window && !known; ++it)
            known = nearNormals(*it, p, window) && liesOn(p.vertices, *it, limit) && liesOn(it->vertices, p, limit);
        if (!known) kept.push_back(p);
    }
    return kept;
}

// Facets with the vertices of another facet; in data in general position
// every facet has a hyperplane of its own.
std::size_t repeatedFaces(const std::vector<Plane>& faces, double limit, double window) {
    const FaceIndex sorted(faces, window);
    std::size_t repeats = 0;
    for (std::size_t i = 0; i < sorted.all().size(); ++i) {
        const Plane& p = sorted.all()[i];
        for (std::size_t j = i + 1; j < sorted.all().size() && sorted.all()[j].normal[0] <= p.normal[0] + window; ++j)
            if (nearNormals(p, sorted.all()[j], window) && sameVertices(p.vertices, sorted.all()[j].vertices, limit)) {
                // A face counts once if any later face repeats it. Three equal facets thus give 2
                // repeats, and taking these off the total leaves the one distinct face.
                ++repeats;
                break;
            }
    }
    return repeats;
}

// Repeated vertices are kept once; nearly equal ones may stay, the hull copes.
CoordsList distinctVertices(const std::vector<JudgedFacet>& facets, const std::vector<bool>& wanted, double grid) {
    std::map<std::vector<long long>, Coords> cells;
    for (std::size_t i = 0; i < facets.size(); ++i) {
        const JudgedFacet& f = facets[i];
        if (!wanted[i]) continue;
        for (const Coords& v : f.vertices) {
            std::vector<long long> key;
            // Each coordinate becomes the number of its grid cell. Two nearly equal values on
            // either side of a cell border get different keys, so both vertices stay.
            for (double c : v) key.push_back(std::llround(c / grid));
            // emplace does nothing when the cell is occupied: the first vertex found stands for
            // it, with its own coordinates rather than rounded ones.
            cells.emplace(std::move(key), v);
        }
    }
    CoordsList vertices;
    for (auto& [key, v] : cells) vertices.push_back(v);
    return vertices;
}

// The facets of the convex hull, with coplanar pieces merged by qhull within
// mergeRadius; an empty result and a message when qhull fails.
std::vector<Plane> hullPlanes(const CoordsList& vertices, double mergeRadius, std::string& error) {
    const int d = int(vertices.front().size());
    // The hull is computed in a frame centred on the vertices and scaled to
    // unit size, where qhull's roundoff is smallest.
    Coords mean(std::size_t(d), 0.0);
    for (const Coords& v : vertices)
        for (int i = 0; i < d; ++i) mean[i] += v[i] / double(vertices.size());
    // The largest distance from the mean in any coordinate, which puts the scaled coordinates
    // between -1 and 1. It is a divisor below, so the vertices must not all coincide.
    double size = 0;
    for (const Coords& v : vertices)
        for (int i = 0; i < d; ++i) size = std::max(size, std::fabs(v[i] - mean[i]));
    // The points lie one after another, d numbers each. qhull is told not to free this array
    // (False below), and its vertices point into it, so it must outlive the reading of the facets.
    std::vector<coordT> flat;
    for (const Coords& v : vertices)
        for (int i = 0; i < d; ++i) flat.push_back((v[i] - mean[i]) / size);
    char* errText = nullptr;
    std::size_t errLength = 0;
    // qhull's messages are gathered in memory. The buffer is complete only once the stream is
    // closed, and it must be released with free.
    FILE* errFile = open_memstream(&errText, &errLength);
    qhT qhStorage;
    qhT* qh = &qhStorage;
    // Must come before qh_new_qhull, which expects a cleared state.
    qh_zero(qh, errFile);
    std::ostringstream cmd;
    cmd << "qhull C-" << mergeRadius;
    // qhull takes the command as a non-const char*, so it needs a named string of its own.
    std::string command = cmd.str();
    const int exitCode = qh_new_qhull(qh, d, int(vertices.size()), flat.data(), False, command.data(), nullptr, errFile);
    std::vector<Plane> planes;
    if (exitCode == 0) {
        // The macros below use qh, facet, vertex and vertexp by name. In the scaled frame a facet
        // is normal.y + offset = 0 with y = (x - mean) / size, so in data units its offset is
        // normal.mean - offset * size: for offset -1, size 2 and normal.mean 3 that is 5.
        facetT* facet;
        FORALLfacets {
            Plane p;
            p.normal.assign(facet->normal, facet->normal + d);
            p.offset = -facet->offset * size + std::inner_product(p.normal.begin(), p.normal.end(), mean.begin(), 0.0);
            vertexT* vertex;
            vertexT** vertexp;
            FOREACHvertex_(facet->vertices) {
                Coords v(vertex->point, vertex->point + d);
                for (int i = 0; i < d; ++i) v[i] = v[i] * size + mean[i];
                p.vertices.push_back(std::move(v));
            }
            planes.push_back(std::move(p));
        }
    }
    // Runs after failure too. The long blocks go first, then qh_memfreeshort releases the short
    // ones; the facets above are copied out before this.
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    // Closing comes after qhull's last use of the stream and before errText is read.
    std::fclose(errFile);
    if (exitCode != 0) error = "qhull failed (" + std::to_string(exitCode) + "): " + std::string(errText, errLength);
    std::free(errText);
    return planes;
}

// Every piece of the hull must lie on a computed facet's hyperplane, and
// every computed facet must carry a piece of the hull.
void matchHull(OracleReport& report, std::size_t d, const CoordsList& vertices, const std::vector<Plane>& output,
               double spread, const OracleOptions& options) {
    // A body of full dimension needs at least d + 1 vertices, three in the plane; with fewer,
    // qhull has no hull to build.
    if (vertices.size() < d + 1) {
        report.ok = false;
        report.message += " hull: only " + std::to_string(vertices.size()) + " distinct vertices\n";
        return;
    }
    std::string error;
    const std::vector<Plane> pieces = hullPlanes(vertices, options.hullMergeRadius, error);
    if (!error.empty()) {
        report.ok = false;
        report.message += " hull: " + error.substr(0, 400) + "\n";
        return;
    }
    const double limit = options.tolerance * spread;
    const FaceIndex computed(output, options.normalWindow);
    std::vector<const Plane*> carried;
    std::vector<Plane> strays;
    for (const Plane& piece : pieces) {
        // Several pieces may find the same computed facet when qhull leaves a face in parts, which
        // is why the list is reduced to distinct entries below.
        const Plane* home = computed.closest(piece, limit);
        if (home)
            carried.push_back(home);
        else
            strays.push_back(piece);
    }
    // Sorted by address, for std::unique here and for the binary search further down. Both work
    // because the pointers refer to the faces held by computed.
    std::sort(carried.begin(), carried.end());
    carried.erase(std::unique(carried.begin(), carried.end()), carried.end());
    // The pieces of one missing face would otherwise be counted and reported several times.
    const std::vector<Plane> missingFaces = distinctFaces(strays, limit, options.normalWindow);
    report.hullFacetCount = carried.size() + missingFaces.size();

    FailureList missing("hull facets of the vertices without a computed facet on their hyperplane");
    for (const Plane& h : missingFaces)
        missing.add("normal " + textOf(h.normal) + ", offset " + std::to_string(h.offset));
    FailureList extra("computed facets that carry no facet of the hull of the vertices");
    for (const Plane& p : computed.all())
        if (!std::binary_search(carried.begin(), carried.end(), &p))
            extra.add("normal " + textOf(p.normal) + ", offset " + std::to_string(p.offset));
    missing.appendTo(report);
    extra.appendTo(report);
    // hyperplaneCount was set by checkRegion beforehand. One missing and one extra facet leave the
    // totals equal, so this test adds to the two lists above and cannot replace them.
    if (report.hullFacetCount != report.hyperplaneCount) {
        report.ok = false;
        report.message += " hull has " + std::to_string(report.hullFacetCount) + " facets, the computation " +
                          std::to_string(report.hyperplaneCount) + " distinct facet hyperplanes\n";
    }
}

// A unit vector orthogonal to the d - 1 rows: the basis vector that keeps
// most of its length after the rows are projected out.
Coords normalTo(CoordsList rows, std::size_t d) {
    CoordsList basis;
    for (Coords& r : rows) {
        for (const Coords& b : basis) {
            // The product is taken with the row as already reduced, which loses less to roundoff
            // than using the original row.
            const double s = dotOf(r, b);
            for (std::size_t i = 0; i < d; ++i) r[i] -= s * b[i];
        }
        Coords u;
        // A row that reduces to exactly zero depends on the earlier ones and adds nothing to the
        // basis.
        if (unitOf(r, u)) basis.push_back(u);
    }
    Coords best;
    double bestLength = 0;
    // Trying every axis avoids one that lies almost in the rows' span, where little but roundoff
    // would remain. For the row (3, 4) the axes keep lengths 0.8 and 0.6, so the first is chosen
    // and gives (0.8, -0.6). The sign has no meaning; the caller tries both sides.
    for (std::size_t e = 0; e < d; ++e) {
        Coords v(d, 0.0);
        v[e] = 1;
        for (const Coords& b : basis) {
            const double s = dotOf(v, b);
            for (std::size_t i = 0; i < d; ++i) v[i] -= s * b[i];
        }
        const double length = std::sqrt(dotOf(v, v));
        if (length > bestLength) {
            bestLength = length;
            best = v;
        }
    }
    for (double& c : best) c /= bestLength;
    return best;
}

// The facets of the region of data in general position: every hyperplane
// through d data points, on each side whose count c of points below it
// (beneath the outward normal's opposite) satisfies c <= k <= c + d - 1.
// Outward unit normals; empty when there are more than limit combinations.
CoordsList facetsFromAllHyperplanes(const CoordsList& data, double alpha, const OracleOptions& options) {
    const std::size_t n = data.size(), d = data.front().size(), limit = options.hyperplaneLimit;
    // The caller's count takes precedence; otherwise it is the whole part of the weight total.
    const long k = options.fullWeightCount.value_or(long(std::trunc(weightTotalOf(std::int64_t(n), alpha))));
    // The binomial coefficient is built in double so that large n cannot overflow an integer: n =
    // 40 and d = 3 give 9880.
    double combinations = 1;
    for (std::size_t i = 0; i < d; ++i) combinations = combinations * double(n - i) / double(i + 1);
    CoordsList normals;
    if (combinations > double(limit) || n < d + 1) return normals;
    std::vector<std::size_t> comb(d);
    for (std::size_t i = 0; i < d; ++i) comb[i] = i;
    for (;;) {
        CoordsList rows;
        for (std::size_t m = 1; m < d; ++m) {
            Coords r(d);
            for (std::size_t i = 0; i < d; ++i) r[i] = data[comb[m]][i] - data[comb[0]][i];
            rows.push_back(r);
        }
        const Coords u = normalTo(rows, d);
        const double level = dotOf(u, data[comb[0]]);
        // The d points that define the hyperplane are left out by index, since roundoff could put
        // them on either side of level.
        long below = 0;
        for (std::size_t p = 0; p < n; ++p)
            if (std::find(comb.begin(), comb.end(), p) == comb.end() && dotOf(u, data[p]) < level) ++below;
        for (int side = 0; side < 2; ++side) {
            // c counts the points on the outward side. With n = 10, d = 3 and 4 points below, the
            // sides have 4 and 3; for k = 5 both qualify, as 4 <= 5 <= 6 and 3 <= 5 <= 5, and the
            // hyperplane is listed with both normals.
            const long c = side == 0 ? below : long(n) - below - long(d);
            if (c <= k && k <= c + long(d) - 1) {
                Coords outward = u;
                if (side == 0)
                    for (double& x : outward) x = -x;
                normals.push_back(outward);
            }
        }
        // Steps to the next combination in lexicographic order: skip the trailing indices already
        // at their highest value, raise the one before and restart the rest after it. With n = 5
        // and d = 3, {0, 3, 4} becomes {1, 2, 3}.
        std::size_t i = d;
        while (i > 0 && comb[i - 1] == n - d + i - 1) --i;
        if (i == 0) break;
        ++comb[i - 1];
        for (std::size_t j = i; j < d; ++j) comb[j] = comb[j - 1] + 1;
    }
    return normals;
}

// One to one: every computed facet on a hyperplane of the region's facet
// list, and every such hyperplane carrying a computed facet.
void matchAllHyperplanes(OracleReport& report, const CoordsList& data, double alpha,
                         const std::vector<JudgedFacet>& facets, const OracleOptions& options) {
    const CoordsList expected = facetsFromAllHyperplanes(data, alpha, options);
    // Nothing was listed, for instance because there are too many combinations. The check is then
    // skipped without a failure and expectedFacetCount stays 0.
    if (expected.empty()) return;
    report.expectedFacetCount = expected.size();
    std::vector<Plane> candidates;
    for (const Coords& u : expected) candidates.push_back(Plane{u, 0.0, {}});
    const FaceIndex index(candidates, options.hyperplaneWindow);
    std::vector<bool> taken(index.all().size(), false);
    FailureList stray("computed facets on no hyperplane through d data points with the region's split");
    // Single points and collapsed facets take part here, unlike in the hull comparison, because
    // each of them also has a hyperplane of its own in the list.
    for (std::size_t i = 0; i < facets.size(); ++i) {
        Coords outward = facets[i].normal;
        for (double& c : outward) c = -c;
        Plane p;
        // checkFacetPlanes has already reported such a facet.
        if (!unitOf(outward, p.normal)) continue;
        // A hyperplane is given out once, so a second facet with the same normal ends up as a
        // stray instead of hiding behind the first.
        const std::size_t j = index.nearestFree(p, taken);
        if (j < taken.size())
            taken[j] = true;
        else
            stray.add("facet " + std::to_string(i) + " defset " + textOf(facets[i].defset) + " normal " +
                      textOf(p.normal));
    }
    FailureList missing("hyperplanes through d data points with the region's split that no facet has");
    for (std::size_t j = 0; j < taken.size(); ++j)
        if (!taken[j]) missing.add("outward normal " + textOf(index.all()[j].normal));
    stray.appendTo(report);
    missing.appendTo(report);
}

} // namespace

double spreadOf(const CoordsList& data) {
    // Zero for no points, and also when all points coincide; checkRegion refuses to judge in both
    // cases.
    if (data.empty()) return 0;
    Coords mean(data.front().size(), 0.0);
    for (const Coords& x : data)
        for (std::size_t i = 0; i < mean.size(); ++i) mean[i] += x[i] / double(data.size());
    double spread = 0;
    for (const Coords& x : data) {
        double s = 0;
        for (std::size_t i = 0; i < mean.size(); ++i) s += (x[i] - mean[i]) * (x[i] - mean[i]);
        spread = std::max(spread, std::sqrt(s));
    }
    return spread;
}

// Widens the coordinates to double. Only the vertices are shifted by the centre, since a normal is
// a direction and does not change with the origin.
template <class T>
std::vector<JudgedFacet> absoluteFacets(const std::list<BasicFacet<T>>& facets, const Coords& centre) {
    std::vector<JudgedFacet> judged;
    for (const BasicFacet<T>& f : facets) {
        JudgedFacet j;
        j.normal.assign(f.normal.coords.begin(), f.normal.coords.end());
        j.defset = f.defset;
        j.mirrored = f.mirrored;
        j.onePoint = f.onePoint;
        for (const auto& v : f.vertices) {
            Coords c(v.coords.begin(), v.coords.end());
            // A centre with fewer coordinates leaves the remaining ones unshifted.
            for (std::size_t i = 0; i < c.size() && i < centre.size(); ++i) c[i] += centre[i];
            j.vertices.push_back(std::move(c));
        }
        judged.push_back(std::move(j));
    }
    return judged;
}

// The template's body is in this source file, so other sources can link only to the types
// instantiated here; a further coordinate type needs its own line.
template std::vector<JudgedFacet> absoluteFacets(const std::list<BasicFacet<float>>&, const Coords&);
template std::vector<JudgedFacet> absoluteFacets(const std::list<BasicFacet<double>>&, const Coords&);

OracleReport checkRegion(const std::string& name, const CoordsList& data, double alpha,
                         const std::vector<JudgedFacet>& facets, const OracleOptions& options) {
    OracleReport report;
    report.facetCount = facets.size();
    for (const JudgedFacet& f : facets) {
        report.onePointCount += f.onePoint ? 1 : 0;
        report.vertexCount += f.vertices.size();
    }
    const double spread = spreadOf(data);
    // Written as a negation so that a NaN spread is refused too. The checks below divide by the
    // spread.
    if (data.empty() || !(spread > 0) || report.vertexCount == 0) {
        report.ok = false;
        report.message = "case " + name + ": nothing to judge (" + std::to_string(data.size()) + " points, " +
                         std::to_string(report.vertexCount) + " vertices)\n";
        return report;
    }
    // A tenth of the tolerance, so that merging vertices in one cell cannot by itself cause a
    // failure: spread 10 and tolerance 1e-6 give cells of 1e-6 against a limit of 1e-5.
    const double grid = spread * options.tolerance * 0.1;
    checkSupport(report, data, alpha, distinctVertices(facets, std::vector<bool>(facets.size(), true), grid), spread,
                 options);
    // Leaves out the hull and hyperplane checks as well, whatever their own options say.
    if (!options.checkFacets) {
        report.message = "case " + name + ": " + std::to_string(report.facetCount) + " facets, support gap " +
                         std::to_string(report.worstSupportGap) + " of the spread\n" + report.message;
        return report;
    }
    const std::vector<Plane> planes = checkFacetPlanes(report, data, alpha, facets, spread, options);
    const std::size_t repeats = repeatedFaces(planes, options.tolerance * spread, options.normalWindow);
    // Set before matchHull, which compares its own count with it.
    report.hyperplaneCount = planes.size() - repeats;
    if (repeats != 0) {
        report.ok = false;
        report.message += " " + std::to_string(repeats) + " facet(s) repeat the vertices of another facet\n";
    }
    std::vector<bool> proper(facets.size());
    for (std::size_t i = 0; i < facets.size(); ++i) {
        // The same test by which checkFacetPlanes chose planes, so the hull is built from the
        // vertices of just those facets it is matched with.
        proper[i] = !facets[i].onePoint && !collapsed(facets[i], spread, options.tolerance);
        report.collapsedCount += !facets[i].onePoint && !proper[i] ? 1 : 0;
    }
    // Any failure so far skips the hull, whose facet count then stays 0 in the summary; the check
    // against all hyperplanes still runs.
    if (options.checkHull && report.ok)
        matchHull(report, data.front().size(), distinctVertices(facets, proper, grid), planes, spread, options);
    if (options.hyperplaneLimit > 0) matchAllHyperplanes(report, data, alpha, facets, options);
    std::ostringstream head;
    head << "case " << name << ": " << report.facetCount << " facets (" << report.onePointCount << " single points, "
         << report.collapsedCount << " collapsed), "
         << report.hyperplaneCount << " distinct hyperplanes, hull " << report.hullFacetCount << " facets, "
         << report.expectedFacetCount << " from all d-point hyperplanes, worst gaps "
         << report.worstSupportGap << " / " << report.worstFacetGap << " of the spread\n";
    // The summary is put in front at the end, when all counts are known, with the failures
    // following it.
    report.message = head.str() + report.message;
    return report;
}

std::vector<JudgedFacet> judgedFacets(const std::vector<PolytopeFacet>& facets) {
    std::vector<JudgedFacet> judged;
    judged.reserve(facets.size());
    for (const PolytopeFacet& f : facets) {
        JudgedFacet j;
        // The oracle's normal is the calculator's: its vertices minimise the projection.
        for (double c : f.normal()) j.normal.push_back(-c);
        // The spans are copied into vectors, so the result does not depend on the storage behind
        // the facets. defset and mirrored keep their defaults, and failure messages show an empty
        // set.
        for (std::span<const double> v : f.vertices) j.vertices.emplace_back(v.begin(), v.end());
        j.onePoint = f.onePoint;
        judged.push_back(std::move(j));
    }
    return judged;
}

} // namespace zregion::test
