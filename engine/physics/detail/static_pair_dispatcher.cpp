/*
 * Saves contact work for pairs in which neither object is a rigid body and nothing has changed
 * since the last dispatch. The base class runs over the overlapping pairs, and the near callback
 * looks each pair without a body up in the sorted list of the previous dispatch, then appends it
 * to the list for the next. The two lists trade places at the end, so a pair that stops
 * overlapping drops out by itself.
 */
#include "engine/physics/detail/static_pair_dispatcher.hpp"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace tb::detail {
namespace {

std::uint64_t pairKey(const btBroadphasePair& pair) {
    // The broadphase gives each proxy an id of its own, never reused.
    const auto a = static_cast<std::uint32_t>(pair.m_pProxy0->getUid());
    const auto b = static_cast<std::uint32_t>(pair.m_pProxy1->getUid());
    // The smaller id goes in the high half, so the order of the proxies does not matter: ids 7 and
    // 3 give 3 << 32 | 7 either way.
    return a < b ? (std::uint64_t{a} << 32 | b) : (std::uint64_t{b} << 32 | a);
}

}  // namespace

StaticPairDispatcher::StaticPairDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&StaticPairDispatcher::nearCallback);
}

void StaticPairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                     const btDispatcherInfo& info,
                                                     btDispatcher* dispatcher) {
    stillOverlapping_.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    std::sort(stillOverlapping_.begin(), stillOverlapping_.end());
    workedOut_.swap(stillOverlapping_);
}

void StaticPairDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                        const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A body moves through its motion state, which the revision does not see.
    if (btRigidBody::upcast(a) || btRigidBody::upcast(b)) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    auto& self = static_cast<StaticPairDispatcher&>(dispatcher);
    const std::uint64_t key = pairKey(pair);
    // Every move or change of an object raises its revision, so an unchanged sum means neither
    // has changed.
    const long long revisions =
        static_cast<long long>(a->getUpdateRevisionInternal()) + b->getUpdateRevisionInternal();
    const auto seen = std::lower_bound(
        self.workedOut_.begin(), self.workedOut_.end(), key,
        [](const std::pair<std::uint64_t, long long>& e, std::uint64_t k) { return e.first < k; });
    // A pair without an algorithm holds no contacts to keep, so it is worked out even if key and
    // revisions match.
    const bool unchanged = pair.m_algorithm && seen != self.workedOut_.end() &&
                           seen->first == key && seen->second == revisions;
    // Recorded for skipped pairs too; otherwise the next step would not find them and would work
    // them out again.
    self.stillOverlapping_.emplace_back(key, revisions);
    if (!unchanged) defaultNearCallback(pair, dispatcher, info);
}

}  // namespace tb::detail
