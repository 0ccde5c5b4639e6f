/*
 * Checks the translation from SDL events to the engine's own input events. Hand-built SDL events
 * go through the fixture's frame helper into the SDL pump, which passes what it accepts on to the
 * input pump; the tests then read state, lifecycle changes or the recording there. Keys, mouse,
 * fingers, window changes, wheel and controllers are covered, along with events that must be
 * dropped. Finger ids, window size and pause state last from one frame to the next, so the order
 * of the frames within a test matters.
 */
#include "engine/input/sdl_input_pump.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace tb {
namespace {

// SDL events built by hand: no window and no SDL_Init needed.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    // Only the key code is set, not the scancode: keys are matched by their label, not by their
    // place on the keyboard.
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    // SDL marks mouse events it made up from touches with SDL_TOUCH_MOUSEID here; the default 0
    // stands for a real mouse.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    // Finger ids count only together with their touch device, so tests can give two devices the
    // same finger id.
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    // Fractions of the window from 0 to 1, unlike the mouse events above, which are in pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    // For SDL_WINDOWEVENT_SIZE_CHANGED these two carry the new width and height.
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}
SDL_Event ofType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class SdlInputPumpTest : public ::testing::Test {
protected:
    // Begins the next frame and feeds it the events in the given order. What the frame before
    // reported is cleared by this, so check it before the next call.
    void frame(std::initializer_list<SDL_Event> events) {
        pump.beginFrame(++frameNumber);
        for (const SDL_Event& e : events)
            sdl.handle(e);
    }
    std::vector<PointerEvent> pointerEvents() const {
        const auto events = pump.state().pointerEvents();
        return {events.begin(), events.end()};
    }
    std::vector<LifecycleEvent> lifecycle() const {
        return {pump.lifecycle().begin(), pump.lifecycle().end()};
    }

    // Must stay declared before sdl, which is initialised with it: members are constructed in the
    // order of their declaration.
    InputPump pump;
    SdlInputPump sdl{pump, 1280, 720};
    FrameNumber frameNumber = 0;
};

TEST_F(SdlInputPumpTest, KeysByLabelWithRepeatsAndUnboundKeysDropped) {
    const struct {
        SDL_Keycode sym;
        std::optional<Key> key;
    } cases[] = {
        {SDLK_w, Key::W},
        {SDLK_m, Key::M},
        {SDLK_7, Key::Digit7},
        {SDLK_LEFT, Key::Left},
        {SDLK_SPACE, Key::Space},
        {SDLK_TAB, Key::Tab},
        {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_EQUALS, Key::Plus},
        {SDLK_PLUS, Key::Plus},
        {SDLK_MINUS, Key::Minus},
        {SDLK_KP_PLUS, Key::KeypadPlus},
        {SDLK_KP_MINUS, Key::KeypadMinus},
        {SDLK_F5, std::nullopt},
    };
    // The recording is what shows that an event was dropped before the state, since the state by
    // itself ignores a second down of a held key.
    pump.startRecording();
    for (const auto& c : cases) {
        frame({key(SDL_KEYDOWN, c.sym)});
        if (c.key) {
            EXPECT_TRUE(pump.state().pressed(*c.key)) << SDL_GetKeyName(c.sym);
        }
        // The repeat comes in a new frame, where a press that got through would be visible, and
        // the key goes up at once so that the next row starts with nothing held. This matters
        // where two rows share a key, such as Enter.
        frame({key(SDL_KEYDOWN, c.sym, true), key(SDL_KEYUP, c.sym)});
        if (c.key) {
            EXPECT_FALSE(pump.state().pressed(*c.key)) << SDL_GetKeyName(c.sym);
            EXPECT_TRUE(pump.state().released(*c.key)) << SDL_GetKeyName(c.sym);
        }
    }
    // Two events per bound key: the repeats and F5 reached nothing.
    EXPECT_EQ(pump.recorded().size(), 2 * (std::size(cases) - 1));
}

