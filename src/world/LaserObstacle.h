#pragma once
// A laser beam: straight from its start point to its end point, stopped by the first thing in its way,
// or bouncing off what it meets (mirrors) for a number of segments. It hurts the player it touches every
// frame (the player's hurt blink limits what that costs) and shows a glow where each segment ends.
#include <vector>

#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

class Player;

class LaserObstacle : public engine::Component, public ICheckedData {
 public:
  enum class Type : int { Normal = 0, Reflect = 1 };

  Type type = Type::Normal;
  float laserLength = 30;  ///< total length of a bouncing beam, units
  int numberReflect = 3;   ///< most segments of a bouncing beam, and the number of glows
  const engine::ObjectTemplate* laserContactFX = nullptr;
  engine::ObjectRef startPoint, endPoint;  ///< a bouncing beam leaves startPoint along its up direction
  engine::LayerMask reflectLayer;          ///< what a bouncing beam hits
  int damage = 100;
  const engine::AudioClip* soundKillPlayer = nullptr;
  float lineWidth = 0.2f;
  int lineCorner = 90;  ///< corner vertices of the drawn line (the renderer joins segments itself)
  const engine::Sprite* lineMat = nullptr;
  engine::Color lineColor{1, 0.25f, 0.2f, 1};

  engine::Ref<engine::LineRenderer> lineRen;
  std::vector<engine::ObjectRef> contactFXList;

  std::string DataProblem() const override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<LaserObstacle>& t);

 private:
  void CastStraight(engine::Vec2 from);
  void CastReflecting(engine::Vec2 from);
  /// Line point `k` (k >= 1) at `p`: the line gets k + 1 points and glow k - 1 moves to `p`.
  void SetLinePoint(int k, engine::Vec2 p);
  void ShowGlow(int index, bool shown);
  void HurtIfPlayer(engine::SceneObject* hit, engine::Vec2 at);

  engine::Ref<Player> player_;
};
