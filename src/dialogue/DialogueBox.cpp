/*
 * Recolours, refills and fades a speech bubble through parts that may be missing, each call
 * skipping a part that is not there, and keeps it over worldPosition.
 */
#include "dialogue/DialogueBox.h"

#include "engine/ui/UiRect.h"
#include "ui/FloatingText.h"

using namespace engine;

void DialogueBox::Declare(TypeBuilder<DialogueBox>& t) {
  t.Field("TextPanel", &DialogueBox::TextPanel);
  t.Field("DialogueText", &DialogueBox::DialogueText);
  t.Field("group", &DialogueBox::group);
}

void DialogueBox::Awake() {
  if (!group) group = gameObject().GetComponent<UiGroup>();
  if (!TextPanel) TextPanel = gameObject().GetComponent<UiImage>();
  // Starts invisible; the bubble appears only once something raises the alpha, as FadeIn does.
  if (group) group->SetAlpha(0);
}

void DialogueBox::ChangeText(const std::string& newText) {
  if (DialogueText) DialogueText->SetText(newText);
}

void DialogueBox::ChangeColor(Color backgroundColor, Color textColor) {
  if (TextPanel) TextPanel->color = backgroundColor;
  if (DialogueText) DialogueText->color = textColor;
}

void DialogueBox::FadeIn(float duration) {
  if (group) group->FadeTo(1, duration);
}

void DialogueBox::FadeOut(float duration) {
  if (group) group->FadeTo(0, duration);
}

void DialogueBox::LateUpdate() {
  // Done again on each LateUpdate, so the bubble keeps its place when the view or worldPosition
  // changes.
  if (auto* rect = gameObject().GetComponent<UiRect>()) PlaceOverWorldPoint(*rect, worldPosition);
}

INKBLADE_COMPONENT(DialogueBox)
