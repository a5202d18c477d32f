#pragma once

#include "region/RegionCalculator.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace zregion {

// What one pass of the calculator leaves: its status, facets and centre,
// and the ties it met.
template <class T>
struct CalculatorRun {
    RegionStatus status = RegionStatus::Ok;
    std::list<BasicFacet<T>> facets;
    // Which points each facet's vertices average, facet by facet.
    std::vector<std::vector<VertexId>> vertexIds;
    BasicPoint<T> centre;
    // The centred points in the walk's order, which the facets' defining sets
    // name; kept only when the run keeps its facets.
    BasicPointSet<T> points;
    std::size_t ratioTies = 0;
    // Facets whose hyperplane holds more points than their d.
    std::size_t crowdedFacets = 0;
    // Facets admitted before the walk stopped at a tie (status TiesMet).
    std::size_t facetsBeforeTie = 0;
    bool tieBeforeFirstFacet = false;
    // What the calculator's rank test found (0 when an earlier test failed).
    std::int32_t spannedDimension = 0;
    // The facets the walk finished, whether or not they were assembled.
    std::size_t finishedFacets = 0;
};

// Takes the assembled facets one by one on the calculator's threads, each at
// its place in the walk's order; start is told first of the calculator whose
// centre they refer to. The run then keeps no facets of its own. A double
// run assembles each batch of facets as its walk finishes it, so the blocks
// come while the walk runs, and a walk that ends with another status than Ok
// has told blocks that are not the region's; a float run walks first.
template <class T>
struct AssembledFacets {
    std::function<void(const RegionCalculator<T>& calculator)> start;
    // Told of each block on the calling thread before its facets are taken.
    typename RegionCalculator<T>::BlockHook prepare;
    typename RegionCalculator<T>::VertexSink take;
    // Told of each block on the calling thread once its facets are taken, in the walk's order.
    typename RegionCalculator<T>::BlockHook finish;
    // Asked after a float walk whether its facets are wanted; unset, they are.
    std::function<bool(const CalculatorRun<T>& walk)> accept;
};

template <class T>
std::vector<BasicPoint<T>> calculatorPoints(const std::vector<std::vector<double>>& points, std::int32_t d);

// One pass of the calculator in the number type T, on the workers (none:
// the calling thread alone); auditFacets checks every facet as the walk
// admits it (RegionSettings::auditFacets), and with stopAtTies the walk ends
// with status TiesMet at the first facet whose hyperplane holds more than d
// points. The phases time the walk alone; without factsAndIds the run
// neither counts crowded facets nor gives vertex ids, which the library's
// text does not show.
template <class T>
CalculatorRun<T> runCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<BasicPoint<T>> points,
                               const ProgressCallback& progress, bool searchFromDepth, bool auditFacets = false,
                               WorkerPool* workers = nullptr, bool stopAtTies = false,
                               const AssembledFacets<T>& take = {}, const PhaseHook& phases = {},
                               bool factsAndIds = true, const Checkpoint& checkpoint = {});

extern template std::vector<BasicPoint<float>> calculatorPoints<float>(const std::vector<std::vector<double>>&,
                                                                       std::int32_t);
extern template std::vector<BasicPoint<double>> calculatorPoints<double>(const std::vector<std::vector<double>>&,
                                                                         std::int32_t);
extern template CalculatorRun<float> runCalculator<float>(float, std::int32_t, std::int32_t,
                                                          std::vector<BasicPoint<float>>, const ProgressCallback&,
                                                          bool, bool, WorkerPool*, bool,
                                                          const AssembledFacets<float>&, const PhaseHook&, bool,
                                                          const Checkpoint&);
extern template CalculatorRun<double> runCalculator<double>(double, std::int32_t, std::int32_t,
                                                            std::vector<BasicPoint<double>>,
                                                            const ProgressCallback&, bool, bool, WorkerPool*, bool,
                                                            const AssembledFacets<double>&, const PhaseHook&, bool,
                                                            const Checkpoint&);

} // namespace zregion
