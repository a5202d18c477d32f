#include "run/VertexIdSet.h"

#include <utility>

namespace zregion {

bool VertexIdSet::insert(const VertexId& id) {
    if (id == VertexId{}) return !std::exchange(holdsZero, true);
    return ids.insert(id);
}

} // namespace zregion
