// The main menu in the end state: which of its panels show, the level map's page and the button the
// keyboard and gamepad selection is on.
#include <nlohmann/json.hpp>

#include "engine/app/StateDump.h"
#include "engine/object/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNavigation.h"
#include "menu/MainMenuHomeScene.h"
#include "menu/MapControllerUI.h"

namespace {

nlohmann::json Shown(MainMenuHomeScene& home) {
  nlohmann::json shown = nlohmann::json::array();
  const std::pair<const char*, engine::ObjectRef*> panels[] = {
      {"StartMenu", &home.StartMenu}, {"WorldsChoose", &home.WorldsChoose}, {"LoadingScreen", &home.LoadingScreen},
      {"Shop", &home.Shop},           {"Settings", &home.Settings},         {"AskResetPanel", &home.AskResetPanel}};
  for (const auto& [name, panel] : panels)
    if (*panel && (*panel)->activeInHierarchy()) shown.push_back(name);
  return shown;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::StateDump::AddProvider("mainMenu", [] {
    nlohmann::json out = nlohmann::json::object();
    if (MainMenuHomeScene* home = MainMenuHomeScene::Instance.get()) out["shown"] = Shown(*home);
    if (auto* map = engine::FindObjectOfType<MapControllerUI>()) out["mapPage"] = map->currentPos + 1;
    if (engine::UiButton* selected = engine::UiNavigation::Selected()) out["selected"] = selected->gameObject().name;
    return out;
  });
  return true;
}();

}  // namespace
