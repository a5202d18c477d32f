#include "region/FacetExploration.h"

#include "region/RidgeRotation.h"
#include "region/TwinFacets.h"

#include <algorithm>
#include <type_traits>

namespace zregion {

namespace {

// Facets turned between two rounds of admissions: enough for the threads to
// share, few enough that the turned normals stay small beside the result.
constexpr std::size_t batchFacets = 8192;
// Facets one thread takes at a time, at most.
constexpr std::size_t walkBlockFacets = 32;
// Facets of a batch whose admission one thread prepares at a time.
constexpr std::size_t admissionPartFacets = 256;

// A narrow front of the walk, as a hull's is, is cut finer so that every
// thread gets some, but a block keeps a few thousand point operations, so
// that the walk of a small cloud stays on one thread.
std::size_t leastFacets(std::int32_t n, std::int32_t d) {
    return 3000 / (std::size_t(n) * std::size_t(d));
}

} // namespace

template <class T>
FacetExploration<T>::FacetExploration(RegionState<T>& state, WorkerPool& workers, double onPlaneTolerance)
    : state(state), workers(workers), onPlaneTolerance(onPlaneTolerance), seenFacets(state.n) {}

// The finished facets are most of the two-phase walk's memory; the points
// are in their final order now, so their schemes can be told from them. The
// streamed walk holds only its front, whose n-bit schemes cost less than
// telling them from the normals would.
template <class T>
void FacetExploration<T>::explore() {
    if constexpr (std::is_same_v<T, double>) {
        if (state.n >= state.settings.compactSchemesFrom) {
            state.facets.recoverSidesFrom(SideRecovery(state.packed, state.d, state.n));
            pendingFacets.recoverSidesFrom(SideRecovery(state.packed, state.d, state.n));
        }
    }
    exploreQueue(Walk::First);
    if (state.status == RegionStatus::Ok) completeSkippedRidges();
}

// The walk admits nothing once one facet failed: the queue is emptied, so
// the exploration ends with the facet it is rotating, and the status says
// that the facets found are not to be used.
template <class T>
bool FacetExploration<T>::passesAudit(const FacetT& f) {
    if (state.status != RegionStatus::Ok) return false;
    if (!state.settings.auditFacets) return true;
    if (!audit) audit.emplace(state.points, state.k);
    if (audit->accepts(f)) return true;
    state.status = RegionStatus::Drifted;
    pendingFacets.clear();
    return false;
}

template <class T>
void FacetExploration<T>::reportProgress(std::size_t queued) const {
    if (state.settings.progress) state.settings.progress(finishedCount, queued);
}

// Nothing more is admitted and the queue is emptied, so the exploration
// ends with the facet it is turning; its facets are then dropped.
template <class T>
void FacetExploration<T>::stopAtTie() {
    state.status = RegionStatus::TiesMet;
    state.facetsBeforeTie = finishedOriginals;
    pendingFacets.clear();
}

template <class T>
void FacetExploration<T>::queue(FacetT&& f, FacetT* twin) {
    if (twin) f.twinSlot = twin->twinSlot = twinSlots++;
    pendingFacets.push_back(f);
    if (twin) pendingFacets.push_back(*twin);
}

// The same with the kept schemes found on the workers.
template <class T>
void FacetExploration<T>::queueKept(FacetT&& f, const KeptScheme& kept, FacetT* twin, const KeptScheme* twinKept) {
    if (twin) f.twinSlot = twin->twinSlot = twinSlots++;
    pendingFacets.push_back(f, kept);
    if (twin) pendingFacets.push_back(*twin, *twinKept);
}

// Records f and queues it with its twin, when it has one.
template <class T>
void FacetExploration<T>::admit(FacetT f) {
    if (!passesAudit(f)) return;
    seenFacets.insert(f);
    if (!hasTwin(f, state.k, state.n, state.d)) return queue(std::move(f), nullptr);
    FacetT twin = twinOf(f, state.n, state.d);
    if (f.below.carried()) twin.below = state.sumOfOthers(f.below, f.defset);
    queue(std::move(f), &twin);
}

// A facet a thread built is new unless a facet of the batch before it
// reached the same defining set.
template <class T>
void FacetExploration<T>::admitBuilt(RotationScratch<T>& s, std::int32_t index) {
    const auto i = std::size_t(index);
    FacetT& f = s.built[i];
    if (!seenFacets.insert(f) || !passesAudit(f)) return;
    const bool twin = hasTwin(f, state.k, state.n, state.d);
    queueKept(std::move(f), s.builtKept[i], twin ? &s.built[i + 1] : nullptr, twin ? &s.builtKept[i + 1] : nullptr);
}

// The first walk rotates a facet about every ridge but the one opposite the
// point it gained and leaves twins unexplored; the completion walk rotates
// finished facets about the ridges the first walk skipped, and the facets
// found then about all ridges.
template <class T>
bool FacetExploration<T>::turnsAbout(const FacetT& f, std::size_t entry, Walk walk) {
    switch (walk) {
    case Walk::First: return !f.mirrored && f.defset[entry] != f.addedIndex;
    case Walk::Skipped: return f.mirrored || f.defset[entry] == f.addedIndex;
    case Walk::All: return true;
    }
    return false;
}

// The first walk turns a facet about every ridge but the one without the
// point it gained, and its twin shares the defining set in the same order.
template <class T>
KeptScan<T>* FacetExploration<T>::keptScanOf(const FacetT& f, std::size_t entry) const {
    if (f.twinSlot < 0 || f.defset[entry] == f.addedIndex) return nullptr;
    std::size_t ridge = entry;
    for (std::size_t e = 0; e < entry; ++e)
        if (f.defset[e] == f.addedIndex) --ridge;
    return keptScans.at(std::size_t(f.twinSlot), ridge);
}

// A turn reads only its facet, the points and the facets seen before the
// batch, so the turns of a batch can be computed in any order, on any
// thread, before any of them is admitted. The tie test of a facet uses the
// offsets its first ridges need anyway; twins share their original's
// hyperplane and the completion walk's facets were tested when first turned.
template <class T>
void FacetExploration<T>::turnBatch(std::size_t count, const BatchSource& source, Walk walk, bool fresh) {
    pass(state.settings.checkpoint);
    const std::int32_t n = state.n, d = state.d;
    // The working arrays are made once per walk, when first needed.
    if (scratch.size() != workers.size()) {
        scratch.resize(workers.size());
        for (RotationScratch<T>& s : scratch) s.reserve(std::size_t(n), std::size_t(d));
    }
    if (fresh) {
        turns.reset(count, std::size_t(d));
        // Each worker frees its own built facets: a batch's many heap blocks
        // took a third of a second on the calling thread of a large walk.
        workers.forEach(scratch.size(), 1, [&](std::size_t begin, std::size_t end, unsigned) {
            for (std::size_t w = begin; w < end; ++w) scratch[w].built.clear();
        });
        schemesKept.assign(scratch.size(), 0);
    }
    const bool parallel = workers.size() > 1;
    const bool testTies = onPlaneTolerance >= 0 && walk != Walk::Skipped;
    if (walk == Walk::First) keptScans.reserve(std::size_t(twinSlots), std::size_t(d - 1));
    const RidgeRotation<T> rotation(state, seenFacets, onPlaneTolerance);
    if (parallel) state.settings.phases.startScan();
    // A turn takes a pass over the n points, so a large cloud's batch is
    // shared out in parts of a few ms each with a checkpoint between.
    const std::size_t part = std::max<std::size_t>(1, (std::size_t(1) << 22) * workers.size() / (std::size_t(n) * std::size_t(d) * std::size_t(d)));
    for (std::size_t from = 0; from < count; from += part) {
        if (from > 0) pass(state.settings.checkpoint);
        const std::size_t share = std::min(part, count - from);
        workers.forEach(share, workers.blockFor(share, leastFacets(n, d), walkBlockFacets), [&](std::size_t begin, std::size_t end, unsigned worker) {
            RotationScratch<T>& s = scratch[worker];
            for (std::size_t i = from + begin; i < from + end; ++i) {
                const FacetT& f = source(i, s.spare);
                s.forgetOffsets();
                if (testTies && !f.mirrored) turns.crowded[i] = rotation.holdsExtraPoints(f, s) ? 1 : 0;
                for (std::size_t e = 0; e < f.defset.size() && e < std::size_t(d); ++e) {
                    if (!turnsAbout(f, e, walk)) continue;
                    const std::size_t slot = turns.slot(i, e);
                    KeptScan<T>* keep = walk == Walk::First ? keptScanOf(f, e) : nullptr;
                    const KeptScan<T>* original = walk == Walk::Skipped && f.mirrored ? keptScanOf(f, e) : nullptr;
                    turns.turns[slot] = rotation.turnAboutRidge(f, e, s, turns.lowerNormal(slot), turns.higherNormal(slot),
                                                       !parallel, keep, original);
                    turns.turns[slot].worker = worker;
                }
            }
        });
    }
    keepBuiltSchemes();
    if (parallel) state.settings.phases.endScan();
}

// Each worker finds what the queue keeps of the schemes its own turns built,
// so that admitting them in order takes no pass over the points, and the
// streamed walk's keys of the facets in the seen set.
template <class T>
void FacetExploration<T>::keepBuiltSchemes() {
    if (sharded.keysBuilt) sharded.builtKeys.resize(scratch.size());
    workers.forEach(scratch.size(), 1, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t w = begin; w < end; ++w) {
            RotationScratch<T>& s = scratch[w];
            if (s.builtKept.size() < s.built.size()) s.builtKept.resize(s.built.size());
            for (std::size_t i = schemesKept[w]; i < s.built.size(); ++i)
                pendingFacets.keptSchemeInto(s.built[i], s.builtKept[i]);
            if (sharded.keysBuilt) keyBuiltFacets(w, schemesKept[w]);
            schemesKept[w] = s.built.size();
        }
    });
}

