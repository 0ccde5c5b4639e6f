// Must not compile with the game's or the app's flags: SDL stays inside the engine's backends.
#include <SDL.h>
