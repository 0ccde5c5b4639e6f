#pragma once
// A component's pointer to its entry in the physics world. A template copy is a new component
// that has not joined any world yet, so copying yields an empty link.

namespace tb::detail {

template <class Record>
class WorldLink {
public:
    WorldLink() = default;
    WorldLink(const WorldLink&) {}
    WorldLink& operator=(const WorldLink&) { return *this; }

    Record* get() const { return record_; }
    void set(Record* record) { record_ = record; }
    explicit operator bool() const { return record_ != nullptr; }
    Record* operator->() const { return record_; }

private:
    Record* record_ = nullptr;
};

}  // namespace tb::detail
