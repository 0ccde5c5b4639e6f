/*
 * Writes input events as lines of text and reads such text back into events. Both ways of reading,
 * from memory and from a file, hand their lines in order to one LogBuilder, so the same checks and
 * messages apply. For a line that isn't blank or a comment, the builder makes a LineReader, checks
 * the frame number and lets readEvent() go by the next word. The first problem stops the reading,
 * and finish() then gives its message in place of the events. Writer and reader must agree on the
 * words and their order, or a written log won't load.
 */
#include "engine/input/input_log.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/quoted_text.hpp"
#include "engine/input/overload.hpp"

namespace tb {
namespace {

std::string number(float value) {
    // The shortest of two precisions that reads back as the same float.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    // Six digits do for 0.1, but 16777216 prints as 1.67772e+07, which reads back as 16777200, so
    // it is printed again with nine digits, enough for any finite float.
    if (std::strtof(text, nullptr) != value)
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string position(Vec2 p) {
    return number(p.x) + " " + number(p.y);
}

std::string_view phaseName(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Press:
            return "press";
        case PointerPhase::Drag:
            return "drag";
        case PointerPhase::Release:
            return "release";
        case PointerPhase::Cancel:
            return "cancel";
    }
    return {};
}

std::string_view downUp(bool down) {
    return down ? "down" : "up";
}

// Reads one line word by word; the first problem found is kept and ends the reading.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    // Takes the next word off the front of rest_: from "120 key down W" it returns "120" and
    // leaves " key down W", whose blank the next call skips. The word is a view into the line, and
    // an empty one means that nothing was left.
    std::string_view word() {
        const std::size_t start = rest_.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            rest_ = {};
            return {};
        }
        rest_.remove_prefix(start);
        const std::size_t end = std::min(rest_.find_first_of(" \t"), rest_.size());
        const std::string_view w = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return w;
    }

    // A word that must be there; what names it in the message when it is not.
    std::optional<std::string_view> need(std::string_view what) {
        const std::string_view w = word();
        if (w.empty()) return fail("missing " + std::string(what));
        return w;
    }

    template <class T>
    std::optional<T> integer(std::string_view what) {
        const std::optional<std::string_view> w = need(what);
        if (!w) return std::nullopt;
        T value{};
        const auto [end, ec] = std::from_chars(w->data(), w->data() + w->size(), value);
        // The whole word has to be used: "12x" stops at the x and is refused, as is a number too
        // large for T. from_chars takes no plus sign, and no minus sign for an unsigned T.
        if (ec != std::errc() || end != w->data() + w->size()) {
            return fail("expected " + std::string(what) + ", found " + quotedExcerpt(*w));
        }
        return value;
    }

    std::optional<float> real(std::string_view what) {
        const std::optional<std::string_view> w = need(what);
        if (!w) return std::nullopt;
        // strtof needs a null at the end, and a word cut from the line has none of its own, so it
        // is copied first.
        const std::string text(*w);
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        // strtof also accepts "inf" and "nan", and turns a number too large for a float into
        // infinity; the finite check refuses all three.
        if (end != text.c_str() + text.size() || !std::isfinite(value)) {
            return fail("expected " + std::string(what) + ", found " + quotedExcerpt(text));
        }
        return value;
    }

    // One of two words, read as true for the first and false for the second.
    std::optional<bool> choice(std::string_view what, std::string_view yes, std::string_view no) {
        const std::optional<std::string_view> w = need(what);
        if (!w) return std::nullopt;
        if (*w == yes) return true;
        if (*w == no) return false;
        return fail(std::string(what) + " must be '" + std::string(yes) + "' or '" +
                    std::string(no) + "', not " + quotedExcerpt(*w));
    }

    template <class E>
    std::optional<E> named(std::string_view what, std::optional<E> (*fromName)(std::string_view)) {
        const std::optional<std::string_view> w = need(what);
        if (!w) return std::nullopt;
        if (std::optional<E> value = fromName(*w)) return value;
        return fail("unknown " + std::string(what) + " " + quotedExcerpt(*w));
    }

    bool atEnd() {
        const std::string_view extra = word();
        if (extra.empty()) return true;
        fail("unexpected " + quotedExcerpt(extra) + " at the end of the line");
        return false;
    }

    // Returning nullopt_t lets a reader of any type end with "return fail(...)". The first reason
    // stays; a later one doesn't replace it.
    std::nullopt_t fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return std::nullopt;
    }
    const std::string& error() const { return error_; }

private:
    std::string_view rest_;
    std::string error_;
};

