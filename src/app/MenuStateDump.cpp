// The in-level interface in the end state: which panels show, the time scale, and the second-chance
// offer's countdown while it runs.
#include <nlohmann/json.hpp>

#include "engine/app/StateDump.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "ui/MenuManager.h"
#include "ui/Menu_AskSaveMe.h"

namespace {

// Names come out in the table's order, not in the order the panels opened. An unset reference is
// skipped before it is dereferenced.
nlohmann::json Panels(MenuManager& m) {
  nlohmann::json shown = nlohmann::json::array();
  const std::pair<const char*, engine::ObjectRef*> panels[] = {
      {"Startmenu", &m.Startmenu}, {"GUI", &m.GUI},           {"GamePause", &m.GamePause},
      {"SaveMe", &m.SaveMe},       {"Gameover", &m.Gameover}, {"GameFinish", &m.GameFinish},
      {"Loading", &m.Loading}};
  for (const auto& [name, panel] : panels)
    if (*panel && (*panel)->activeInHierarchy()) shown.push_back(name);
  return shown;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("menus", [] {
    nlohmann::json out = {{"timeScale", engine::Time::timeScale()}};
    // Without a MenuManager the key is absent, while a MenuManager with no panel up gives an empty
    // array.
    if (MenuManager* m = MenuManager::Instance.get()) out["shown"] = Panels(*m);
    // The offer object can exist without counting, so both tests must pass before its number is
    // written.
    if (auto* offer = engine::FindObjectOfType<Menu_AskSaveMe>(); offer && offer->IsCounting())
      out["saveMeCountdown"] = offer->timerCountDown;
    return out;
  });
  return true;
}();

}  // namespace
