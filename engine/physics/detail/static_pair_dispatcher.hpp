#pragma once
// The world's collision dispatcher, with one saving. Two colliders that no body carries (a
// tower's trigger and the terrain it stands on) touch in the same way until one of them is moved
// by hand, so their pair is worked out again only after such a move, not on every step: the
// pair keeps its contact points, and its trigger stays, in between. Worked out every step, the
// towers' triggers on the terrain cost as much as the tank driving over it.
#include <cstdint>
#include <unordered_map>

#include <btBulletCollisionCommon.h>

namespace tb::detail {

class StaticPairDispatcher : public btCollisionDispatcher {
public:
    explicit StaticPairDispatcher(btCollisionConfiguration* configuration);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    // Per pair of objects no body carries: the sum of their update revisions when the pair was
    // last worked out. Rebuilt every step from the pairs still overlapping.
    std::unordered_map<std::uint64_t, long long> workedOut_;
    std::unordered_map<std::uint64_t, long long> stillOverlapping_;
};

}  // namespace tb::detail