std::optional<InputEvent> readPointer(LineReader& in) {
    const std::optional<int> id = in.integer<int>("pointer id");
    if (!id) return std::nullopt;
    if (*id < 0) return in.fail("pointer id " + std::to_string(*id) + " is negative");
    const std::optional<std::string_view> phase = in.need("pointer phase");
    if (!phase) return std::nullopt;
    // A cancel has no coordinates, so it returns before they are read, and any that follow are
    // refused by atEnd(). InputState supplies the pointer's last position itself.
    if (*phase == "cancel") return PointerEvent{*id, PointerPhase::Cancel};
    PointerPhase p;
    if (*phase == "press") {
        p = PointerPhase::Press;
    } else if (*phase == "drag") {
        p = PointerPhase::Drag;
    } else if (*phase == "release") {
        p = PointerPhase::Release;
    } else {
        return in.fail("pointer phase must be press, drag, release or cancel, not " +
                       quotedExcerpt(*phase));
    }
    const std::optional<float> x = in.real("x position");
    if (!x) return std::nullopt;
    const std::optional<float> y = in.real("y position");
    if (!y) return std::nullopt;
    return PointerEvent{*id, p, Vec2(*x, *y)};
}

std::optional<InputEvent> readGamepad(LineReader& in) {
    const std::optional<std::string_view> what = in.need("gamepad event");
    if (!what) return std::nullopt;
    if (*what == "removed") return GamepadRemovedEvent{};
    if (*what == "button") {
        const std::optional<bool> down = in.choice("button state", "down", "up");
        if (!down) return std::nullopt;
        const auto button = in.named<GamepadButton>("gamepad button", gamepadButtonFromName);
        if (!button) return std::nullopt;
        return GamepadButtonEvent{*button, *down};
    }
    if (*what == "axis") {
        const auto axis = in.named<GamepadAxis>("gamepad axis", gamepadAxisFromName);
        if (!axis) return std::nullopt;
        // Read as a long first, so that 40000 gets the message about the range; read straight into
        // 16 bits it would fail as if it weren't a number.
        const std::optional<long> raw = in.integer<long>("axis value");
        if (!raw) return std::nullopt;
        if (*raw < -32768 || *raw > 32767) {
            return in.fail("axis value " + std::to_string(*raw) + " is outside -32768..32767");
        }
        return GamepadAxisEvent{*axis, static_cast<std::int16_t>(*raw)};
    }
    return in.fail("gamepad event must be button, axis or removed, not " + quotedExcerpt(*what));
}

// Reads the words of one event and nothing after them; add() checks for leftovers. Whenever no
// event is returned, the reason has been recorded in the reader.
std::optional<InputEvent> readEvent(LineReader& in) {
    const std::optional<std::string_view> kind = in.need("event after the frame number");
    if (!kind) return std::nullopt;
    if (*kind == "key") {
        const std::optional<bool> down = in.choice("key state", "down", "up");
        if (!down) return std::nullopt;
        const std::optional<Key> key = in.named<Key>("key", keyFromName);
        if (!key) return std::nullopt;
        return KeyEvent{*key, *down};
    }
    if (*kind == "pointer") return readPointer(in);
    if (*kind == "wheel") {
        const std::optional<float> steps = in.real("wheel steps");
        if (!steps) return std::nullopt;
        return WheelEvent{*steps};
    }
    if (*kind == "gamepad") return readGamepad(in);
    if (*kind == "focus") {
        const std::optional<bool> gained = in.choice("focus change", "gained", "lost");
        if (!gained) return std::nullopt;
        return FocusEvent{*gained};
    }
    if (*kind == "app") {
        const std::optional<bool> front = in.choice("app change", "foreground", "background");
        if (!front) return std::nullopt;
        return AppStateEvent{*front};
    }
    if (*kind == "quit") return QuitEvent{};
    return in.fail("unknown event " + quotedExcerpt(*kind));
}

std::string tooLarge() {
    return "larger than " + std::to_string(kMaxInputLogBytes >> 20) +
           " MiB, too large for a recording";
}

std::string lineTooLong() {
    return "the line is longer than " + std::to_string(kMaxInputLineBytes) + " bytes";
}

// Takes a log's lines one by one, from text in memory or from a file, and keeps the first
// problem with its line number.
class LogBuilder {
public:
    explicit LogBuilder(std::string_view source) : source_(source) {}

    // False once a line is damaged: the reading ends there.
    bool add(std::string_view line) {
        // Counted before any check, so blank and comment lines count too and the number in a
        // message is the line's place in the text, starting from 1.
        ++lineNumber_;
        if (line.size() > kMaxInputLineBytes) return refuseLine(lineNumber_, lineTooLong());
        // Lines are split at the newline alone, so a log with Windows line ends still has the
        // carriage return here. It counts towards the length limit above.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') return true;

        LineReader in(line);
        const std::optional<FrameNumber> frame = in.integer<FrameNumber>("frame number");
        // Frames may repeat but not fall: after 130 another 130 is accepted and 129 is refused.
        // InputReplay depends on this order, because it stops at the first entry that lies past
        // the current frame.
        if (frame && *frame > kLastLoggedFrame) {
            in.fail("frame " + std::to_string(*frame) + " is past the last frame a run can have, " +
                    std::to_string(kLastLoggedFrame));
        } else if (frame && !log_.empty() && *frame < log_.back().frame) {
            in.fail("frame " + std::to_string(*frame) + " comes after frame " +
                    std::to_string(log_.back().frame));
        }
        std::optional<InputEvent> event;
        // An error from the frame checks leaves event empty. So once there is an event, the frame
        // was read and is in range, and *frame can be used below.
        if (in.error().empty()) event = readEvent(in);
        if (event && in.atEnd()) {
            log_.push_back({*frame, *event});
            return true;
        }
        return refuseLine(lineNumber_, in.error());
    }

