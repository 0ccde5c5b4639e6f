/*
 * Prints notes to standard error, stamped with the frame and time last given to at(). The
 * environment is read once, at construction.
 */
#include "app/autopilot/trace.hpp"

#include <cstdio>
#include <cstdlib>

namespace tb::autopilot {

Trace::Trace() : on_(std::getenv("TB_AUTOPILOT_TRACE") != nullptr) {}

void Trace::note(std::string_view line) const {
    if (!on_) return;
    std::fprintf(stderr, "autopilot frame %llu (%.2f s): %.*s\n",
                 static_cast<unsigned long long>(frame_), time_, static_cast<int>(line.size()),
                 line.data());
}

}  // namespace tb::autopilot
