#pragma once
// A whole number shown in a label, formatted again only when it changes (the HUD shows saved values
// every frame).
#include <climits>
#include <string>

#include "engine/ui/UiText.h"

class ShownNumber {
 public:
  void Show(engine::UiText* label, int value, const char* prefix = "") {
    if (!label || value == shown_) return;
    shown_ = value;
    label->SetText(prefix + std::to_string(value));
  }
  /// The next Show writes the label whatever it holds.
  void Forget() { shown_ = INT_MIN; }

 private:
  int shown_ = INT_MIN;
};
