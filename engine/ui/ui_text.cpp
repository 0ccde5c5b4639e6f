/*
 * Lists the label's fields for reflection by name; the two alignments are enum fields and carry a
 * name for each value, such as Left, Center and Right.
 */
#include "engine/ui/ui_text.hpp"

namespace tb {

void UiText::describe(ClassBuilder<UiText>& b) {
    b.field("text", &UiText::text)
        .field("color", &UiText::color)
        .field("fontSize", &UiText::fontSize)
        .enumField("hAlign", &UiText::hAlign, {"Left", "Center", "Right"})
        .enumField("vAlign", &UiText::vAlign, {"Top", "Middle", "Bottom"})
        .field("bold", &UiText::bold)
        .field("shrinkToFit", &UiText::shrinkToFit)
        .field("raycastTarget", &UiText::raycastTarget);
}

}  // namespace tb