// Twins are queued with their originals and never offered themselves.
template <class T>
void FacetExploration<T>::keyBuiltFacets(std::size_t worker, std::size_t from) {
    const BuiltFacets<T>& built = scratch[worker].built;
    std::vector<BuiltFacetKey>& keys = sharded.builtKeys[worker];
    if (keys.size() < built.size()) keys.resize(built.size());
    for (std::size_t i = from; i < built.size(); ++i) {
        const FacetT& f = built[i];
        BuiltFacetKey& k = keys[i];
        k.twin = !f.mirrored && hasTwin(f, state.k, state.n, state.d);
        k.prepared = !f.mirrored && seenFacets.prepareMembers(f.defset.data(), f.defset.size(), k.key);
    }
}

template <class T>
void FacetExploration<T>::admitTurns(std::size_t index) {
    for (std::size_t e = 0; e < std::size_t(state.d); ++e) {
        const std::size_t s = turns.slot(index, e);
        const RidgeTurn& turn = turns.turns[s];
        if (!turn.turned) continue;
        if (turn.ratioTie) ++state.ratioTies;
        RotationScratch<T>& built = scratch[turn.worker];
        if (turn.lowerBuilt >= 0) admitBuilt(built, turn.lowerBuilt);
        if (turn.higherBuilt >= 0) admitBuilt(built, turn.higherBuilt);
    }
}

