// Must not compile with the game's or the app's flags: Bullet stays inside engine/physics.
#include <btBulletDynamicsCommon.h>
