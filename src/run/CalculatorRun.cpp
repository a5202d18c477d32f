/*
 * Converts rows of doubles to points of the number type, runs one calculator over them and copies
 * its outcome into a CalculatorRun. The facets leave by one of three paths. A double run with a
 * take sink streams them while it walks, a float run with a sink assembles them in blocks after a
 * walk that ended with Ok, and a run without a sink returns them in its own list along with the
 * points.
 */
#include "run/CalculatorRun.h"

#include "run/CrowdedFacets.h"

#include <type_traits>

namespace zregion {

// Each value is converted to T on assignment, and the row's own length, not d, decides how many
// coordinates the point ends up with, so every row must hold d values.
template <class T>
std::vector<BasicPoint<T>> calculatorPoints(const std::vector<std::vector<double>>& points, std::int32_t d) {
    std::vector<BasicPoint<T>> result;
    result.reserve(points.size());
    for (const auto& x : points) {
        BasicPoint<T> p(d);
        p.coords.assign(x.begin(), x.end());
        result.push_back(std::move(p));
    }
    return result;
}

template <class T>
CalculatorRun<T> runCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<BasicPoint<T>> points,
                               const ProgressCallback& progress, bool searchFromDepth, bool auditFacets,
                               WorkerPool* workers, bool stopAtTies, const AssembledFacets<T>& take,
                               const PhaseHook& phases, bool factsAndIds, const Checkpoint& checkpoint) {
    // The fixed tie bound serves both precisions once the data are standardised.
    RegionSettings<T> settings;
    settings.tieBound = defaultTieBound<T>();
    settings.progress = progress;
    settings.phases = phases;
    settings.checkpoint = checkpoint;
    settings.searchFromDepth = searchFromDepth;
    settings.auditFacets = auditFacets;
    // The settings hold only a pointer to the pool, so this fallback is declared before the
    // calculator and outlives it.
    WorkerPool alone(1);
    WorkerPool& pool = workers ? *workers : alone;
    settings.workers = &pool;
    // The walk stops by the same tolerance that the crowding count uses, so the two agree on what
    // lies on a hyperplane.
    if (stopAtTies) settings.tieTolerance = [](const BasicPointSet<T>& points) { return crowdingTolerance(points); };
    RegionCalculator<T> calculator(alpha, d, n, std::move(points), settings);
    CalculatorRun<T> run;
    run.centre = calculator.centre;
    // A walk that stops at ties has tested every facet it admitted (a twin
    // shares its original's hyperplane), so none of its facets is crowded.
    const bool countCrowding = factsAndIds && !stopAtTies;
    // Crowding is counted before finish is called, because finish gets the block by mutable
    // reference and may change or empty it.
    const typename RegionCalculator<T>::BlockHook after = [&](std::vector<BasicFacet<T>>& block, std::size_t first) {
        if (countCrowding) run.crowdedFacets += countCrowdedFacets(calculator.points, block, pool);
        if (take.finish) take.finish(block, first);
    };
    const bool streams = std::is_same_v<T, double> && take.take;
    if (streams && take.start) take.start(calculator);
    // In a streamed run this phase also covers the assembly, which is interleaved with the walk.
    phases.startPhase();
    if (streams)
        calculator.streamFacets(take.prepare, take.take, after);
    else
        calculator.enumerateFacets();
    phases.endPhase();
    run.status = calculator.status;
    run.ratioTies = calculator.ratioTies;
    run.spannedDimension = calculator.spannedDimension;
    run.facetsBeforeTie = calculator.facetsBeforeTie;
    run.tieBeforeFirstFacet = calculator.tieBeforeFirstFacet;
    run.finishedFacets = calculator.finishedFacets();
    if (streams) return run;
    if (take.take) {
        // accept is asked only after an Ok walk and sees the status and tie counts, but
        // crowdedFacets is still 0 here because the blocks are counted during assembly. A refused
        // walk never reaches start.
        if (run.status != RegionStatus::Ok || (take.accept && !take.accept(run))) return run;
        if (take.start) take.start(calculator);
        calculator.assembleInBlocks(take.prepare, take.take, after);
        return run;
    }
    run.facets = calculator.takeAssembledFacets();
    // Copied, not moved, since the crowding count below still reads the calculator's points.
    run.points = calculator.points;
    if (factsAndIds) {
        run.vertexIds.reserve(run.facets.size());
        for (const auto& f : run.facets) run.vertexIds.push_back(calculator.vertexIds(f));
    }
    // After a walk that ended otherwise the count stays 0, though the facets themselves are still
    // returned.
    if (countCrowding && run.status == RegionStatus::Ok)
        run.crowdedFacets = countCrowdedFacets(calculator.points, run.facets, pool);
    return run;
}

template std::vector<BasicPoint<float>> calculatorPoints<float>(const std::vector<std::vector<double>>&,
                                                                std::int32_t);
template std::vector<BasicPoint<double>> calculatorPoints<double>(const std::vector<std::vector<double>>&,
                                                                  std::int32_t);
template CalculatorRun<float> runCalculator<float>(float, std::int32_t, std::int32_t, std::vector<BasicPoint<float>>,
                                                   const ProgressCallback&, bool, bool, WorkerPool*, bool,
                                                   const AssembledFacets<float>&, const PhaseHook&, bool,
                                                   const Checkpoint&);
template CalculatorRun<double> runCalculator<double>(double, std::int32_t, std::int32_t,
                                                     std::vector<BasicPoint<double>>, const ProgressCallback&, bool,
                                                     bool, WorkerPool*, bool, const AssembledFacets<double>&,
                                                     const PhaseHook&, bool, const Checkpoint&);

} // namespace zregion
