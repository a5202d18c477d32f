#include "region/RegionCalculator.h"

namespace zregion {

// The walk admits nothing once one facet failed: the queue is emptied, so
// the exploration ends with the facet it is rotating, and the status says
// that the facets found are not to be used.
template <class T>
bool RegionCalculator<T>::passesAudit(const FacetT& f) {
    if (status != RegionStatus::Ok) return false;
    if (!settings.auditFacets) return true;
    if (!audit) audit.emplace(points, k);
    if (audit->accepts(f)) return true;
    status = RegionStatus::Drifted;
    pendingFacets.clear();
    return false;
}

template bool RegionCalculator<float>::passesAudit(const FacetT&);
template bool RegionCalculator<double>::passesAudit(const FacetT&);

} // namespace zregion