TEST_F(SdlInputPumpTest, MouseLeftButtonIsPointerZero) {
    frame({mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
           mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT), mouseMotion(110, 205)});
    // The motion before the press and the right button leave no trace: a mouse is a pointer only
    // while its left button is down.
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{0, PointerPhase::Press, {100, 200}},
                                                          {0, PointerPhase::Drag, {110, 205}}}));
    // The motion after the release is dropped again, so hovering does not reach the game.
    frame({mouseButton(SDL_MOUSEBUTTONUP, 120, 210), mouseMotion(130, 210)});
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{0, PointerPhase::Release, {120, 210}}}));
}

TEST_F(SdlInputPumpTest, TwoFingersAreTwoPointersInWindowPixels) {
    frame({finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 502, 0.75f, 0.25f)});
    // Fractions times the window of 1280 by 720: 0.25 and 0.5 become 320 and 360. Finger pointers
    // are numbered from 1, as 0 belongs to the mouse.
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{1, PointerPhase::Press, {320, 360}},
                                                          {2, PointerPhase::Press, {960, 180}}}));
    frame({finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f), finger(SDL_FINGERUP, 501, 0.25f, 0.5f)});
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{2, PointerPhase::Drag, {640, 360}},
                                                          {1, PointerPhase::Release, {320, 360}}}));
    ASSERT_EQ(pump.state().pointersDown().size(), 1u);
    // A new finger takes the lowest free id; the same SDL finger id on another touch device
    // is another finger.
    frame({finger(SDL_FINGERDOWN, 777, 0.0f, 0.0f), finger(SDL_FINGERDOWN, 502, 1.0f, 1.0f, 8)});
    // Id 1 is free again since finger 501 was lifted. Id 2 still belongs to finger 502 on the
    // first device, so the 502 of device 8 gets 3.
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{1, PointerPhase::Press, {0, 0}},
                                                          {3, PointerPhase::Press, {1280, 720}}}));
}

TEST_F(SdlInputPumpTest, TouchCopiesOfMouseAndMouseCopiesOfTouchAreDropped) {
    frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
           mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           mouseMotion(650, 360, SDL_TOUCH_MOUSEID)});
    // The same touch arrives three times, as a finger and as mouse copies. Only the finger counts;
    // otherwise one touch would act as two pointers.
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{1, PointerPhase::Press, {640, 360}}}));
    EXPECT_EQ(pump.state().pointer(0), nullptr);
    // The other way round: a real mouse press and the finger SDL makes from it. Only pointer 0 may
    // appear.
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),
           finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{0, PointerPhase::Press, {10, 10}}}));
}