// Breadth-first: facets leave the queue in the order they were admitted,
// and each facet's new facets are admitted before the next facet's, as one
// facet after another would have them.
template <class T>
void FacetExploration<T>::exploreQueue(Walk walk) {
    // The batch's facets are reused from one batch to the next, arrays and all.
    std::vector<FacetT> batch;
    const BatchSource held = [&](std::size_t i, std::vector<FacetT>&) -> const FacetT& { return batch[i]; };
    while (!pendingFacets.empty()) {
        // Both lists tell schemes from the same points, so what the queue
        // kept of a scheme is what the finished list keeps.
        pendingFacets.takeFront(batchFacets, batch, keptSchemes, workers);
        turnBatch(batch.size(), held, walk);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (turns.crowded[i] && state.status == RegionStatus::Ok) {
                stopAtTie();
                break;
            }
            admitTurns(i);
            if (!batch[i].mirrored) ++finishedOriginals;
            state.facets.push_back(batch[i], keptSchemes[i]);
            ++finishedCount;
            reportProgress(pendingFacets.size() + batch.size() - i - 1);
        }
    }
}

// The first walk skips ridges, so facets can go missing. New facets come
// after all others, so where the first walk was complete the result is unchanged.
template <class T>
void FacetExploration<T>::completeSkippedRidges() {
    // Each thread copies the facets it turns out of the list into a facet of
    // its own, so the list is not copied on the calling thread; a facet's
    // twin slot is all that is needed of it after the turns.
    std::vector<std::int32_t> twinSlotOf;
    FacetStore<T>& facets = state.facets;
    for (std::size_t first = 0; first < facets.size(); first += batchFacets) {
        const std::size_t take = std::min(facets.size() - first, batchFacets);
        twinSlotOf.assign(take, -1);
        const BatchSource stored = [&](std::size_t i, std::vector<FacetT>& spare) -> const FacetT& {
            if (spare.empty()) spare.emplace_back(state.d);
            facets.copyInto(first + i, spare.front());
            if (spare.front().mirrored) twinSlotOf[i] = spare.front().twinSlot;
            return spare.front();
        };
        turnBatch(take, stored, Walk::Skipped);
        for (std::size_t i = 0; i < take; ++i) admitTurns(i);
        // Twins follow their originals, in the order of their slots.
        for (auto slot = twinSlotOf.rbegin(); slot != twinSlotOf.rend(); ++slot)
            if (*slot >= 0) {
                keptScans.dropThrough(std::size_t(*slot));
                break;
            }
    }
    keptScans.clear();
    exploreQueue(Walk::All);
}

