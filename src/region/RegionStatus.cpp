/*
 * Turns a RegionStatus into its enumerator's spelling as a string literal, which stays valid for
 * the whole run and is not freed.
 */
#include "region/RegionStatus.h"

namespace zregion {

const char* statusName(RegionStatus status) {
    // Without a default label, compilers can warn when a new enumerator has no case here.
    switch (status) {
    case RegionStatus::Ok: return "Ok";
    case RegionStatus::TooFewPoints: return "TooFewPoints";
    case RegionStatus::DimensionTooSmall: return "DimensionTooSmall";
    case RegionStatus::DepthOutOfRange: return "DepthOutOfRange";
    case RegionStatus::SinglePoint: return "SinglePoint";
    case RegionStatus::ShortCloud: return "ShortCloud";
    case RegionStatus::NotFinite: return "NotFinite";
    case RegionStatus::Flat: return "Flat";
    case RegionStatus::NoFirstFacet: return "NoFirstFacet";
    case RegionStatus::TiesMet: return "TiesMet";
    case RegionStatus::FacetCheckFailed: return "FacetCheckFailed";
    case RegionStatus::Drifted: return "Drifted";
    case RegionStatus::OutOfMemory: return "OutOfMemory";
    }
    // Reached when the value matches no enumerator, such as 13 cast to RegionStatus.
    return "unknown";
}

} // namespace zregion