TEST_F(SdlInputPumpTest, FocusLostCancelsFingersAndPauses) {
    frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), key(SDL_KEYDOWN, SDLK_w)});
    frame({window(SDL_WINDOWEVENT_FOCUS_LOST)});
    // The cancel carries the last position, 0.5 of 1280 and of 720, because the window event has
    // none of its own.
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{1, PointerPhase::Cancel, {640, 360}}}));
    EXPECT_TRUE(pump.state().released(Key::W));
    EXPECT_EQ(lifecycle(), (std::vector<LifecycleEvent>{LifecycleEvent::Pause}));
    // The finger that was down before is no pointer any more: a new finger starts from 1, and
    // lifting the old one later must not release the new one.
    frame({finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f), finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)});
    // The old finger's motion gives no drag, and the new finger takes id 1 at 0.1 of each side,
    // 128 and 72.
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{1, PointerPhase::Press, {128, 72}}}));
    EXPECT_TRUE(lifecycle().empty());
    // SDL's finger id 1 happens to equal the pointer id now held by finger 9. Matching the two
    // numbers directly would release the wrong pointer.
    frame({finger(SDL_FINGERUP, 1, 0.6f, 0.5f)});
    EXPECT_TRUE(pointerEvents().empty());
    EXPECT_NE(pump.state().pointer(1), nullptr);
    frame({window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(lifecycle(), (std::vector<LifecycleEvent>{LifecycleEvent::Resume}));
}

TEST_F(SdlInputPumpTest, BackgroundAndFocusMakeOnePauseAndResumeNeedsBoth) {
    const struct {
        SDL_Event event;
        std::vector<LifecycleEvent> expected;
    } steps[] = {
        {window(SDL_WINDOWEVENT_FOCUS_LOST), {LifecycleEvent::Pause}},
        {ofType(SDL_APP_WILLENTERBACKGROUND), {}},
        {ofType(SDL_APP_DIDENTERFOREGROUND), {}},  // still without focus
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), {LifecycleEvent::Resume}},
        {ofType(SDL_APP_WILLENTERBACKGROUND), {LifecycleEvent::Pause}},
        {ofType(SDL_APP_DIDENTERFOREGROUND), {LifecycleEvent::Resume}},
        {ofType(SDL_QUIT), {LifecycleEvent::Quit}},
        {ofType(SDL_APP_TERMINATING), {LifecycleEvent::Quit}},
    };
    // The steps share one pump and build on each other. Pause comes when the first of the two
    // conditions is lost, and losing the second adds nothing. Resume waits until the window has
    // focus and the app is in the foreground. Both ways of ending the program give the same Quit.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        frame({steps[i].event});
        EXPECT_EQ(lifecycle(), steps[i].expected) << "step " << i;
    }
}

TEST_F(SdlInputPumpTest, ResizedWindowScalesFingers) {
    // The size change comes first in the same frame and already applies to the finger after it:
    // half of 1920 by 1080 is 960 by 540, not 640 by 360.
    frame(
        {window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    EXPECT_EQ(pointerEvents(), (std::vector<PointerEvent>{{1, PointerPhase::Press, {960, 540}}}));
}

TEST_F(SdlInputPumpTest, WheelFollowsTheFlippedSettingAndDropsTouchCopies) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event touch = wheel;
    touch.wheel.which = SDL_TOUCH_MOUSEID;
    // 2 - 2 - 2 gives -2. Had the touch copy counted, the sum would be 0. The second flipped event
    // keeps the expected result apart from the 0 of a wheel that reports nothing.
    frame({wheel, flipped, flipped, touch});
    EXPECT_EQ(pump.state().wheel(), -2.0f);
}

TEST_F(SdlInputPumpTest, ControllerButtonsAndAxes) {
    SDL_Event down{};
    down.type = SDL_CONTROLLERBUTTONDOWN;
    down.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    axis.caxis.value = 32767;
    SDL_Event guide = down;
    guide.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;
    frame({down, axis, guide});
    EXPECT_TRUE(pump.state().pressed(GamepadButton::Y));
    // A full push to the right still reads exactly 1 after the dead zone is taken off and the rest
    // is rescaled.
    EXPECT_EQ(pump.state().rightStick(), Vec2(1, 0));
    EXPECT_EQ(pump.state().lastDevice(), InputDevice::Gamepad);
    SDL_Event up = down;
    up.type = SDL_CONTROLLERBUTTONUP;
    frame({up});
    EXPECT_TRUE(pump.state().released(GamepadButton::Y));
}

TEST_F(SdlInputPumpTest, ControllerThatCannotOpenIsReportedAndUnknownRemovalIgnored) {
    // Must exist before the events are handled, so that the message is caught.
    LogCapture log;
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event this is a device index, in a removed event an instance id. No controller
    // can be opened here, as SDL was not initialised for them.
    added.cdevice.which = 0;
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 42;
    pump.startRecording();
    frame({added, removed});
    EXPECT_TRUE(log.contains("gamepad 0 could not be opened"));
    // Neither event may reach the game: a removal passed on would let go of the buttons of a
    // gamepad still in use.
    EXPECT_TRUE(pump.recorded().empty());
}

}  // namespace
}  // namespace tb