    // The line after the last one added.
    std::size_t nextLine() const { return lineNumber_ + 1; }

    // Ends the reading at a line: "<source>:<line>: <reason>", and no events.
    bool refuseLine(std::size_t line, const std::string& reason) {
        return refuse(std::to_string(line) + ": " + reason);
    }
    // Ends the reading for the whole file: "<source>: <reason>".
    bool refuseFile(const std::string& reason) { return refuse(" " + reason); }

    // To be called once, at the end, as it moves the log or the message out. After an error the
    // events read so far are not returned.
    Result<InputLog> finish() {
        if (!error_.empty()) return fail(std::move(error_));
        return std::move(log_);
    }

private:
    bool refuse(const std::string& where) {
        // The colon after the source is added here: "12: reason" becomes "<source>:12: reason",
        // and " reason" becomes "<source>: reason".
        error_ = std::string(source_) + ":" + where;
        return false;
    }

    std::string_view source_;
    std::size_t lineNumber_ = 0;
    InputLog log_;
    std::string error_;  // the first problem; empty while every line read
};

}  // namespace

std::string formatInputEvent(const InputEvent& event) {
    return std::visit(
        Overload{
            [](const KeyEvent& e) {
                return "key " + std::string(downUp(e.down)) + " " + std::string(keyName(e.key));
            },
            [](const PointerEvent& e) {
                std::string line =
                    "pointer " + std::to_string(e.pointer) + " " + std::string(phaseName(e.phase));
                if (e.phase != PointerPhase::Cancel) line += " " + position(e.position);
                return line;
            },
            [](const WheelEvent& e) { return "wheel " + number(e.steps); },
            [](const GamepadButtonEvent& e) {
                return "gamepad button " + std::string(downUp(e.down)) + " " +
                       std::string(gamepadButtonName(e.button));
            },
            [](const GamepadAxisEvent& e) {
                return "gamepad axis " + std::string(gamepadAxisName(e.axis)) + " " +
                       std::to_string(e.raw);
            },
            [](const GamepadRemovedEvent&) { return std::string("gamepad removed"); },
            [](const FocusEvent& e) {
                return std::string(e.focused ? "focus gained" : "focus lost");
            },
            [](const AppStateEvent& e) {
                return std::string(e.foreground ? "app foreground" : "app background");
            },
            [](const QuitEvent&) { return std::string("quit"); },
        },
        event);
}

std::string formatInputLog(std::span<const LoggedInput> log) {
    std::string text;
    for (const LoggedInput& entry : log) {
        text += std::to_string(entry.frame) + " " + formatInputEvent(entry.event) + "\n";
    }
    return text;
}

Result<InputLog> parseInputLog(std::string_view text, std::string_view source) {
    LogBuilder builder(source);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (!builder.add(text.substr(0, end))) break;
        // Drops the newline as well. For a last line without one, end + 1 would be one past the
        // size, which remove_prefix() doesn't allow, hence the limit.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return builder.finish();
}

Result<InputLog> readInputLogFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // The builder keeps only a view of this name, so the string is declared first and has to live
    // as long as the builder.
    const std::string name = file.string();
    LogBuilder builder(name);
    std::error_code error;
    // With an error code these calls don't throw. A missing file is neither a folder nor a regular
    // file, so it goes on to the open below and is refused there.
    const fs::file_status status = fs::status(file, error);
    if (fs::is_directory(status)) {
        return fail("cannot read the input file " + name + ": it is a folder");
    }
    // A regular file says its size up front; a pipe or a device is counted as it is read.
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(file, error);
        if (!error && size > kMaxInputLogBytes) {
            builder.refuseFile(tooLarge());
            return builder.finish();
        }
    }
    // Binary mode keeps every byte, so the count below agrees with the size on disk; add() takes
    // care of carriage returns.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail("cannot read the input file " + name);
    }
    // Room for the longest line and one character more, which shows a line too long.
    std::vector<char> buffer(kMaxInputLineBytes + 2);
    std::uintmax_t total = 0;
    // getline() fails both when nothing is left in the file and when the buffer is full. Only in
    // the second case were characters read, so the body still runs to report it.
    while (in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
           in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        if (total > kMaxInputLogBytes) {
            builder.refuseFile(tooLarge());
            return builder.finish();
        }
        // Failing with characters read: the buffer filled before the line's end.
        if (in.fail()) {
            builder.refuseLine(builder.nextLine(), lineTooLong());
            return builder.finish();
        }
        // The newline was read too, unless the file ended first.
        const std::size_t length = in.eof() ? got : got - 1;
        if (!builder.add(std::string_view(buffer.data(), length)) || in.eof()) break;
    }
    // A read error can end the loop much as the end of the file does; without this check the part
    // read so far would pass for a whole recording.
    if (in.bad()) builder.refuseLine(builder.nextLine(), "cannot read the file further");
    return builder.finish();
}

}  // namespace tb
