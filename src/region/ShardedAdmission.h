#pragma once

#include "region/SeenFacetSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// What a worker found of a built facet for its admission.
struct BuiltFacetKey {
    SeenFacetSet::PreparedKey key;
    bool twin = false;
    bool prepared = false;
};

// A built facet offered for admission, in the order of admission, and
// its place among the keys of its shard.
struct AdmissionCandidate {
    SeenFacetSet::PreparedKey key;
    std::uint32_t worker;
    std::int32_t index;
    std::uint32_t place;
};

// A facet the batch queues, with the twin slot it is queued with.
struct QueuedFacet {
    std::uint32_t worker;
    std::int32_t index;
    std::int32_t twinSlot;
};

// A run of a batch's facets whose candidates one worker gathers and
// queues: the candidates in order (candidatesEnd: each facet's end among
// them), how many fall in each shard and then where the part's first key
// of each shard goes, and the facets it queues, their twin slots counted
// from 0 (queuedEnd: each facet's end among them).
struct alignas(64) AdmissionPart {
    std::vector<AdmissionCandidate> candidates;
    std::vector<std::uint32_t> candidatesEnd;
    std::array<std::uint32_t, SeenFacetSet::shardCount> inShard{};
    std::size_t ties = 0;
    bool prepared = true;
    std::vector<QueuedFacet> queued;
    std::vector<std::uint32_t> queuedEnd;
    std::int32_t twins = 0;
    std::size_t queuedFirst = 0;
    std::int32_t twinFirst = 0;
};

// The admission of a batch decided by shard on the workers: each worker's
// built facets' keys, the batch's parts, the keys grouped by shard in the
// order of admission, whether each was new, and the facets queued
// (queuedEnd: each batch facet's end among them).
struct ShardedAdmission {
    bool keysBuilt = false;
    std::vector<std::vector<BuiltFacetKey>> builtKeys;
    std::vector<AdmissionPart> parts;
    std::vector<std::size_t> shardBegin;
    std::vector<SeenFacetSet::PreparedKey> keysByShard;
    std::vector<char> fresh;
    std::vector<QueuedFacet> queued;
    std::vector<std::size_t> queuedEnd;
};

} // namespace zregion
