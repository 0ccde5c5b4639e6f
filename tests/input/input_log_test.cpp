/*
 * Checks the text form of an input log and the replay built on it. Events are formatted to one
 * line each and parsed back, hand-written text is parsed with its loose spacing, and damaged lines
 * must fail with their line number and reason. The replay tests join the pieces: SDL events go
 * through a live pump that records them, the log passes through text, and a second pump is fed
 * from the parsed result. In both runs beginFrame comes first, then the events of that frame, then
 * the look at the state.
 */
#include "engine/input/input_log.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_pump.hpp"
#include "engine/input/sdl_input_pump.hpp"

namespace tb {
namespace {

TEST(InputLogFormat, EveryKindOfEventAsOneLine) {
    const InputLog log = {
        {120, KeyEvent{Key::W, true}},
        {121, KeyEvent{Key::KeypadMinus, false}},
        {130, PointerEvent{1, PointerPhase::Press, {640, 360}}},
        {131, PointerEvent{1, PointerPhase::Drag, {650.5f, 360}}},
        {132, PointerEvent{1, PointerPhase::Release, {650.5f, 361}}},
        {133, PointerEvent{0, PointerPhase::Cancel}},
        {134, WheelEvent{-1}},
        {135, GamepadButtonEvent{GamepadButton::DpadLeft, true}},
        {136, GamepadAxisEvent{GamepadAxis::LeftY, -32768}},
        {137, GamepadRemovedEvent{}},
        {140, FocusEvent{false}},
        {141, FocusEvent{true}},
        {142, AppStateEvent{false}},
        {143, AppStateEvent{true}},
        {150, QuitEvent{}},
    };
    // The exact text is compared before the round trip below, because a matching error in writer
    // and parser would cancel out there. Whole floats appear without a decimal point, 650.5 keeps
    // its fraction, and a cancel has no position.
    EXPECT_EQ(formatInputLog(log),
              "120 key down W\n"
              "121 key up KeypadMinus\n"
              "130 pointer 1 press 640 360\n"
              "131 pointer 1 drag 650.5 360\n"
              "132 pointer 1 release 650.5 361\n"
              "133 pointer 0 cancel\n"
              "134 wheel -1\n"
              "135 gamepad button down DpadLeft\n"
              "136 gamepad axis LeftY -32768\n"
              "137 gamepad removed\n"
              "140 focus lost\n"
              "141 focus gained\n"
              "142 app background\n"
              "143 app foreground\n"
              "150 quit\n");
    const Result<InputLog> parsed = parseInputLog(formatInputLog(log), "test");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value(), log);
}

TEST(InputLogFormat, AwkwardFloatsReadBackExactly) {
    InputLog log;
    FrameNumber frame = 0;
    // Values that need many digits, an exponent or a sign. 123456789 is not a float and is stored
    // as 123456792; 3.4e38 lies just under the largest float. Each value is used in a pointer
    // position, also negated, and as wheel steps.
    for (float v : {0.1f, 1.0f / 3.0f, 1e-7f, 1234.5677f, -0.0f, 3.4e38f, 123456789.0f}) {
        log.push_back({frame++, PointerEvent{2, PointerPhase::Drag, {v, -v}}});
        log.push_back({frame++, WheelEvent{v}});
    }
    const Result<InputLog> parsed = parseInputLog(formatInputLog(log), "test");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // The comparison has no tolerance, so the text must carry enough digits to give back the same
    // float.
    EXPECT_EQ(parsed.value(), log);
}

TEST(InputLogParse, CommentsBlankLinesCarriageReturnsAndSpacing) {
    const Result<InputLog> parsed = parseInputLog(
        "# a hand-written scenario\n"
        "\n"
        "   \t\n"
        "5 key down Space\r\n"
        "  7\tpointer 3   press 1 2  \n"
        "7 quit",
        "scenario.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // The comment, the empty line and the line of blanks give no events. Two events may share
    // frame 7, and they stay in the order of the text.
    EXPECT_EQ(parsed.value(), (InputLog{{5, KeyEvent{Key::Space, true}},
                                        {7, PointerEvent{3, PointerPhase::Press, {1, 2}}},
                                        {7, QuitEvent{}}}));
}

TEST(InputLogParse, DamagedLinesNameTheLineAndTheReason) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"abc key down W", "expected frame number, found 'abc'"},
        {"-3 quit", "expected frame number, found '-3'"},
        {"12", "missing event after the frame number"},
        {"12 jump", "unknown event 'jump'"},
        {"12 key", "missing key state"},
        {"12 key pressed W", "key state must be 'down' or 'up', not 'pressed'"},
        {"12 key down", "missing key"},
        {"12 key down w", "unknown key 'w'"},
        {"12 key down W W", "unexpected 'W' at the end of the line"},
        {"12 pointer x press 1 2", "expected pointer id, found 'x'"},
        {"12 pointer -1 press 1 2", "pointer id -1 is negative"},
        {"12 pointer 1", "missing pointer phase"},
        {"12 pointer 1 tap 1 2", "pointer phase must be press, drag, release or cancel, not 'tap'"},
        {"12 pointer 1 press 640", "missing y position"},
        {"12 pointer 1 press 640px 360", "expected x position, found '640px'"},
        {"12 pointer 1 drag nan 3", "expected x position, found 'nan'"},
        {"12 pointer 1 cancel 4 5", "unexpected '4' at the end of the line"},
        {"12 wheel up", "expected wheel steps, found 'up'"},
        {"12 gamepad", "missing gamepad event"},
        {"12 gamepad shake", "gamepad event must be button, axis or removed, not 'shake'"},
        {"12 gamepad button down Z", "unknown gamepad button 'Z'"},
        {"12 gamepad axis Wheel 0", "unknown gamepad axis 'Wheel'"},
        {"12 gamepad axis LeftX 40000", "axis value 40000 is outside -32768..32767"},
        {"12 gamepad axis LeftX 0.5", "expected axis value, found '0.5'"},
        {"12 focus away", "focus change must be 'gained' or 'lost', not 'away'"},
        {"12 app sleep", "app change must be 'foreground' or 'background', not 'sleep'"},
        {"12 quit now", "unexpected 'now' at the end of the line"},
        {"5 quit", "frame 5 comes after frame 10"},
    };
    for (const auto& c : cases) {
        // The damaged line is always the third, as the header counts too. Frame 10 before it makes
        // "5 quit" a step back while 12 is in order, and the good line after it shows that the
        // error names the damaged line, not the last one read.
        const std::string text = "# header\n10 key down A\n" + std::string(c.line) + "\n11 quit\n";
        const Result<InputLog> parsed = parseInputLog(text, "run.log");
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_EQ(parsed.error(), "run.log:3: " + std::string(c.message)) << c.line;
    }
}

