#pragma once
// The state of a level run, the notifications broadcast at its turning points, and the level kinds.

enum class GameState : int { Menu = 0, Playing = 1, Dead = 2, Finish = 3, Waiting = 4 };

/// Told of the level run's turning points. Only IPlay, ISuccess, IGameOver and IOnRespawn are ever sent.
class IListener {
 public:
  virtual ~IListener() = default;
  virtual void IPlay() {}
  virtual void ISuccess() {}
  virtual void IPause() {}
  virtual void IUnPause() {}
  virtual void IGameOver() {}
  virtual void IOnRespawn() {}
  virtual void IOnStopMovingOn() {}
  virtual void IOnStopMovingOff() {}
};

enum class LEVELTYPE : int { Normal = 0, BossFight = 1 };
enum class CONTROLLER : int { PLATFORM = 0, RUNNER = 1 };
