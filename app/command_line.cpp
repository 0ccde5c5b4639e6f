/*
 * Turns the words of a command line into an Options value, or into a single error message when
 * something does not fit. The parser looks each word up in a constant table, whose entry converts
 * the value and writes it into Options, returning a phrase that the parser builds into the error.
 * Rules between flags are checked after the last word, so the order in which flags are given does
 * not matter to them. Nothing here touches the disk or keeps state between calls; acting on the
 * options is left to the caller.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/quoted_text.hpp"

namespace tb {
namespace {

constexpr std::string_view kProgram = "towerbreaker: ";
// As long as the most frames a run can be given (2147483647) last at 60 a second: a longer run
// would never end.
constexpr double kMostSeconds = 35791394;

// Each flag stores its value and, when the value does not fit, returns what the flag needs
// (the message reads "--flag needs <that>, got '<value>'"); empty means accepted.
using Apply = std::string_view (*)(Options&, std::string_view value);

// One row of the table. An empty valueName does more than shape the usage text: it makes the
// parser refuse a value for that flag. The views point at string literals and apply is a plain
// function pointer, so the row's lambdas cannot capture anything.
struct Flag {
    std::string_view name;
    std::string_view valueName;  // shown in the usage text; empty for a flag without a value
    std::string_view description;
    Apply apply;
};

// Leaves out untouched unless the whole text is accepted. from_chars takes neither leading blanks
// nor a plus sign, so "+5" and " 5" are refused along with "5x".
std::string_view positiveInt(std::string_view text, std::optional<int>& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Also tells apart the two ways to overflow: on out of range, end still lies past the digits,
    // so "2147483648" gets the message about the largest number, while "-99999999999" and
    // "99999999999x" get the one about a whole number above 0.
    const bool digitsOnly =
        !text.empty() && text.front() != '-' && end == text.data() + text.size();
    if (error == std::errc::result_out_of_range && digitsOnly)
        return "a whole number no larger than 2147483647";
    if (error != std::errc() || !digitsOnly || value <= 0) return "a whole number above 0";
    out = value;
    return {};
}

std::string_view positiveSeconds(std::string_view text, std::optional<double>& out) {
    // strtod alone would also take leading blanks, signs, hex, "inf" and "nan".
    const bool plain =
        !text.empty() &&
        (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.') &&
        text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
    // strtod reads up to a terminating zero, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    const double value = plain ? std::strtod(copy.c_str(), &end) : 0.0;
    // The character check lets through text such as "1-2" or "1e"; strtod stops early there, and
    // comparing end with the end of the copy refuses it. "1e999" becomes infinity and fails
    // isfinite. When plain is false, end is still null, but the first test has already decided.
    if (!plain || end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0.0)
        return "a number of seconds above 0";
    // At 60 frames a second, 35791394 seconds are 2147483640 frames, which still fits an int.
    if (value > kMostSeconds) return "a number of seconds no larger than 35791394";
    out = value;
    return {};
}

// Zero is a valid seed, unlike the counts above. For an unsigned type from_chars accepts no minus
// sign, so "-1" is refused and does not wrap to the largest value.
std::string_view seedValue(std::string_view text, std::optional<std::uint64_t>& out) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return "a whole number from 0 to 18446744073709551615";
    out = value;
    return {};
}

// Only emptiness is checked, as in "--data-dir="; whether the path exists or can be written is not
// looked at here. The caller passes need so that folders and files get their own wording.
std::string_view pathValue(std::string_view text, std::optional<std::filesystem::path>& out,
                           std::string_view need) {
    if (text.empty()) return need;
    out = std::filesystem::path(text);
    return {};
}

// "A-B" or a single seed; at most a million games in a batch.
std::string_view seedRange(std::string_view text, std::optional<SeedRange>& out) {
    constexpr std::string_view need = "seeds as FIRST-LAST, FIRST no larger than LAST";
    // Without a dash this is npos, and substr(0, npos) is the whole text, so a single seed takes
    // the same path. With "1-2-3" the second part is "2-3", which seedValue refuses; "5-" leaves
    // an empty second part, refused too.
    const std::size_t dash = text.find('-');
    std::optional<std::uint64_t> first, last;
    if (!seedValue(text.substr(0, dash), first).empty()) return need;
    if (dash == std::string_view::npos)
        last = first;
    else if (!seedValue(text.substr(dash + 1), last).empty())
        return need;
    // Must come before the subtraction below, which is unsigned and would wrap for a reversed
    // range.
    if (*first > *last) return need;
    // Compares the difference and not the count, because adding 1 would overflow for
    // 0-18446744073709551615. 0-999999 differs by 999999 and passes as a million seeds; 0-1000000
    // is one too many.
    if (*last - *first >= 1000000) return "a range of at most 1000000 seeds";
    out = SeedRange{*first, *last};
    return {};
}

// "WxH", each side a whole number of pixels from 64 up, so phone shapes can be tried on a desktop.
std::string_view windowSize(std::string_view text, std::optional<std::pair<int, int>>& out) {
    constexpr std::string_view need = "a size WIDTHxHEIGHT of at least 64x64 pixels";
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return need;
    std::optional<int> width, height;
    // The order matters: width and height are dereferenced only once both conversions have
    // succeeded. Both bounds are inclusive, so 64 and 16384 are accepted. "640x480x2" fails
    // because the second part is "480x2".
    if (!positiveInt(text.substr(0, x), width).empty() ||
        !positiveInt(text.substr(x + 1), height).empty() || *width < 64 || *height < 64 ||
        *width > 16384 || *height > 16384)
        return need;
    out = std::make_pair(*width, *height);
    return {};
}

constexpr std::string_view kFolder = "a folder";
constexpr std::string_view kFile = "a file name";

// The one list of flags: the parser and the usage text both read it.
constexpr Flag kFlags[] = {
    {"--help", "", "show this text and exit",
     [](Options& o, std::string_view) -> std::string_view {
         o.help = true;
         return {};
     }},
    {"--headless", "", "run without a window or sound",
     [](Options& o, std::string_view) -> std::string_view {
         o.headless = true;
         return {};
     }},
    {"--autopilot", "", "let the built-in player drive, shoot and finish levels",
     [](Options& o, std::string_view) -> std::string_view {
         o.autopilot = true;
         return {};
     }},
    {"--fixed-step", "", "advance every frame by the same time step (repeatable runs)",
     [](Options& o, std::string_view) -> std::string_view {
         o.fixedStep = true;
         return {};
     }},
    {"--verbose", "", "also print the game's debug lines (cannon angle, joystick, damage)",
     [](Options& o, std::string_view) -> std::string_view {
         o.verbose = true;
         return {};
     }},
    {"--frames", "N", "stop after N frames",
     [](Options& o, std::string_view v) { return positiveInt(v, o.frames); }},
    {"--seconds", "S", "stop after S seconds",
     [](Options& o, std::string_view v) { return positiveSeconds(v, o.seconds); }},
    {"--seed", "N", "fix the random numbers, so a run can be repeated",
     [](Options& o, std::string_view v) { return seedValue(v, o.seed); }},
    {"--data-dir", "DIR", "keep the saved progress in DIR (default $XDG_DATA_HOME/towerbreaker)",
     [](Options& o, std::string_view v) { return pathValue(v, o.dataDir, kFolder); }},
    {"--screenshot", "DIR", "write the frames as PNG pictures into DIR",
     [](Options& o, std::string_view v) { return pathValue(v, o.screenshotDir, kFolder); }},
    {"--screenshot-every", "N", "with --screenshot, write only every Nth frame (default 1)",
     [](Options& o, std::string_view v) {
         // screenshotEvery is a plain int with a default, so the value goes through a local
         // optional and is copied only when accepted. It has to stay above 0, as the frame loop
         // takes the frame number modulo it.
         std::optional<int> every;
         const std::string_view need = positiveInt(v, every);
         if (every) o.screenshotEvery = *every;
         return need;
     }},
    {"--record", "FILE", "record the player's input into FILE",
     [](Options& o, std::string_view v) { return pathValue(v, o.record, kFile); }},
    {"--input", "FILE", "play the input recorded in FILE instead of live input",
     [](Options& o, std::string_view v) { return pathValue(v, o.input, kFile); }},
    {"--window", "WxH", "open the window at this size in pixels (default 1280x720)",
     [](Options& o, std::string_view v) { return windowSize(v, o.window); }},
    {"--fullscreen", "", "play in a full-screen window",
     [](Options& o, std::string_view) -> std::string_view {
         o.fullscreen = true;
         return {};
     }},
    {"--check-assets", "", "check every authored file, report what is wrong, and exit",
     [](Options& o, std::string_view) -> std::string_view {
         o.checkAssets = true;
         return {};
     }},
    {"--ads-game-id", "ID", "the game's identifier at the ads service",
     [](Options& o, std::string_view v) -> std::string_view {
         if (v.empty()) return "an identifier";
         o.adsGameId = std::string(v);
         return {};
     }},
    {"--ads-test-mode", "on|off", "ask the ads service for test ads",
     [](Options& o, std::string_view v) -> std::string_view {
         if (v != "on" && v != "off") return "on or off";
         // "off" is stored as false, which differs from the flag not being given at all, when the
         // optional stays empty.
         o.adsTestMode = v == "on";
         return {};
     }},
    {"--ads-fail", "init|load|show",
     "make the test ads fail at that step (may be given more than once)",
     [](Options& o, std::string_view v) -> std::string_view {
         // Each use sets one of the three switches and leaves the others alone, so "--ads-fail
         // init --ads-fail show" turns on both.
         bool* step = v == "init"   ? &o.adsFail.init
                      : v == "load" ? &o.adsFail.load
                      : v == "show" ? &o.adsFail.show
                                    : nullptr;
         if (!step) return "init, load or show";
         *step = true;
         return {};
     }},
    {"--graphics", "low|medium|high", "draw with that graphics quality (default high)",
     [](Options& o, std::string_view v) -> std::string_view {
         o.graphics = graphicsQualityNamed(v);
         return o.graphics ? std::string_view{} : "low, medium or high";
     }},
    {"--seeds", "A-B", "with --headless --autopilot, play seeds A to B, each in its own process",
     [](Options& o, std::string_view v) { return seedRange(v, o.seeds); }},
    {"--jobs", "N", "with --seeds, play N games at once (default: one per core)",
     [](Options& o, std::string_view v) { return positiveInt(v, o.jobs); }},
};

// Matches the full name exactly, so shortened flags are not found. The pointer refers to the
// constant table and stays valid for the whole run; null means an unknown name.
const Flag* findFlag(std::string_view name) {
    for (const Flag& flag : kFlags)
        if (flag.name == name) return &flag;
    return nullptr;
}

}  // namespace

// Stops at the first problem, and the options read so far stay in the result next to the error, so
// callers must test ok() first. A flag given twice is applied twice, and for single values the
// later one wins.
CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine result;
    const auto fail = [&](std::string message) {
        result.error = std::string(kProgram) + message;
        return result;
    };
    // Options cannot answer this afterwards: its screenshotEvery is 1 both by default and after
    // "--screenshot-every 1".
    bool screenshotEveryGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (!word.starts_with("-") || word == "-")
            return fail("unexpected argument " + quotedExcerpt(word) + " (see --help)");
        // Only the first '=' separates, so "--data-dir=a=b" gives the value "a=b".
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        const Flag* flag = findFlag(name);
        if (!flag) return fail("unknown option " + quotedExcerpt(name) + " (see --help)");

        std::string_view value;
        if (flag->valueName.empty()) {
            if (equals != std::string_view::npos)
                return fail(std::string(name) + " takes no value, got " +
                            quotedExcerpt(word.substr(equals + 1)));
        } else if (equals != std::string_view::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Moves past the value so the loop does not read it as a flag. Only a next word
            // starting with "--" counts as a missing value: "--frames -5" reaches positiveInt and
            // gets its message, and a value that itself begins with "--" has to be written with
            // '='.
            value = args[++i];
        } else {
            return fail(std::string(name) + " is missing its value (" + std::string(name) + " " +
                        std::string(flag->valueName) + ")");
        }
        if (const std::string_view need = flag->apply(result.options, value); !need.empty())
            return fail(std::string(name) + " needs " + std::string(need) + ", got " +
                        quotedExcerpt(value));
        screenshotEveryGiven = screenshotEveryGiven || name == "--screenshot-every";
    }
    if (screenshotEveryGiven && !result.options.screenshotDir)
        return fail("--screenshot-every needs --screenshot DIR as well");
    const Options& o = result.options;
    if (o.jobs && !o.seeds) return fail("--jobs needs --seeds A-B as well");
    if (o.seeds && (!o.headless || !o.autopilot))
        return fail("--seeds needs --headless and --autopilot as well");
    // These are optionals tested for presence, not for their value, so "--seed 0" conflicts as
    // well.
    if (o.seeds && (o.seed || o.dataDir || o.record || o.input || o.screenshotDir))
        return fail(
            "--seeds gives each game its own seed and data folder: leave out --seed, "
            "--data-dir, --record, --input and --screenshot");
    return result;
}

std::string helpText() {
    // Widest left column, found in a first pass. "--graphics low|medium|high" sets it at 10 + 1 +
    // 15 = 26.
    std::size_t width = 0;
    for (const Flag& flag : kFlags)
        width = std::max(width, flag.name.size() + 1 + flag.valueName.size());
    std::string text =
        "usage: towerbreaker [options]\n"
        "Plays Tower Breaker. A bad option or value ends the run with exit code 2.\n\n";
    for (const Flag& flag : kFlags) {
        std::string left = std::string(flag.name);
        if (!flag.valueName.empty()) left += " " + std::string(flag.valueName);
        // The subtraction cannot wrap, since width is at least the length of any left part.
        // "--help" gets 26 - 6 + 2 = 22 spaces, so its description starts after 30 characters like
        // the others.
        text += "  " + left + std::string(width - left.size() + 2, ' ') +
                std::string(flag.description) + "\n";
    }
    return text;
}

}  // namespace tb
