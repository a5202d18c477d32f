#pragma once

// The C++ interface to zregion: the trimmed regions of a data set at one or
// several depth levels, computed in double precision on standardised data as
// the command-line tool does. Calls may run on many threads at once; they
// share no state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#if defined(ZREGION_BUILDING_API)
#define ZREGION_API __attribute__((visibility("default")))
#else
#define ZREGION_API
#endif

namespace zregion {

// How a depth level's computation ended.
enum class Status {
    Ok,
    TooFewPoints,       // n <= d
    DimensionTooSmall,  // d < 2
    DepthOutOfRange,    // alpha not in (0, 1], or not a number
    SinglePoint,        // n * alpha reaches n: the region is the mean of the data
    ShapeMismatch,      // the coordinates do not make whole points of d coordinates
    NotFinite,          // a coordinate is infinite or not a number
    Flat,               // the points do not span d dimensions
    NoFirstFacet,       // no d points gave a first facet
    Ties,               // the data hold ties, so the region may be wrong; a joggle breaks them
    InternalFailure,    // a computed facet failed its test against the data; the region is withheld
    OutOfMemory,
    Cancelled,          // RegionOptions::cancelled said so before the level was done
    InvalidArgument,    // an option outside the rules below; the message states the rule
    DimensionMismatch,  // the points of a depth or membership query have another dimension than the data
};

// The rules for the arguments, which the Python module and the R package
// apply too, so that every front end takes the same values.
// Seeds go up to 2^53, the largest whole number R's doubles hold with every
// smaller one.
inline constexpr std::uint64_t largestJoggleSeed = std::uint64_t(1) << 53;
inline constexpr unsigned largestThreadCount = 1024;
// The sentences that state the rules.
ZREGION_API const char* joggleRule();
ZREGION_API const char* threadsRule();
// Why alpha gives no region of n points, in the words of a failed level
// ("alpha 1.5: the depth level alpha must lie in (0, 1]"); empty when it
// can give one. n = 0 tests the range alone.
ZREGION_API std::string alphaProblem(double alpha, std::size_t n = 0);

// How far a call has come with one depth level: the facets the walk has
// finished and those it holds queued, whose sum grows until the walk ends.
struct Progress {
    std::size_t level = 0;  // index into alphas
    std::size_t finishedFacets = 0;
    std::size_t queuedFacets = 0;
};

struct RegionOptions {
    // Moves every coordinate by a tiny random amount drawn from this seed,
    // which breaks the ties of rounded or gridded data.
    std::optional<std::uint64_t> joggleSeed;
    // How many threads the call uses in all, shared out between the depth
    // levels and within each; 0 uses every core. The results do not depend on it.
    unsigned threads = 0;
    // Asked every 20 ms or so while the call computes, from the calling
    // thread or from the call's own threads, several at once when several
    // levels run; it must be safe to call so. Once it returns true, every
    // level not yet done ends with status Cancelled: its steps ask at least
    // every 50 ms or so, and what it held is then freed before the call
    // returns, which takes some 100 ms for a few hundred thousand facets.
    std::function<bool()> cancelled;
    // Told how far each level has come, at most every 20 ms or so per level,
    // from the same threads as cancelled.
    std::function<void(const Progress&)> progress;
    // The bytes of resident memory the process may hold while a level is
    // computed; a level that would need more ends with status OutOfMemory
    // and a message that names how many facets it had, instead of
    // exhausting the machine. 0 allows 85% of the memory free (MemAvailable)
    // when the level begins, and 90% of the address space when RLIMIT_AS is set.
    std::size_t memoryLimit = 0;
};

// What the computation found in the data, as numbers; the warnings say the
// same in words.
struct DataFacts {
    // Rows that repeat an earlier row: (first occurrence, later copy), both
    // counted from 0, in the order of the later copy.
    std::vector<std::pair<std::size_t, std::size_t>> duplicates;
    // Exact ties met: facets with more than d data points on their
    // hyperplane, and turns in which two points met the turning hyperplane
    // at once.
    std::size_t crowdedFacets = 0;
    std::size_t tiedTurns = 0;
    // The joggle's largest move of a coordinate, and the same as a fraction
    // of that coordinate's range; 0 without a joggle.
    double largestJoggle = 0;
    double joggleFraction = 0;
};

// The region of one depth level. Everything but alpha, status, message and
// facts is empty unless status is Ok.
struct Region {
    double alpha = 0;
    Status status = Status::Ok;
    // Why there is no region, in the command-line tool's words; empty when Ok.
    std::string message;
    // What the user should know about a region that was computed, such as
    // repeated points or the joggle's largest move.
    std::vector<std::string> warnings;
    // Known once the data passed the tests before the computation.
    DataFacts facts;
    std::size_t d = 0;
    // The distinct vertices, row-major: vertex i is vertices[i*d .. i*d+d).
    std::vector<double> vertices;
    // Each facet as indices of its vertices (counter-clockwise seen from
    // outside when d = 3), with its outward unit normal (row-major, d per
    // facet) and offset: normal . x = offset on the facet, < offset inside.
    std::vector<std::vector<std::size_t>> facets;
    std::vector<double> normals;
    std::vector<double> offsets;
    // Volume and centroid of the solid region; volumeKnown is false when the
    // vertices bound no full-dimensional solid.
    bool volumeKnown = false;
    double volume = 0;
    std::vector<double> barycentre;

