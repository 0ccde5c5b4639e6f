#pragma once
// What a HUD watcher keeps for each tower in play, lined up with the towers in play (slot
// order). A frame that brings the same towers as the last finds each one's entry at its place:
// no look-up and no allocation per tower. Only when the towers changed (one removed, a map copy
// made or gone) are the entries lined up again, each tower keeping its own.
#include <cstddef>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/enemies/TowerScript.hpp"

namespace game {

template <class State>
class WatchedTowers {
public:
    struct Entry {
        TowerScript* tower = nullptr;
        // The tower's life token, held: while it is, no other tower can be given the same one,
        // so a new tower made where a removed one was is never taken for it.
        std::shared_ptr<bool> alive;
        State state{};
    };

    // Lines the entries up with this frame's towers in play. An entry whose tower left play
    // (removed, or of another map copy) is handed to `leave(entry)`, which says whether to keep
    // it for when its tower is back in play; an entry whose tower is gone is handed over and
    // dropped whatever it says.
    template <class Leave>
    void follow(const std::vector<TowerScript*>& towers, Leave&& leave) {
        if (linedUp(towers)) return;
        byTower_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (*entries_[i].alive) byTower_.emplace(entries_[i].tower, i);
        std::vector<Entry> next;
        next.reserve(towers.size());
        std::vector<bool> taken(entries_.size(), false);
        for (TowerScript* tower : towers) {
            const auto known = byTower_.find(tower);
            if (known != byTower_.end()) {
                taken[known->second] = true;
                next.push_back(std::move(entries_[known->second]));
            } else {
                next.push_back({tower, tower->aliveToken(), State{}});
            }
        }
        inPlay_ = next.size();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (taken[i]) continue;
            const bool keep = leave(entries_[i]);
            if (keep && *entries_[i].alive) next.push_back(std::move(entries_[i]));
        }
        entries_ = std::move(next);
    }

    // The entries of the towers in play, in their order.
    std::span<Entry> inPlay() { return {entries_.data(), inPlay_}; }
    // Every entry, those kept for towers out of play after the others.
    std::span<Entry> all() { return entries_; }
    void clear() {
        entries_.clear();
        inPlay_ = 0;
    }

private:
    bool linedUp(const std::vector<TowerScript*>& towers) const {
        if (towers.size() != inPlay_) return false;
        for (std::size_t i = 0; i < inPlay_; ++i) {
            const Entry& e = entries_[i];
            if (e.tower != towers[i] || e.alive != towers[i]->aliveToken()) return false;
        }
        return true;
    }

    std::vector<Entry> entries_;
    std::size_t inPlay_ = 0;
    // Where each live tower's entry stood, for lining up again; kept only for its memory.
    std::unordered_map<const TowerScript*, std::size_t> byTower_;
};

}  // namespace game
