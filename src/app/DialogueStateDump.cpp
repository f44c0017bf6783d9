// Dialogue in the end state: whether a talk holds the level, the conversation panel's line, the
// conversations had, the lines of talking characters and the signs the player stands at.
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "dialogue/DialogManager.h"
#include "dialogue/DialogUITrigger.h"
#include "dialogue/InformationSign.h"
#include "dialogue/TalkingGuySimple.h"
#include "dialogue/Tutorial.h"
#include "engine/app/StateDump.h"
#include "engine/object/Object.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("dialogue", [] {
    // The double braces make an object with one key; a single pair would make a two-element array.
    // Without a GameManager the value is false, not absent.
    nlohmann::json out = {{"inDialogue", GameManager::Instance && GameManager::Instance->isInDialogue}};
    // With no panel in the scene the conversation key is left out altogether.
    if (DialogManager* panel = DialogManager::Instance.get())
      out["conversation"] = {{"working", panel->isWorking}, {"line", panel->currentDialog},
                             {"lines", panel->totalDialogs}};
    int talked = 0;
    // The flag is added as 0 or 1, so two finished triggers out of three give 2.
    for (auto* trigger : engine::FindObjectsOfType<DialogUITrigger>(true)) talked += trigger->isTakingFinish;
    out["conversationsFinished"] = talked;
    // Keyed by object name, so talkers need different names to keep an entry each. Starting from
    // an object gives {} and not null when there are none.
    nlohmann::json characters = nlohmann::json::object();
    for (auto* talker : engine::FindObjectsOfType<TalkingGuySimple>(true))
      characters[talker->gameObject().name] = {{"line", talker->_currentIndex},
                                               {"finished", talker->isFinishedTalking()}};
    out["characters"] = characters;
    // Holds the names of only those signs that report the player near; an empty list means none
    // does.
    nlohmann::json near = nlohmann::json::array();
    for (auto* sign : engine::FindObjectsOfType<InformationSign>())
      if (sign->isPlayerNear()) near.push_back(sign->gameObject().name);
    out["signsNear"] = near;
    out["tutorialOpen"] = Tutorial::Instance && Tutorial::Instance->isOpen();
    return out;
  });
  return true;
}();

}  // namespace
