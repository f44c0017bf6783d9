/*
 * Fades a panel through the opacity of its group, while the image only supplies the colour. Awake
 * publishes the object through instance, and Start hides it.
 */
#include "ui/BlackScreenUI.h"

using namespace engine;

void BlackScreenUI::Declare(TypeBuilder<BlackScreenUI>& t) {
  t.Field("canvas", &BlackScreenUI::canvas);
  t.Field("image", &BlackScreenUI::image);
  // Show is overloaded, so the cast picks the version that takes only a time.
  t.Op("Show", static_cast<void (BlackScreenUI::*)(float)>(&BlackScreenUI::Show));
  t.Op("Hide", &BlackScreenUI::Hide);
}

void BlackScreenUI::Awake() {
  instance = this;
  if (!canvas) canvas = gameObject().GetComponent<UiGroup>();
  if (!image) image = gameObject().GetComponent<UiImage>();
}

void BlackScreenUI::Start() {
  if (canvas) canvas->SetAlpha(0);
}

void BlackScreenUI::Show(float timer) {
  Show(timer, Color{0, 0, 0, 1});
}

void BlackScreenUI::Show(float timer, Color _color) {
  if (image) image->color = _color;
  if (!canvas) return;
  canvas->SetAlpha(0);
  canvas->FadeTo(1, timer);
}

void BlackScreenUI::Hide(float timer) {
  if (!canvas) return;
  // Starts from full opacity even if the panel was hidden or half faded.
  canvas->SetAlpha(1);
  canvas->FadeTo(0, timer);
}

INKBLADE_COMPONENT(BlackScreenUI)
