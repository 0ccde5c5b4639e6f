#include "engine/platform/process_signals.hpp"

#ifndef __EMSCRIPTEN__
#include <signal.h>

#include <initializer_list>
#endif

namespace tb {

#ifdef __EMSCRIPTEN__

void catchStopSignals() {}
bool stopRequested() {
    return false;
}
void ignoreFileSizeSignal() {}

#else

namespace {
// A signal handler can only leave a note in a flag of this type; it is process-wide by nature.
volatile sig_atomic_t stopSignal = 0;

void noteStop(int number) {
    stopSignal = number;
}
}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Restarted system calls, and the default back for the next signal: a second Ctrl-C ends a
    // run whose save hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : {SIGINT, SIGTERM}) {
        // A signal the starting shell ignores (a job started in the background) stays ignored.
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

bool stopRequested() {
    return stopSignal != 0;
}

void ignoreFileSizeSignal() {
    signal(SIGXFSZ, SIG_IGN);
}

#endif

}  // namespace tb