// A twin waits right after its original, and turns with the scans its
// original keeps in the same batch, so a batch never ends between the two.
template <class T>
std::size_t FacetExploration<T>::pairedBatchSize() const {
    const std::size_t take = std::min(batchFacets, pendingFacets.size());
    if (take == 0 || take == pendingFacets.size()) return take;
    const FacetT last = pendingFacets.at(take - 1);
    return !last.mirrored && last.twinSlot >= 0 ? take + 1 : take;
}

// The admissions of a batch's turns, facet by facet in the batch's order, up
// to the first facet whose hyperplane holds more than its points; false at it.
template <class T>
bool FacetExploration<T>::admitBatch(const std::vector<FacetT>& batch) {
    if (admitsByShard(batch) && gatherCandidates(batch.size())) {
        admitBatchByShard(batch);
        return true;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (turns.crowded[i] && state.status == RegionStatus::Ok) {
            stopAtTie();
            return false;
        }
        admitTurns(i);
        if (!batch[i].mirrored) ++finishedOriginals;
        ++finishedCount;
        reportProgress(pendingFacets.size() + batch.size() - i - 1);
    }
    return true;
}

// The admissions by shard decide what the loop above decides when no facet
// can fail or stop the walk and every key is a word of the seen set's width.
template <class T>
bool FacetExploration<T>::admitsByShard(const std::vector<FacetT>& batch) const {
    if (!sharded.keysBuilt || state.settings.auditFacets || state.status != RegionStatus::Ok) return false;
    if (!seenFacets.packed()) return false;
    return std::none_of(turns.crowded.begin(), turns.crowded.begin() + std::ptrdiff_t(batch.size()),
                        [](char c) { return c != 0; });
}

// The built facets in the order the loop offers them, gathered in parts on
// the workers; false, with nothing changed, when one has no prepared key.
template <class T>
bool FacetExploration<T>::gatherCandidates(std::size_t count) {
    const std::size_t parts = (count + admissionPartFacets - 1) / admissionPartFacets;
    if (sharded.parts.size() < parts) sharded.parts.resize(parts);
    workers.forEach(parts, 1, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t p = begin; p < end; ++p) gatherPart(p, count);
    });
    std::size_t ties = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        if (!sharded.parts[p].prepared) return false;
        ties += sharded.parts[p].ties;
    }
    state.ratioTies += ties;
    return true;
}

