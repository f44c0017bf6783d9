/*
 * Registers the text names of the enemy behaviour enums, so that data can state a choice by name.
 * There is nothing to call: the work is done while one static constant is initialised. A name has
 * meaning only together with its enum, since several enums share words: NONE is 5 in ATTACKTYPE, 1
 * in HITBEHAVIOR and 0 in ENEMYEFFECT, and EATING is 8 in ENEMYSTATE but 1 in STARTBEHAVIOR.
 */
#include "enemies/EnemyTypes.h"

#include "engine/object/FieldCodec.h"

using namespace engine;

[[maybe_unused]] static const bool kEnemyEnums =
    DeclareEnum<ATTACKTYPE>({{"RANGE", ATTACKTYPE::RANGE},
                             {"MELEE", ATTACKTYPE::MELEE},
                             {"THROW", ATTACKTYPE::THROW},
                             {"CALLMINION", ATTACKTYPE::CALLMINION},
                             {"BOMBER", ATTACKTYPE::BOMBER},
                             {"NONE", ATTACKTYPE::NONE}}) &&
    DeclareEnum<STARTACTION>({{"PATROL", STARTACTION::PATROL},
                              {"AIMPLAYER", STARTACTION::AIMPLAYER},
                              {"CHASING", STARTACTION::CHASING},
                              {"STAND", STARTACTION::STAND}}) &&
    DeclareEnum<DETECTPLAYER>({{"WalkAndCheckAttack", DETECTPLAYER::WalkAndCheckAttack},
                               {"RunAndCheckAttack", DETECTPLAYER::RunAndCheckAttack},
                               {"RushIntoPlayer", DETECTPLAYER::RushIntoPlayer},
                               {"Alarm", DETECTPLAYER::Alarm}}) &&
    DeclareEnum<DISMISSDETECTPLAYER>({{"WalkAndPatrol", DISMISSDETECTPLAYER::WalkAndPatrol},
                                      {"RunAndPatrol", DISMISSDETECTPLAYER::RunAndPatrol},
                                      {"Stand", DISMISSDETECTPLAYER::Stand}}) &&
    DeclareEnum<ENEMYSTATE>({{"SPAWNING", ENEMYSTATE::SPAWNING},
                             {"IDLE", ENEMYSTATE::IDLE},
                             {"ATTACK", ENEMYSTATE::ATTACK},
                             {"RUSHINTOPLAYER", ENEMYSTATE::RUSHINTOPLAYER},
                             {"WALK", ENEMYSTATE::WALK},
                             {"RUN", ENEMYSTATE::RUN},
                             {"HIT", ENEMYSTATE::HIT},
                             {"DEATH", ENEMYSTATE::DEATH},
                             {"EATING", ENEMYSTATE::EATING}}) &&
    DeclareEnum<ENEMYEFFECT>({{"NONE", ENEMYEFFECT::NONE},
                              {"BURNING", ENEMYEFFECT::BURNING},
                              {"FREEZE", ENEMYEFFECT::FREEZE},
                              {"SHOKING", ENEMYEFFECT::SHOKING},
                              {"EXPLOSION", ENEMYEFFECT::EXPLOSION}}) &&
    DeclareEnum<STARTBEHAVIOR>({{"NONE", STARTBEHAVIOR::NONE},
                                {"EATING", STARTBEHAVIOR::EATING},
                                {"BURROWUP", STARTBEHAVIOR::BURROWUP},
                                {"PARACHUTE", STARTBEHAVIOR::PARACHUTE},
                                {"JUMPUP", STARTBEHAVIOR::JUMPUP}}) &&
    DeclareEnum<DIEBEHAVIOR>({{"NORMAL", DIEBEHAVIOR::NORMAL},
                              {"BLOWUP", DIEBEHAVIOR::BLOWUP},
                              {"FALLOUT", DIEBEHAVIOR::FALLOUT}}) &&
    DeclareEnum<HITBEHAVIOR>({{"ChasePlayer", HITBEHAVIOR::ChasePlayer},
                              {"NONE", HITBEHAVIOR::NONE},
                              {"CANKNOCKBACK", HITBEHAVIOR::CANKNOCKBACK},
                              {"ACTIVE_SHIELD", HITBEHAVIOR::ACTIVE_SHIELD}}) &&
    DeclareEnum<PLAYERDIEBEHAVIOR>(
        {{"IDLE", PLAYERDIEBEHAVIOR::IDLE}, {"EATING", PLAYERDIEBEHAVIOR::EATING}}) &&
    DeclareEnum<ENEMYTYPE>(
        {{"ONGROUND", ENEMYTYPE::ONGROUND}, {"INWATER", ENEMYTYPE::INWATER}, {"FLY", ENEMYTYPE::FLY}});
