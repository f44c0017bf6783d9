#pragma once
// The arena gate: it slides shut (down, or up from below) once the player has walked through, and
// stays shut.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class CloseGateBoss : public engine::Component {
 public:
  enum class MoveType : int { Up2Down = 0, Down2Up = 1 };

  const engine::AudioClip* sound = nullptr;
  MoveType moveType = MoveType::Up2Down;
  bool active = false;
  engine::ObjectRef TheGate;
  float topLocalPos = 3, bottomLocalPos = -3;  ///< the gate's closed height, relative to this object
  bool openManual = false;

  /// Closes the gate (once).
  void ActiveTheGate();
  /// From now on only ActiveTheGate closes the gate, not the player walking in.
  void SetManual() { openManual = true; }

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<CloseGateBoss>& t);
};
