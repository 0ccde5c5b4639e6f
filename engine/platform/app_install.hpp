#pragma once
// Installing the game as an app on the phone's home screen. Only a browser offers it, when it
// finds the page installable (web/index.html keeps its offer); the desktop game is installed.

namespace tb {

// Whether the browser offers to install the game now; never on the desktop.
bool installOffered();

// Shows the browser's own install prompt. The offer is used up: installOffered() is false after
// it, until the browser offers again. Nothing happens without an offer.
void askToInstall();

}  // namespace tb
