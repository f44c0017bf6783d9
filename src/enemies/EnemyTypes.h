#pragma once
// The behaviour choices every enemy shares; data names them by the value names below.

/// Which attack component the enemy uses; BOMBER also makes a killed enemy blow up.
enum class ATTACKTYPE : int { RANGE = 0, MELEE = 1, THROW = 2, CALLMINION = 3, BOMBER = 4, NONE = 5 };
/// What the enemy does from its first frame.
enum class STARTACTION : int { PATROL = 0, AIMPLAYER = 1, CHASING = 2, STAND = 3 };
/// The reaction when the player is detected.
enum class DETECTPLAYER : int {
  WalkAndCheckAttack = 0,
  RunAndCheckAttack = 1,
  RushIntoPlayer = 2,
  Alarm = 3
};
/// The reaction when the player is lost.
enum class DISMISSDETECTPLAYER : int { WalkAndPatrol = 0, RunAndPatrol = 1, Stand = 2 };
/// Behaviour state. RUN and HIT are kept for the data; the base never enters them.
enum class ENEMYSTATE : int {
  SPAWNING = 0,
  IDLE = 1,
  ATTACK = 2,
  RUSHINTOPLAYER = 3,
  WALK = 4,
  RUN = 5,
  HIT = 6,
  DEATH = 7,
  EATING = 8
};
/// The status effect in force; only one at a time.
enum class ENEMYEFFECT : int { NONE = 0, BURNING = 1, FREEZE = 2, SHOKING = 3, EXPLOSION = 4 };
/// How the enemy appears.
enum class STARTBEHAVIOR : int { NONE = 0, EATING = 1, BURROWUP = 2, PARACHUTE = 3, JUMPUP = 4 };
/// How the enemy dies.
enum class DIEBEHAVIOR : int { NORMAL = 0, BLOWUP = 1, FALLOUT = 2 };
/// The reaction to a hit that does not kill.
enum class HITBEHAVIOR : int { ChasePlayer = 0, NONE = 1, CANKNOCKBACK = 2, ACTIVE_SHIELD = 3 };
/// The reaction when the game is over.
enum class PLAYERDIEBEHAVIOR : int { IDLE = 0, EATING = 1 };
/// Walking, swimming or flying.
enum class ENEMYTYPE : int { ONGROUND = 0, INWATER = 1, FLY = 2 };
