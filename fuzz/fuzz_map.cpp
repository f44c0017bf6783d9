// A level map, with the tilesets and templates of the test fixtures beside it: read, built into a level
// template, placed in the world with its colliders, and taken down again.
#include "Harness.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"
#include "engine/tiled/TiledLevel.h"

int fuzz::FuzzMap(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  auto file = fuzz::WriteScratch("maps/fuzz.tmj", {reinterpret_cast<const char*>(data), size});
  engine::ObjectTemplate level;
  std::vector<std::string> errors;
  if (engine::TiledLevel::Load(file, level, errors) && level.valid) {
    if (engine::SceneObject* copy = engine::Instantiate(level, engine::Vec3{0, 0, 0})) {
      engine::Physics::Simulate(1.0f / 60.0f);
      engine::Destroy(*copy);
    }
    engine::World::Get().FlushDestroyed();
  }
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzMap)
