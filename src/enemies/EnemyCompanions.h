#pragma once
// What the enemy base asks of the companions on its object that later kinds of enemy bring (the bomber's
// blast, the loot dropper, the shaking effect). Each is looked up when it is needed and skipped when absent.

/// The bomber's attack: blows up when its enemy is killed.
class IBomberBlowUp {
 public:
  virtual ~IBomberBlowUp() = default;
  virtual void BlowUp() = 0;
};

/// Drops collectibles where its enemy dies.
class ISpawnItem {
 public:
  virtual ~ISpawnItem() = default;
  virtual void SpawnItem() = 0;
};

/// Shakes its object while an enemy is shocked. The enemy enables the component before starting it and
/// disables it after stopping it.
class IShakingHelper {
 public:
  virtual ~IShakingHelper() = default;
  virtual void DoShake(bool loop) = 0;
  virtual void StopShake() = 0;
};
