/*
 * Collects the contacts of one step and compares them with the step before to produce enter, stay
 * and exit events. During a step, touch yields a pair's index and addPoint files points under it;
 * finishStep then sorts, groups the points and makes the finished pairs the new last_. Those
 * indices are good only until finishStep, which reorders the pairs. The last step's pairs stay
 * sorted by key, since they are looked up by binary search.
 */
#include "engine/physics/detail/contact_tracker.hpp"

#include <algorithm>
#include <numeric>

#include "engine/physics/collider.hpp"

namespace tb::detail {

// The lower id becomes side A whichever way round the two arrive, so (7, 3) and (3, 7) find the
// same pair. The trigger flag is taken from the first call only.
std::uint32_t ContactTracker::touch(std::uint64_t idX, Collider& x, std::uint64_t idY, Collider& y,
                                    bool trigger, bool& xIsA) {
    xIsA = idX < idY;
    const std::uint64_t k = xIsA ? key(idX, idY) : key(idY, idX);
    const auto [it, added] =
        currentIndex_.try_emplace(k, static_cast<std::uint32_t>(current_.size()));
    if (added) {
        ContactPair p;
        p.idA = xIsA ? idX : idY;
        p.idB = xIsA ? idY : idX;
        p.a = xIsA ? &x : &y;
        p.b = xIsA ? &y : &x;
        p.trigger = trigger;
        current_.push_back(std::move(p));
    }
    return it->second;
}

void ContactTracker::addPoint(std::uint32_t pairIndex, const ContactPoint& seenFromA) {
    rawPoints_.emplace_back(pairIndex, seenFromA);
}

void ContactTracker::sortPairs() {
    order_.resize(current_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t x, std::uint32_t y) {
        return key(current_[x].idA, current_[x].idB) < key(current_[y].idA, current_[y].idB);
    });
    // rank_ is the inverse of order_: keys 30, 10, 20 give order {1, 2, 0} and rank {2, 0, 1}, so
    // a point filed under pair 0 moves to pair 2.
    rank_.resize(order_.size());
    sorted_.clear();
    for (std::uint32_t r = 0; r < order_.size(); ++r) {
        rank_[order_[r]] = r;
        sorted_.push_back(std::move(current_[order_[r]]));
    }
    current_.swap(sorted_);
    for (auto& [index, point] : rawPoints_)
        index = rank_[index];
    currentIndex_.clear();
}

bool ContactTracker::holds(const std::vector<ContactPair>& sorted, const ContactPair& p) {
    const std::uint64_t k = key(p.idA, p.idB);
    return std::binary_search(sorted.begin(), sorted.end(), k, KeyOrder{});
}

const std::vector<ContactEvent>& ContactTracker::finishStep() {
    sortPairs();
    // Counting sort of the points into one contiguous range per pair.
    for (ContactPair& p : current_)
        p.pointCount = 0;
    for (const auto& [index, point] : rawPoints_)
        ++current_[index].pointCount;
    // Point counts of 2, 0 and 3 give first points 0, 2 and 2, and 5 points in all.
    std::uint32_t next = 0;
    for (ContactPair& p : current_) {
        p.firstPoint = next;
        next += p.pointCount;
    }
    pointsA_.resize(next);
    pointsB_.resize(next);
    filled_.assign(current_.size(), 0);
    for (const auto& [index, point] : rawPoints_) {
        const std::uint32_t at = current_[index].firstPoint + filled_[index]++;
        pointsA_[at] = point;
        ContactPoint& mirrored = pointsB_[at];
        mirrored = point;
        mirrored.normal = -point.normal;
        std::swap(mirrored.thisCollider, mirrored.otherCollider);
    }
    rawPoints_.clear();

    // Must run before the swap below, while last_ still holds the previous step.
    events_.clear();
    for (const ContactPair& p : current_)
        events_.push_back({holds(last_, p) ? ContactPhase::Stay : ContactPhase::Enter, p});
    for (const ContactPair& p : last_) {
        if (holds(current_, p)) continue;
        events_.push_back({ContactPhase::Exit, p});
        // The old range refers to point arrays that this step has already overwritten.
        events_.back().pair.pointCount = 0;
    }
    last_.swap(current_);
    current_.clear();
    return events_;
}

// Forgotten pairs get no exit event from finishStep, so the caller has to act on the returned
// list.
std::vector<ContactPair> ContactTracker::forget(std::uint64_t id) {
    std::vector<ContactPair> gone;
    const auto involves = [id](const ContactPair& p) { return p.idA == id || p.idB == id; };
    if (std::none_of(last_.begin(), last_.end(), involves)) return gone;
    std::vector<ContactPair> kept;
    kept.reserve(last_.size());
    for (ContactPair& p : last_)
        (involves(p) ? gone : kept).push_back(std::move(p));
    last_.swap(kept);  // still in order
    return gone;
}

std::span<const ContactPoint> ContactTracker::points(const ContactPair& p, bool sideA) const {
    const std::vector<ContactPoint>& view = sideA ? pointsA_ : pointsB_;
    // A range that runs past the stored points yields an empty span.
    if (p.firstPoint + p.pointCount > view.size()) return {};
    return {view.data() + p.firstPoint, p.pointCount};
}

}  // namespace tb::detail
