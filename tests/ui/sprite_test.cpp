/*
 * Writes a reflected asset field through its type-erased address, then checks that the typed
 * member and the reflected name agree.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_components.hpp"
#include "engine/ui/ui_image.hpp"

namespace tb {
namespace {

TEST(SpriteField, TheLoaderFillsItByNameAndReadsTheNameBack) {
    registerUiComponents();
    const ComponentClass* cls = ComponentRegistry::instance().find("UiImage");
    ASSERT_NE(cls, nullptr);
    const FieldInfo* field = cls->field("sprite");
    ASSERT_NE(field, nullptr);
    const FieldType& type = *field->type;
    EXPECT_EQ(type.kind, FieldKind::Asset);
    EXPECT_EQ(type.name, "sprite");

    UiImage image;
    auto picture = std::make_shared<const Image>(4, 2);
    // Name and picture arrive in one call, written at the field's address inside this image, so
    // the member checks below read the same storage; the 4 x 2 picture gives the sprite its size.
    type.assignAsset(field->address(image), "jetIcon", picture);
    EXPECT_EQ(image.sprite.name(), "jetIcon");
    EXPECT_EQ(image.sprite.image(), picture);
    EXPECT_EQ(image.sprite.size(), Vec2(4, 2));
    EXPECT_EQ(type.assetName(field->address(image)), "jetIcon");

    type.assignAsset(field->address(image), "", nullptr);  // null in the file
    EXPECT_TRUE(image.sprite.empty());
}

}  // namespace
}  // namespace tb
