/*
 * Turns a request for a short text into a pooled object standing over a world point. ShowText
 * picks a template, spawns a copy and fills in its parent, text, colour and position before
 * switching it on. From then on LateUpdate converts the kept world point to canvas coordinates
 * again through PlaceOverWorldPoint.
 */
#include "ui/FloatingText.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/object/Pool.h"
#include "engine/render/Camera.h"
#include "ui/MenuManager.h"

using namespace engine;

void FloatingText::Declare(TypeBuilder<FloatingText>& t) {
  t.Field("floatingText", &FloatingText::floatingText);
}

UiText* FloatingText::Label() {
  // A label assigned beforehand wins; otherwise the one on the same object is found on first use
  // and kept.
  if (!floatingText) floatingText = gameObject().GetComponent<UiText>();
  return floatingText.get();
}

void FloatingText::SetText(const std::string& text, Color color) {
  if (UiText* label = Label()) {
    label->color = color;
    label->SetText(text);
  }
}

void FloatingText::SetText(const std::string& text, Color color, Vec2 worldPos) {
  SetText(text, color);
  currentPos = worldPos;
  Place();
}

void PlaceOverWorldPoint(UiRect& rect, Vec2 world) {
  Camera* camera = Camera::main();
  SceneObject* holder = rect.gameObject().parent();
  if (!camera || !holder) return;
  const Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
  const UiFrame frame = UiRect::FrameOf(*holder);
  // The layout measures y from the opposite edge, so it is flipped: with a screen height of 1080,
  // a y of 200 becomes 880.
  const Vec2 layout = frame.ToLayout({screen.x, frame.screenHeight - screen.y});
  // Both anchors sit on the parent's zero corner, which makes anchoredPosition a plain offset from
  // that corner; hence the subtraction of the parent's minimum below.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.anchoredPosition = layout - frame.rect.min;
}

void FloatingText::Place() {
  UiText* label = Label();
  if (auto* rect = label ? label->gameObject().GetComponent<UiRect>() : nullptr)
    PlaceOverWorldPoint(*rect, currentPos);
}

void FloatingTextManager::Declare(TypeBuilder<FloatingTextManager>& t) {
  t.Field("FloatingText", &FloatingTextManager::FloatingText);
}

const ObjectTemplate* FloatingTextManager::Template() const {
  if (FloatingText) return FloatingText;
  // The manager's own template takes precedence over the one on the game manager.
  return GameManager::Instance ? GameManager::Instance->FloatingText : nullptr;
}

void FloatingTextManager::ShowText(const FloatingTextParameter& para, Vec2 ownerPosition) {
  const ObjectTemplate* made = Template();
  if (!made) {
    Log::Error("Need place FloatingText to GameManage object");
    return;
  }
  // Spawned switched off, so the copy is not seen with the text or place of its previous use.
  SceneObject* o = Pool::Spawn(*made, false);
  if (!o) return;
  if (MenuManager::Instance) o->SetParent(&MenuManager::Instance->gameObject(), false);
  // The leading :: is needed because this class has a member named FloatingText that hides the
  // type.
  if (auto* text = o->GetComponent<::FloatingText>())
    text->SetText(para.message, para.textColor, ownerPosition + para.localTextOffset);
  o->SetActive(true);
}

void FloatingTextManager::ShowText(const std::string& text, Vec2 worldPosition, Color color) {
  ShowText(FloatingTextParameter{text, {0, 0}, color}, worldPosition);
}

INKBLADE_COMPONENT(FloatingText)
INKBLADE_COMPONENT(FloatingTextManager)