// What the game can see of one frame, to compare a live run with its replay.
std::string snapshot(const InputPump& pump) {
    const InputState& s = pump.state();
    std::string text = std::to_string(pump.frame()) + ":";
    // The cast relies on the keys being numbered from 0 to kKeyCount - 1 without gaps.
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        if (s.held(key) || s.pressed(key) || s.released(key)) {
            text += " " + std::string(keyName(key)) + (s.held(key) ? "h" : "") +
                    (s.pressed(key) ? "p" : "") + (s.released(key) ? "r" : "");
        }
    }
    for (const PointerEvent& e : s.pointerEvents())
        text += " [" + formatInputEvent(e) + "]";
    const Vec2 stick = s.leftStick();
    text += " stick " + std::to_string(stick.x) + "," + std::to_string(stick.y);
    text += " wheel " + std::to_string(s.wheel());
    for (LifecycleEvent e : pump.lifecycle())
        text += " life" + std::to_string(static_cast<int>(e));
    return text;
}

TEST(InputReplayTest, ReplayOfARecordedSessionGivesTheSameFrames) {
    // Finger positions are fractions of the window, not pixels. On the 1366 pixel wide window
    // below, 0.3337 becomes about 455.83, so the recorded text has to keep fractions.
    auto fingerEvent = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    auto keyEvent = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    };
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // About 0.61 of the full range, well outside the dead zone. The stick sends no further event,
    // so its value has to persist in both runs until focus is lost.
    stick.caxis.value = -20000;
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Frames with nothing in between, to check the replay waits for its frame.
    const std::vector<std::vector<SDL_Event>> frames = {
        {keyEvent(SDL_KEYDOWN, SDLK_w), fingerEvent(SDL_FINGERDOWN, 11, 0.1f, 0.2f)},
        {},
        {fingerEvent(SDL_FINGERDOWN, 12, 0.3337f, 0.9f),
         fingerEvent(SDL_FINGERMOTION, 11, 0.15f, 0.2f), stick},
        {},
        {},
        {keyEvent(SDL_KEYUP, SDLK_w), keyEvent(SDL_KEYDOWN, SDLK_SPACE),
         fingerEvent(SDL_FINGERUP, 11, 0.15f, 0.25f)},
        {focusLost},
        {quit},
    };

    InputPump live;
    SdlInputPump sdl(live, 1366, 768);
    // Recording starts before the first frame; otherwise the replay would lack the first key and
    // finger.
    live.startRecording();
    std::vector<std::string> liveFrames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // The frame number is stored with the recorded events, so the replay loop must count from
        // 100 as well to deliver each event in its own frame.
        live.beginFrame(100 + f);
        for (const SDL_Event& e : frames[f])
            sdl.handle(e);
        liveFrames.push_back(snapshot(live));
    }

    // The log takes the way through text instead of being handed over directly, so a loss in
    // formatting or parsing also shows up as a differing frame.
    const Result<InputLog> parsed = parseInputLog(formatInputLog(live.recorded()), "recorded");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    InputPump replayed;
    InputReplay replay(parsed.value());
    std::vector<std::string> replayFrames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        replayed.beginFrame(100 + f);
        // Fed after beginFrame, as in the live run: beginFrame clears what belongs to a single
        // frame and would wipe events fed before it.
        replay.feedFrame(replayed);
        replayFrames.push_back(snapshot(replayed));
    }
    // With as many frames as were recorded, no event may be left waiting, the quit of the last
    // frame included.
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(replayFrames, liveFrames);
}

TEST(InputReplayTest, EventsOfSkippedFramesArriveAtTheNextFrame) {
    InputPump pump;
    InputReplay replay(
        {{3, KeyEvent{Key::A, true}}, {5, KeyEvent{Key::B, true}}, {9, QuitEvent{}}});
    // Frames 3 and 5 never begin. Both their events are due by frame 6 and count as pressed there,
    // while the quit of frame 9 stays back.
    pump.beginFrame(6);
    replay.feedFrame(pump);
    EXPECT_TRUE(pump.state().pressed(Key::A));
    EXPECT_TRUE(pump.state().pressed(Key::B));
    EXPECT_FALSE(replay.finished());
    pump.beginFrame(9);
    replay.feedFrame(pump);
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(pump.lifecycle().size(), 1u);
}

}  // namespace
}  // namespace tb
