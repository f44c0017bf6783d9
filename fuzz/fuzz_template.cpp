// A template file (and the same bytes as a scene): read, compiled, and when valid, built in the world and
// destroyed again.
#include "Harness.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"

int fuzz::FuzzTemplate(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteScratch("templates/Fuzz/Input.json", bytes);
  fuzz::WriteScratch("scenes/FuzzScene.json", bytes);
  engine::Templates::ClearCache();
  if (const engine::ObjectTemplate* t = engine::Templates::Get("Fuzz/Input"))
    if (engine::SceneObject* copy = engine::Instantiate(*t, engine::Vec3{0, 0, 0})) engine::Destroy(*copy);
  engine::World::Get().FlushDestroyed();
  engine::SceneManager::LoadNow("FuzzScene");
  engine::World::Get().Reset();
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzTemplate)
