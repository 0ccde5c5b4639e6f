#pragma once
// A picture the UI draws: a shared, immutable image and the name it is known by in the scene
// data. Copies share the image; a sprite field in the registry is an asset of kind "sprite",
// which the scene loader fills by name.
#include <memory>
#include <string>

#include "engine/assets/generated/image.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

class Sprite {
public:
    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<const Image> image)
        : name_(std::move(name)), image_(std::move(image)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Image>& image() const { return image_; }
    bool empty() const { return !image_ || image_->empty(); }
    // In image pixels; (0, 0) when empty.
    Vec2 size() const;

    // The same picture, whatever it is called.
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.image_ == b.image_; }

private:
    std::string name_;
    std::shared_ptr<const Image> image_;
};

template <>
struct FieldTraits<Sprite> {
    static const FieldType& type() { return assetFieldType<Sprite, Image>("sprite"); }
};

}  // namespace tb
