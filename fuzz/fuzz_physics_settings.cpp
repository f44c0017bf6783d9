// The physics settings file (gravity, layers, which layers touch).
#include "Harness.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsSettings.h"

int fuzz::FuzzPhysicsSettings(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  std::string error;
  engine::PhysicsSettings::LoadText({reinterpret_cast<const char*>(data), size}, "physics.json", error);
  // The settings are shared by the whole process, so defaults return after each input, loaded or
  // refused, and one input can't shape the next.
  engine::PhysicsSettings::ResetToDefaults();
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzPhysicsSettings)
