#pragma once
// What the player's body tells the things it touches. A level piece implements the interface it needs
// as a base of its component; the player finds it with `object.GetComponent<IPlayerContact>()`.

/// Told once when the player's body enters its trigger (trigger events, traps woken by the player).
class IPlayerContact {
 public:
  virtual ~IPlayerContact() = default;
  virtual void OnContactPlayer() = 0;
};

/// Something the player takes by touching it (coins, darts, hearts, keys, scrolls). It is asked on every
/// physics step of the touch, so an item that becomes takeable while touched (a tossed drop still rising)
/// is still taken; one that must be taken at the first touch only says so.
class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void Collect() = 0;
  /// True when it is taken only as the touch begins (the level's scrolls).
  virtual bool CollectedOnTouchStart() const { return false; }
};

/// Told when the player's head bumps it from below (question blocks, treasure boxes).
class IHeadBump {
 public:
  virtual ~IHeadBump() = default;
  virtual void BoxHit() = 0;
};
