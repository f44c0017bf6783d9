#pragma once
// A falling volley: a row of numberBullet bullets, space apart and centred on where it is placed, that
// hang still for `delay` seconds, then all fall at `speed`.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class FallingProjectileBullet : public engine::Component {
 public:
  const engine::ObjectTemplate* bullet = nullptr;  ///< a FallingProjectileBulletBullet template
  float speed = 10;
  float delay = 1;    ///< seconds the row hangs before it falls
  float space = 1.5f;  ///< between neighbouring bullets
  int numberBullet = 4;
  std::vector<engine::ObjectRef> bullets;

  /// Sets the volley up from code before its first frame.
  void Init(int _numberBullet, float _delay, float _speed, float _space);
  /// Lets every bullet of the row fall.
  void Action();

  void Start() override;
  static void Declare(engine::TypeBuilder<FallingProjectileBullet>& t);
};
