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
    std::size_t ratioTies = 0;
    // Facets whose hyperplane holds more points than their d.
    std::size_t crowdedFacets = 0;
    // Facets admitted before the walk stopped at a tie (status TiesMet).
    std::size_t facetsBeforeTie = 0;
    // What the calculator's rank test found (0 when an earlier test failed).
    std::int32_t spannedDimension = 0;
};

// Takes each block of assembled facets, with the calculator whose points,
// weights and vertex ids they refer to; the run then keeps no facets of its own.
template <class T>
using AssembledBlock = std::function<void(std::vector<BasicFacet<T>>& block, const RegionCalculator<T>& calculator)>;

template <class T>
std::vector<BasicPoint<T>> calculatorPoints(const std::vector<std::vector<double>>& points, std::int32_t d);

// The library's driver, step by step, in the number type T; auditFacets
// checks every facet as the walk admits it (RegionSettings::auditFacets),
// and with stopAtTies the walk ends with status TiesMet at the first facet
// whose hyperplane holds more than d points.
template <class T>
CalculatorRun<T> runCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<BasicPoint<T>> points,
                               const ProgressCallback& progress, bool searchFromDepth, bool auditFacets = false,
                               unsigned threads = 1, bool stopAtTies = false, const AssembledBlock<T>& take = {});

extern template std::vector<BasicPoint<float>> calculatorPoints<float>(const std::vector<std::vector<double>>&,
                                                                       std::int32_t);
extern template std::vector<BasicPoint<double>> calculatorPoints<double>(const std::vector<std::vector<double>>&,
                                                                         std::int32_t);
extern template CalculatorRun<float> runCalculator<float>(float, std::int32_t, std::int32_t,
                                                          std::vector<BasicPoint<float>>, const ProgressCallback&,
                                                          bool, bool, unsigned, bool, const AssembledBlock<float>&);
extern template CalculatorRun<double> runCalculator<double>(double, std::int32_t, std::int32_t,
                                                            std::vector<BasicPoint<double>>,
                                                            const ProgressCallback&, bool, bool, unsigned, bool,
                                                            const AssembledBlock<double>&);

} // namespace zregion