    std::size_t vertexCount() const { return d ? vertices.size() / d : 0; }
};

// The regions of n points of d coordinates each (row-major, n*d numbers) at
// every depth level in alphas, in their order. Never throws: every failure
// is a status of its level, and a level that fails leaves the others be.
ZREGION_API std::vector<Region> trimmedRegions(std::span<const double> points, std::size_t d,
                                               std::span<const double> alphas, const RegionOptions& options = {});

// What a depth level's region measures, without its facets: the facets are
// counted and the volume and barycentre summed while the walk finds them, so
// memory holds the walk and the distinct vertices' ids alone. Everything but
// alpha, status, message and facts is empty or 0 unless status is Ok.
struct RegionSummary {
    double alpha = 0;
    Status status = Status::Ok;
    std::string message;
    std::vector<std::string> warnings;
    DataFacts facts;
    std::size_t d = 0;
    // The counts of Region::facets and Region::vertexCount().
    std::size_t facets = 0;
    std::size_t vertices = 0;
    // As Region's, to the last digits that a sum in another order changes.
    bool volumeKnown = false;
    double volume = 0;
    std::vector<double> barycentre;
};

// The summaries of the regions of trimmedRegions' arguments, level by level.
// Never throws; a level that fails leaves the others be.
ZREGION_API std::vector<RegionSummary> regionSummaries(std::span<const double> points, std::size_t d,
                                                       std::span<const double> alphas,
                                                       const RegionOptions& options = {});

struct DepthOptions {
    // Threads that share the points; 0 uses every core. The depths do not depend on it.
    unsigned threads = 0;
    // The number of coordinates of each point, for callers whose points may
    // have another than the data; 0 means d. A difference is DimensionMismatch.
    std::size_t pointDimension = 0;
};

// The depths of a set of points, or why there are none.
struct Depths {
    Status status = Status::Ok;
    // Why there are no depths, in the command-line tool's words; empty when Ok.
    std::string message;
    // One per point, in their order: the largest alpha whose trimmed region
    // holds the point, 0 outside the convex hull of the data, 1 at their mean.
    std::vector<double> depths;
};

// The zonoid depth of m points (row-major, m*d numbers) with respect to n data
// points (n*d numbers), each from an exact linear program on the data
// standardised as for the regions: a point lies in the region at alpha
// exactly when its depth is at least alpha. Never throws.
ZREGION_API Depths zonoidDepth(std::span<const double> points, std::span<const double> data, std::size_t d,
                               const DepthOptions& options = {});

// Whether points lie in a region, one answer per point.
struct Membership {
    Status status = Status::Ok;
    std::string message;
    std::vector<bool> inside;
};

// Whether each point (row-major, region.d coordinates each) satisfies every
// facet inequality normal . x <= offset of the region, within the tolerance
// of the tool's check: 1e-6 in the frame in which each coordinate of the
// region's vertices spans 1. A region whose status is not Ok gives its own
// status and message; pointDimension, when not 0, is the points' number of
// coordinates, and one other than region.d is DimensionMismatch. Never throws.
ZREGION_API Membership contains(const Region& region, std::span<const double> points, std::size_t pointDimension = 0);

// The library's version, "major.minor.patch".
ZREGION_API const char* version();

} // namespace zregion
