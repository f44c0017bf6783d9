/*
 * Fades a cover in or out as the player enters and leaves a trigger area. Start sets the resting
 * alpha from the type and remembers it in oriColor; entering fades to the opposite alpha and
 * leaving fades back. The cover may be a sprite, a tilemap or both, and a missing renderer is
 * skipped.
 */
#include "world/DarkRoomTrigger.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Effects.h"
#include "engine/tiled/TilemapFade.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kTypeNames = DeclareEnum<DarkRoomTrigger::Type>(
    {{"ToTransparent", DarkRoomTrigger::Type::ToTransparent}, {"ToFill", DarkRoomTrigger::Type::ToFill}});
constexpr float kFadeSeconds = 0.5f;
constexpr int kBehindOrder = -10;
}  // namespace

void DarkRoomTrigger::Declare(TypeBuilder<DarkRoomTrigger>& t) {
  // Data names it "darkType": a component's "type" key in a template names the component itself.
  t.Field("darkType", &DarkRoomTrigger::type);
  t.Field("overPlayer", &DarkRoomTrigger::overPlayer);
}

void DarkRoomTrigger::Start() {
  // Objects on either of these two layers count as the player, so the trigger also answers while
  // the player is on IgnoreAll.
  players_ = Layers::GetMask({"Player", "IgnoreAll"});
  sprite = gameObject().GetComponent<SpriteRenderer>();
  tileMap = gameObject().GetComponent<TilemapRenderer>();
  // ToTransparent rests at 1 and goes to 0 on entry; ToFill rests at 0 and goes to 1.
  oriColor = {1, 1, 1, type == Type::ToTransparent ? 1.f : 0.f};
  if (SpriteRenderer* s = sprite.get()) {
    s->color = oriColor;
    if (overPlayer) s->sortingLayer = "Top";
    s->sortingOrder = kBehindOrder;
  }
  if (TilemapRenderer* m = tileMap.get()) m->color = oriColor;
}

bool DarkRoomTrigger::IsPlayer(const Collider2D& other) const {
  return players_.Contains(other.gameObject().layer());
}

void DarkRoomTrigger::FadeTo(float alpha) {
  // White matches the colour set in Start, so only the alpha changes during a fade.
  const Color target{1, 1, 1, alpha};
  if (SpriteRenderer* s = sprite.get()) SpriteFade::FadeSprite(*s, target, kFadeSeconds);
  if (TilemapRenderer* m = tileMap.get()) TilemapFade::FadeTilemap(*m, target, kFadeSeconds);
}

void DarkRoomTrigger::OnTriggerEnter2D(Collider2D& other) {
  if (IsPlayer(other)) FadeTo(type == Type::ToTransparent ? 0.f : 1.f);
}

void DarkRoomTrigger::OnTriggerExit2D(Collider2D& other) {
  if (IsPlayer(other)) FadeTo(oriColor.a);
}

INKBLADE_COMPONENT(DarkRoomTrigger)
