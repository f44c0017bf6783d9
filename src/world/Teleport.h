#pragma once
// A teleport pair: two ends, each a TeleportPoint; the player entering one comes out at the other.
#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class TeleportPoint;

class Teleport : public engine::Component, public ICheckedData {
 public:
  engine::ObjectRef position1, position2;  ///< the two ends
  float teleportTimer = 1.2f;              ///< seconds the player stays unseen at the destination
  const engine::AudioClip* sound = nullptr;
  engine::ObjectRef lastObj;  ///< the object that has just come through (TeleportObj)

  /// Sends the player to the end that is not at `currentPos`.
  void TeleportPlayer(engine::Vec3 currentPos);
  /// Places `obj` at the end that is not at `currentPos`, unless it has just come through this pair.
  void TeleportObj(engine::Vec3 currentPos, engine::SceneObject& obj);
  /// The end that is not at `currentPos`: position2 when `currentPos` is position1's place, else position1.
  const engine::ObjectRef& OtherEnd(engine::Vec3 currentPos) const;

  std::string DataProblem() const override;
  /// Claims its two ends for this pair, and puts away an end of its own that the level replaced.
  void Start() override;
  static void Declare(engine::TypeBuilder<Teleport>& t);
};
