#pragma once
// Some of the scene's components, picked out of the scene order and kept across frames, each
// with where its object's subtree ends in the list: a walk over them passes over a switched-off
// subtree at once, as a walk over the objects does, without reaching each component below it.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace tb {

template <class T>
class OrderedComponents {
public:
    struct Entry {
        SceneObject* object;
        Component* component;
        T* picked;
        std::uint32_t subtreeEnd;  // the first entry past the object's subtree
    };

    // `order` and `ends` as the scene gives them (ordered(), subtreeEnds()); `pick(component)`
    // gives the T of a component, or null to leave it out.
    template <class Pick>
    void build(std::span<SceneObject* const> order, std::span<const std::uint32_t> ends,
               Pick&& pick) {
        entries_.clear();
        first_.resize(order.size() + 1);
        for (std::size_t k = 0; k < order.size(); ++k) {
            first_[k] = static_cast<std::uint32_t>(entries_.size());
            for (const auto& c : order[k]->components()) {
                if (T* picked = pick(*c)) entries_.push_back({order[k], c.get(), picked, 0});
            }
        }
        first_[order.size()] = static_cast<std::uint32_t>(entries_.size());
        // Depth first, so an object's subtree is one run of the order and so of the entries.
        for (std::size_t k = 0; k < order.size(); ++k) {
            for (std::uint32_t i = first_[k]; i < first_[k + 1]; ++i)
                entries_[i].subtreeEnd = first_[ends[k]];
        }
    }

    // Calls visit(entry) for each entry whose object is active when the walk reaches it.
    template <class F>
    void forEachOnActive(F&& visit) const {
        for (std::size_t i = 0; i < entries_.size();) {
            const Entry& e = entries_[i];
            if (!e.object->activeInHierarchy()) {
                i = e.subtreeEnd;
                continue;
            }
            visit(e);
            ++i;
        }
    }

private:
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> first_;  // by object in the order: its first entry
};

}  // namespace tb
