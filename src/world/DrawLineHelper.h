#pragma once
// Draws a line through the active children of a path object: once at the start (a track, a rope), or
// every frame when the points move.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

class DrawLineHelper : public engine::Component {
 public:
  engine::ObjectRef Paths;  ///< its active children are the line's points
  std::vector<engine::ObjectRef> objectLocalWaypoints;
  float lineWidth = 0.2f;
  const engine::Sprite* lineMat = nullptr;
  bool closeLine = false;
  engine::Ref<engine::LineRenderer> lineRen;
  bool updateOnPlay = false;

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<DrawLineHelper>& t);

 private:
  void DrawPoints();
};
