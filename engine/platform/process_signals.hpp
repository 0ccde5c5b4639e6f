#pragma once
// What the system can do to the running game by signal. A stop request (Ctrl-C, SIGTERM from a
// service manager) ends the run the way a closed window does, so the game saves first; a
// file-size limit makes a write fail the way a full disk does instead of ending the process.
// The browser has no signals: there these do nothing and no stop is ever requested.

namespace tb {

// From now on SIGINT and SIGTERM only note the request; a second one ends the process at once,
// for a run that does not get to its end.
void catchStopSignals();
// Whether a stop was requested since catchStopSignals(). The frame loop asks once a frame.
bool stopRequested();

// Writes past the file-size limit (ulimit -f) fail with an error instead of raising SIGXFSZ,
// whose default ends the process without a word.
void ignoreFileSizeSignal();

}  // namespace tb
