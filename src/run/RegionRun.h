#pragma once

#include "data/TrimmedRegion.h"
#include "check/FacetOffsetCheck.h"
#include "check/PolytopeFacet.h"
#include "geometry/Checkpoint.h"
#include "region/RegionCalculator.h"
#include "region/RegionStatus.h"
#include "run/FacetSink.h"
#include "run/MemoryGuard.h"
#include "run/PolytopeMeasure.h"
#include "run/Sample.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zregion {

// Why the points were joggled before the computation that gave the result.
enum class JoggleCause {
    None,
    Asked,           // RunOptions::joggleSeed
    Duplicates,      // a point repeats another
    RepeatedValues,  // two points share a value in one coordinate, as rounded data do
    TieMet,          // the walk met a facet with more than d points on its hyperplane and was restarted
    SearchTieMet,    // the first-facet search met such a hyperplane at the region's depth and was restarted
    NoFirstFacet,    // the first-facet search found none and was restarted
};

// What a front end tells about a result, in the order it tells it; the
// wording layer turns each into a sentence.
enum class WarningKind {
    Duplicates,            // RunResult::duplicates lists them
    CrowdedFacets,         // count: facets with more than d data points on their hyperplane
    TiedRotations,         // count: rotations in which points met the turning hyperplane at once
    NoFirstFacetFromTies,  // the first-facet search failed on repeated values
    Joggled,               // RunResult's joggle fields say why and by how much
    TiesNotVouched,        // a single-precision region built across ties, kept as the library keeps it
    ComputedInDouble,      // the single-precision walk drifted, and the region is the double-precision one
    VerticesPrintedAlike,  // count: distinct vertices whose six-digit text is another's
};

struct RunWarning {
    WarningKind kind = WarningKind::Duplicates;
    std::size_t count = 0;
};

struct RunOptions {
    // Double precision; false runs the float computation of the library.
    bool precise = true;
    // Centre and scale every coordinate before computing; vertices are mapped back.
    bool standardise = true;
    // Moves every coordinate by a small random amount drawn from this seed.
    std::optional<std::uint64_t> joggleSeed;
    // In double precision, data with ties are joggled from seed 1 unless a
    // seed is given: before the walk when duplicates or repeated coordinate
    // values show the ties, otherwise once the walk meets the first one,
    // where it stops; the walk is restarted at most once. False refuses
    // them instead, with status TiesMet.
    bool joggleTies = true;
    ProgressCallback progress;
    // Which points each vertex averages (PolytopeFacet::vertexIds), which
    // only the merging of vertices needs; a run for the dat text alone holds
    // less without them.
    bool vertexIds = true;
    // A one-point facet lists its point as often as the weights give it,
    // which only the dat text and the checks show; without, it holds it once.
    bool onePointRepeats = true;
    // For a raw run: the library's text (RunResult::region) is all the caller
    // uses, so neither the absolute facets nor the facts of the data are made.
    bool libraryTextOnly = false;
    // Told where the walk of a raw run begins and ends, and of its scans.
    PhaseHook phases;
    // Passed on the calling thread between blocks of the walk, the assembly
    // and the facet check; it may throw to end the run (see Checkpoint).
    Checkpoint checkpoint;
    // For a run that is not raw: the facets go to the sink as they are
    // assembled and checked, and RunResult::facets stays empty; the sink
    // must outlive the run.
    FacetSink* sink = nullptr;
    // Sums the volume and barycentre facet by facet (RunResult::measure).
    bool measure = false;
    // The bytes of resident memory the process may hold before the run stops
    // with OutOfMemory; 0 takes a share of the memory free when it begins
    // (see MemoryGuard).
    std::size_t memoryLimit = 0;
};

struct RunResult {
    RegionStatus status = RegionStatus::Ok;
    // The depth level computed: alphaRaw widened to double for single-precision runs.
    double alpha = 1.0;
    std::int32_t d = 0;
    std::int32_t n = 0;
    // The mean of the data (for a raw run the library's float centre).
    std::vector<double> centre;
    // Absolute coordinates, mapped back in double precision; empty unless status is Ok.
    std::vector<PolytopeFacet> facets;
    // The region's facets, and those of them that are one point, whether kept or handed to a sink.
    std::size_t facetCount = 0;
    std::size_t onePointCount = 0;
    // Summed as the facets were assembled, when RunOptions::measure asked for it.
    PolytopeMeasure measure;
    // What "Trimmed_region.dat" holds for this result; for a raw run exactly the library's text.
    TrimmedRegion region;

    // Pairs of point indices (0-based, file order) that are the same point:
    // (first occurrence, later copy), sorted by the later copy.
    std::vector<std::pair<std::int32_t, std::int32_t>> duplicates;
    // The affine dimension the points span (d when they are not flat; 0 when
    // the data failed a test before the rank test).
    std::int32_t spannedDimension = 0;
    JoggleCause joggleCause = JoggleCause::None;
    // For a restarted run: the facets the abandoned walk had admitted before
    // the tie, and the seconds it took.
    std::size_t facetsBeforeTie = 0;
    double abandonedSeconds = 0;
    // The tie of status TiesMet was met by the first-facet search.
    bool tieBeforeFirstFacet = false;
    // The points the walk saw were moved by a joggle.
    bool joggled = false;
    // The largest coordinate move of the joggle, 0 without it.
    double largestJoggle = 0;
    // The same as a fraction of the moved coordinate's range (CheckSettings::pointMove).
    double joggleFraction = 0;
    // Exact ties the computation met: facets with more than d data points on
    // their hyperplane, rotations in which two points met the turning
    // hyperplane at the same ratio, and a failed first-facet search on data
    // whose coordinates repeat values.
    std::size_t crowdedFacets = 0;
    std::size_t ratioTies = 0;
    bool noFirstFacetFromTies = false;
    // Any of the three.
    bool tiesFound = false;
    // The precise mode's test of every facet against the support function of
    // the data it computed from; a failure gives status FacetCheckFailed.
    FacetOffsetReport facetCheck;
    double checkSeconds = 0;
    // The single-precision walk of a raw run admitted a facet that is none,
    // and the region was computed in double precision, as the library does.
    bool recomputedInDouble = false;
    // A raw run's distinct vertices that its six-digit text shows as another's.
    std::size_t verticesPrintedAlike = 0;
    // For status OutOfMemory: how far the walk had come.
    MemoryShortfall memory;
    // Nothing for data that are flat, whose status says all.
    std::vector<RunWarning> warnings;
    double seconds = 0;
};

// The one driver of every front end: the raw or precise walk, the joggle of
// ties, the way out of a drifted walk, and whether a region built across
// ties is refused (status TiesMet, in double precision) or kept with a
// warning (in single precision, as the library keeps it). Every stage runs on the workers, which the
// caller may share with its other stages; the result is the same for any
// number of them.
RunResult computeRegion(const Sample& sample, const RunOptions& options, WorkerPool& workers);

} // namespace zregion