template <class T>
void FacetExploration<T>::gatherPart(std::size_t p, std::size_t count) {
    AdmissionPart& part = sharded.parts[p];
    part.candidates.clear();
    part.candidatesEnd.clear();
    part.inShard.fill(0);
    part.ties = 0;
    part.prepared = true;
    const std::size_t last = std::min(count, (p + 1) * admissionPartFacets);
    for (std::size_t i = p * admissionPartFacets; i < last; ++i) {
        for (std::size_t e = 0; e < std::size_t(state.d); ++e) {
            const RidgeTurn& turn = turns.turns[turns.slot(i, e)];
            if (!turn.turned) continue;
            if (turn.ratioTie) ++part.ties;
            for (const std::int32_t index : {turn.lowerBuilt, turn.higherBuilt}) {
                if (index < 0) continue;
                const BuiltFacetKey& k = sharded.builtKeys[turn.worker][std::size_t(index)];
                if (!k.prepared) {
                    part.prepared = false;
                    return;
                }
                part.candidates.push_back(AdmissionCandidate{k.key, std::uint32_t(turn.worker), index, 0});
                ++part.inShard[SeenFacetSet::shardOf(k.key)];
            }
        }
        part.candidatesEnd.push_back(std::uint32_t(part.candidates.size()));
    }
}

// A stable counting sort: within a shard the keys keep the order of
// admission, the parts' keys one part after another.
template <class T>
void FacetExploration<T>::groupByShard(std::size_t count) {
    const std::size_t parts = (count + admissionPartFacets - 1) / admissionPartFacets;
    std::vector<std::size_t>& begin = sharded.shardBegin;
    begin.assign(SeenFacetSet::shardCount + 1, 0);
    for (std::size_t p = 0; p < parts; ++p)
        for (std::size_t s = 0; s < SeenFacetSet::shardCount; ++s) begin[s + 1] += sharded.parts[p].inShard[s];
    for (std::size_t s = 0; s < SeenFacetSet::shardCount; ++s) begin[s + 1] += begin[s];
    std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
    for (std::size_t p = 0; p < parts; ++p)
        for (std::size_t s = 0; s < SeenFacetSet::shardCount; ++s) {
            const std::uint32_t keys = sharded.parts[p].inShard[s];
            sharded.parts[p].inShard[s] = std::uint32_t(next[s]);
            next[s] += keys;
        }
    sharded.keysByShard.resize(begin.back());
    workers.forEach(parts, 1, [&](std::size_t first, std::size_t end, unsigned) {
        for (std::size_t p = first; p < end; ++p)
            for (AdmissionCandidate& c : sharded.parts[p].candidates) {
                c.place = sharded.parts[p].inShard[SeenFacetSet::shardOf(c.key)]++;
                sharded.keysByShard[c.place] = c.key;
            }
    });
}

// Each shard takes its keys in the order of admission, so the first of
// equal keys is the one found new, whichever thread holds the shard.
template <class T>
void FacetExploration<T>::insertByShard() {
    constexpr std::size_t ahead = 8;
    sharded.fresh.resize(sharded.keysByShard.size());
    workers.forEach(SeenFacetSet::shardCount, 1, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t s = begin; s < end; ++s) {
            const std::size_t last = sharded.shardBegin[s + 1];
            for (std::size_t p = sharded.shardBegin[s]; p < last; ++p) {
                if (p + ahead < last) seenFacets.prefetch(sharded.keysByShard[p + ahead]);
                sharded.fresh[p] = seenFacets.insertPrepared(sharded.keysByShard[p]) ? 1 : 0;
            }
        }
    });
}

// The new facets in the order of admission, each with its twin after it,
// and the twin slots in that order, as queueKept gives them: each part
// queues its own, then takes its place after the parts before it.
template <class T>
void FacetExploration<T>::queueFresh(std::size_t count) {
    const std::size_t parts = (count + admissionPartFacets - 1) / admissionPartFacets;
    workers.forEach(parts, 1, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t p = begin; p < end; ++p) queuePart(sharded.parts[p]);
    });
    std::size_t queued = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        AdmissionPart& part = sharded.parts[p];
        part.queuedFirst = queued;
        part.twinFirst = twinSlots;
        queued += part.queued.size();
        twinSlots += part.twins;
    }
    sharded.queued.resize(queued);
    sharded.queuedEnd.resize(count);
    placeQueued(count);
}

template <class T>
void FacetExploration<T>::queuePart(AdmissionPart& part) {
    part.queued.clear();
    part.queuedEnd.clear();
    part.twins = 0;
    std::size_t c = 0;
    for (const std::uint32_t end : part.candidatesEnd) {
        for (; c < end; ++c) {
            const AdmissionCandidate& cand = part.candidates[c];
            if (!sharded.fresh[cand.place]) continue;
            if (!sharded.builtKeys[cand.worker][std::size_t(cand.index)].twin) {
                part.queued.push_back(QueuedFacet{cand.worker, cand.index, -1});
                continue;
            }
            const std::int32_t slot = part.twins++;
            part.queued.push_back(QueuedFacet{cand.worker, cand.index, slot});
            part.queued.push_back(QueuedFacet{cand.worker, cand.index + 1, slot});
        }
        part.queuedEnd.push_back(std::uint32_t(part.queued.size()));
    }
}

