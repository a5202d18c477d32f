#include "region/RegionCalculator.h"

#include "region/FacetExploration.h"
#include "region/FirstFacetSearch.h"
#include "region/Preconditions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zregion {

template <class T>
RegionCalculator<T>::RegionCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> input,
                                      RegionSettings<T> settings)
    : RegionState<T>(alpha, d, n, std::move(input), std::move(settings)) {}

template <class T>
void RegionCalculator<T>::enumerateFacets() {
    status = preconditionStatus();
    if (status == RegionStatus::Ok) {
        packPoints();
        const double onPlaneTolerance = settings.tieTolerance ? settings.tieTolerance(points) : -1;
        const FirstFacetSearch<T> search(*this);
        if (const std::optional<typename FirstFacetSearch<T>::Found> found = search.find()) {
            this->reorder(found->order);
            FacetExploration<T> exploration(*this, pool(), onPlaneTolerance);
            exploration.admit(search.firstFacet(found->normal));
            settings.phases.endPhase();
            exploration.explore();
            if (status != RegionStatus::Ok) facets.clear();
            return;
        }
        status = RegionStatus::NoFirstFacet;
    }
    // A computation without a first facet still leaves its four timing figures.
    settings.phases.endPhase();
}

// Flat data have no d-point hyperplane with the right split; without the
// rank test the search would try every one of C(n, d) combinations.
template <class T>
RegionStatus RegionCalculator<T>::preconditionStatus() {
    const Preconditions found = preconditionsOf<T>(d, n, double(alpha), points);
    spannedDimension = found.spannedDimension;
    return found.status;
}

// The threads are made once per computation, when first needed.
template <class T>
WorkerPool& RegionCalculator<T>::pool() {
    if (!workers) {
        if (settings.workers) {
            workers = settings.workers;
        } else {
            ownWorkers = std::make_unique<WorkerPool>(settings.threads == 0 ? availableThreads() : settings.threads);
            workers = ownWorkers.get();
        }
    }
    return *workers;
}

template class RegionCalculator<float>;
template class RegionCalculator<double>;

} // namespace zregion
