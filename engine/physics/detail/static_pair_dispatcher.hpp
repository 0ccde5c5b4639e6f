#pragma once
// The world's collision dispatcher, with one saving. Two colliders that no body carries (a
// tower's trigger and the terrain it stands on) touch in the same way until one of them is moved
// by hand, so their pair is worked out again only after such a move, not on every step: the
// pair keeps its contact points, and its trigger stays, in between. Worked out every step, the
// towers' triggers on the terrain cost as much as the tank driving over it.
#include <cstdint>
#include <utility>
#include <vector>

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

    // Per pair of objects no body carries, by key: the sum of their update revisions when the
    // pair was last worked out. Rebuilt every step from the pairs still overlapping, and sorted
    // by key once the step's pairs are in; kept from step to step so a step allocates nothing.
    using Revisions = std::vector<std::pair<std::uint64_t, long long>>;
    Revisions workedOut_;
    Revisions stillOverlapping_;
};

}  // namespace tb::detail
