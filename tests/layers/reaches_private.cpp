// The drawing layer reaching for the physics layer's private world: must not compile.
#include "engine/physics/PhysicsWorld.h"
