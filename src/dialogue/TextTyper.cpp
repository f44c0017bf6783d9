/*
 * Keeps the full text in message and counts in shown_ how many of its bytes are revealed. Reset
 * starts a run and shows the first character, Update turns elapsed time into RevealNext calls
 * until the end is reached, and SkipToEnd jumps there.
 */
#include "dialogue/TextTyper.h"

#include "core/SoundManager.h"
#include "engine/base/Time.h"

using namespace engine;

namespace {
// Bytes of the UTF-8 sequence starting at `text[i]`.
std::size_t SequenceLength(const std::string& text, std::size_t i) {
  // Counting from one means even a stray byte moves the typing forward; the two bytes C3 A9 of an
  // accented e give 2.
  std::size_t n = 1;
  while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

void TextTyper::Declare(TypeBuilder<TextTyper>& t) {
  t.Field("letterPause", &TextTyper::letterPause).Min(0);
  t.Field("typeSound1", &TextTyper::typeSound1);
  t.Field("typeSound2", &TextTyper::typeSound2);
  t.Field("text", &TextTyper::text);
  t.Field("textComp", &TextTyper::textComp);
  t.Op("SkipToEnd", &TextTyper::SkipToEnd);
}

UiText* TextTyper::Label() {
  if (!text) text = gameObject().GetComponent<UiText>();
  return text.get();
}

void TextTyper::Start() {
  if (typing_ || shown_ > 0) return;  // Reset before the first frame already started it
  UiText* label = Label();
  Reset(!textComp.empty() || !label ? textComp : label->text);
}

void TextTyper::Reset(const std::string& _message) {
  // Copied before the label is cleared, because Start may pass the label's own text by reference.
  message = _message;
  shown_ = 0;
  waited_ = 0;
  holdFrame_ = false;
  typing_ = !message.empty();
  if (UiText* label = Label()) {
    label->text.clear();
    label->text.reserve(message.size());
  }
  // The first character shows at once; each further one after its pause.
  if (typing_) RevealNext();
}

void TextTyper::SkipToEnd() {
  if (!typing_) return;
  shown_ = message.size();
  typing_ = false;
  if (UiText* label = Label()) label->SetText(message);
}

void TextTyper::Update() {
  if (!typing_) return;
  if (holdFrame_) {
    holdFrame_ = false;
    return;
  }
  waited_ += Time::deltaTime();
  // A frame of 0.035 seconds at a pause of 0.01 shows three characters and carries 0.005 over. A
  // pause of 0 types all the rest in one frame, unless holdFrame_ ends the loop after each
  // character.
  while (typing_ && !holdFrame_ && waited_ >= letterPause) {
    waited_ -= letterPause;
    RevealNext();
  }
}

void TextTyper::RevealNext() {
  // Needs shown_ below message.size(); callers ensure it by checking typing_.
  const std::size_t n = SequenceLength(message, shown_);
  if (UiText* label = Label()) label->text.append(message, shown_, n);
  const bool blank = message[shown_] == ' ' || message[shown_] == '\n';
  shown_ += n;
  // Blanks are silent and do not use up a sound's turn.
  if (!blank) {
    SoundManager::PlaySfx(secondSound_ && typeSound2 ? typeSound2 : typeSound1);
    secondSound_ = !secondSound_;
  }
  holdFrame_ = typeSound1 && typeSound2;
  if (shown_ >= message.size()) typing_ = false;
}

INKBLADE_COMPONENT(TextTyper)