template <class T>
void FacetExploration<T>::placeQueued(std::size_t count) {
    const std::size_t parts = (count + admissionPartFacets - 1) / admissionPartFacets;
    workers.forEach(parts, 1, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t p = begin; p < end; ++p) {
            const AdmissionPart& part = sharded.parts[p];
            for (std::size_t j = 0; j < part.queued.size(); ++j) {
                QueuedFacet q = part.queued[j];
                if (q.twinSlot >= 0) q.twinSlot += part.twinFirst;
                sharded.queued[part.queuedFirst + j] = q;
            }
            for (std::size_t i = 0; i < part.queuedEnd.size(); ++i)
                sharded.queuedEnd[p * admissionPartFacets + i] = part.queuedFirst + part.queuedEnd[i];
        }
    });
}

template <class T>
void FacetExploration<T>::storeQueued() {
    using Appended = typename FacetStore<T>::Appended;
    pendingFacets.append(sharded.queued.size(), [&](std::size_t j) {
        const QueuedFacet& q = sharded.queued[j];
        RotationScratch<T>& s = scratch[q.worker];
        const FacetT& f = s.built[std::size_t(q.index)];
        return Appended{&f, &s.builtKept[std::size_t(q.index)], q.twinSlot >= 0 ? q.twinSlot : f.twinSlot};
    }, workers);
}

// The counts and reports the loop makes after each facet of the batch.
template <class T>
void FacetExploration<T>::finishSharded(const std::vector<FacetT>& batch, std::size_t queuedBefore) {
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i].mirrored) ++finishedOriginals;
        ++finishedCount;
        reportProgress(queuedBefore + sharded.queuedEnd[i] + batch.size() - i - 1);
    }
}

template <class T>
void FacetExploration<T>::admitBatchByShard(const std::vector<FacetT>& batch) {
    const std::size_t queuedBefore = pendingFacets.size();
    groupByShard(batch.size());
    insertByShard();
    queueFresh(batch.size());
    storeQueued();
    finishSharded(batch, queuedBefore);
}

// Every twin slot of the batch is done with, and the facets still queued
// have later slots.
template <class T>
void FacetExploration<T>::dropKeptScansOf(const std::vector<FacetT>& batch) {
    std::int32_t last = -1;
    for (const FacetT& f : batch) last = std::max(last, f.twinSlot);
    if (last >= 0) keptScans.dropThrough(std::size_t(last));
}

// Each batch takes two rounds of turns: first the ridges the two-phase walk
// turns at once, then those it leaves to its completion walk, so the twins
// find their originals' scans kept and every facet does the same work as
// there. Each facet's new neighbours from both rounds are then admitted
// together, so that they follow one another in the queue, as the facets of
// one region of the surface do in the two-phase walk's first pass: the
// region check that follows the walk draws on that nearness. The facets come
// in another order than there, the same for any number of threads.
template <class T>
void FacetExploration<T>::exploreStreaming(const FinishedBatch& finished) {
    std::vector<FacetT> batch;
    const BatchSource held = [&](std::size_t i, std::vector<FacetT>&) -> const FacetT& { return batch[i]; };
    // The workers key what they build, so that a batch is admitted by shard.
    sharded.keysBuilt = true;
    while (!pendingFacets.empty()) {
        pendingFacets.takeFront(pairedBatchSize(), batch, workers);
        turnBatch(batch.size(), held, Walk::First);
        turnBatch(batch.size(), held, Walk::Skipped, false);
        if (!admitBatch(batch)) break;
        dropKeptScansOf(batch);
        // A walk that failed hands on nothing more: its facets are not to be used.
        if (state.status != RegionStatus::Ok) break;
        finished(batch);
    }
    keptScans.clear();
}

template class FacetExploration<float>;
template class FacetExploration<double>;

} // namespace zregion
