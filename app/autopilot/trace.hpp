#pragma once
// What the autopilot is up to, one line per decision with the frame it was taken in, on standard
// error when the environment sets TB_AUTOPILOT_TRACE (headless runs keep the game's own log
// quiet). Lines that start with "moment:" mark what is worth a picture (scripts/screenshots
// picks its frames by them).
#include <cstdint>
#include <string_view>

namespace tb::autopilot {

class Trace {
public:
    Trace();
    bool on() const { return on_; }
    void at(std::uint64_t frame, double gameTime) {
        frame_ = frame;
        time_ = gameTime;
    }
    void note(std::string_view line) const;

private:
    bool on_;
    std::uint64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace tb::autopilot
