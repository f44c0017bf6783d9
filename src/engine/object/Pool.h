#pragma once
// The object pool: effects and projectiles are taken from it, used, and end by deactivation; a
// deactivated instance is handed out again.
#include "engine/base/Math.h"

namespace engine {

class ObjectTemplate;
class SceneObject;

class Pool {
 public:
  /// The next free instance of `t` (a new one when all are in use), placed at `position`, active or not.
  static SceneObject* Spawn(const ObjectTemplate& t, Vec3 position, bool activated = true);
  /// As above, at the template's own position.
  static SceneObject* Spawn(const ObjectTemplate& t, bool activated = true);
  /// Instances held for `t` (in use or free), for tests.
  static int Count(const ObjectTemplate& t);
};

}  // namespace engine
