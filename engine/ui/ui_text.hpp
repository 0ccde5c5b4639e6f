#pragma once
// A text label in a UI rect: one or more lines ('\n'), aligned inside the rect and not wrapped.
// Drawn with the bundled font, regular or bold. Labels take no presses unless asked, so a
// label on a button leaves the press to the button.
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/render/render_frame.hpp"

namespace tb {

class UiText : public ComponentOf<UiText> {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 36.0f;  // canvas units, ascender to descender
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool bold = false;
    // Drawn smaller, never larger, where the text would not fit its rect at fontSize (a title
    // on an upright phone).
    bool shrinkToFit = false;
    bool raycastTarget = false;

    static void describe(ClassBuilder<UiText>& b);
};

}  // namespace tb
