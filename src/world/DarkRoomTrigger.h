#pragma once
// An overlay over a room that fades while the player is inside: a dark room's night clears
// (`ToTransparent`), or a cover fills in (`ToFill`). It fades its own sprite and tile map, whichever it has.
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiled/TilemapRenderer.h"

class DarkRoomTrigger : public engine::Component {
 public:
  enum class Type { ToTransparent = 0, ToFill = 1 };
  Type type = Type::ToTransparent;
  bool overPlayer = false;  ///< draws the overlay on the sorting layer "Top"

  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::TilemapRenderer> tileMap;
  engine::Color oriColor = engine::Color::White();

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<DarkRoomTrigger>& t);

 private:
  bool IsPlayer(const engine::Collider2D& other) const;
  void FadeTo(float alpha);
  engine::LayerMask players_;
};
