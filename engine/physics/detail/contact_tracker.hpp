#pragma once
// Which colliders touched in the last step and in this one, and what that means: enter, stay or
// exit. Pairs are named by record ids, so a collider that leaves the world never leaves a
// dangling pointer behind. Private to engine/physics.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/physics/physics_types.hpp"

namespace tb::detail {

enum class ContactPhase { Enter, Stay, Exit };

struct ContactPair {
    std::uint64_t idA = 0, idB = 0;  // idA < idB
    Ref<Collider> a, b;
    bool trigger = false;
    Vec3 relativeVelocity{0.0f};  // A's velocity minus B's
    Vec3 impulse{0.0f};           // given to A
    std::uint32_t firstPoint = 0, pointCount = 0;
};

struct ContactEvent {
    ContactPhase phase;
    ContactPair pair;
};

class ContactTracker {
public:
    // The index of this step's pair of two colliders, made on first sight; `xIsA` tells which
    // side x is.
    std::uint32_t touch(std::uint64_t idX, Collider& x, std::uint64_t idY, Collider& y,
                        bool trigger, bool& xIsA);
    ContactPair& pair(std::uint32_t index) { return current_[index]; }
    // A contact point of a pair of this step, as seen from side A.
    void addPoint(std::uint32_t pairIndex, const ContactPoint& seenFromA);
    // Ends the step: its pairs become the last step's, and the events are returned in the
    // order the colliders joined the world (this step's pairs, then the exits). Exits carry no
    // points. The list is the tracker's own, good until the next step ends.
    const std::vector<ContactEvent>& finishStep();
    // Forgets, and returns, every pair of a collider that leaves the world.
    std::vector<ContactPair> forget(std::uint64_t id);
    // The points of a pair from the last finished step, as side A or side B sees them.
    std::span<const ContactPoint> points(const ContactPair& p, bool sideA) const;

private:
    static std::uint64_t key(std::uint64_t a, std::uint64_t b) { return (a << 32) | b; }
    struct KeyOrder {
        bool operator()(const ContactPair& p, std::uint64_t k) const {
            return key(p.idA, p.idB) < k;
        }
        bool operator()(std::uint64_t k, const ContactPair& p) const {
            return k < key(p.idA, p.idB);
        }
    };
    // Sorts this step's pairs by their ids, the order the last step's pairs are kept in.
    void sortPairs();
    // Whether pairs sorted by their ids hold a pair of the same two colliders.
    static bool holds(const std::vector<ContactPair>& sorted, const ContactPair& p);

    std::vector<ContactPair> current_, last_;
    // This step's pairs by their ids, while the step's contacts come in.
    std::unordered_map<std::uint64_t, std::uint32_t> currentIndex_;
    // Points of this step by pair, then sorted into ranges of the two views.
    std::vector<std::pair<std::uint32_t, ContactPoint>> rawPoints_;
    std::vector<ContactPoint> pointsA_, pointsB_;
    // Kept from step to step so that a step allocates nothing once the pairs are known.
    std::vector<std::uint32_t> order_, rank_, filled_;
    std::vector<ContactPair> sorted_;
    std::vector<ContactEvent> events_;
};

}  // namespace tb::detail
