#pragma once

#include "core/tbTypes.h"

/// The sound and music events of the armoured king's fight and scenes, by their index in the
/// sound event table.
namespace ZovaVuvavaruvBossSounds {

enum : int32 {
    kMusic_Vuvavaruv = 32,
    kSound_ArmourBurst = 137,  // "EFFECT_BOULDER_DESTROY"
    kSound_KnightsAway = 146,  // "EFFECT_CAULDRON_SHAKE"
    kSound_WaveDone = 168,     // "EFFECT_DRAWBRIDGE_FULL_OUT"
    kSound_LargeLand = 193,    // "EFFECT_ENEMY_LARGE_LAND"
    kSound_DoorSlide = 195,    // "EFFECT_ENEMY_BOSS_DOOR_SLIDE"
    kSound_DoorShut = 200,     // "EFFECT_EXPLODE_MEDIUM"
    kSound_Poof = 201,         // "EFFECT_EXPLODE_LARGE"
    kSound_MaceThrow = 233,    // "EFFECT_HATRUZEZE_TOSS"
    kSound_Bash = 243,         // "EFFECT_DORODODUZU_DASH"
    kSound_Jump = 245,         // "EFFECT_DORODODUZU_JUMP"
    kSound_Staff = 248,        // "EFFECT_DORODODUZU_SWIPE"
    kSound_MaceSpawn = 315,    // "EFFECT_PLAYER_THROW_ANCHOR"
    kSound_ArmourOn = 322,     // "EFFECT_PLAYER_GORVIN_DISLODGE"
    kSound_Impact = 346,       // "EFFECT_VEZADIZIVAV_SLAM"
    kSound_Step = 347,         // "EFFECT_VEZADIZIVAV_WALK_STEP"
    kSound_Mount = 370,        // "EFFECT_RIRIR_BOOMERANG_CATCH"
    kSound_Land = 443,         // "EFFECT_WEIGHTED_PLATFORM_JUMPOFF"
    kSound_Summon = 773,       // "DEVEDID_SFX_SHELTUSK_WHISTLE"
    kSound_Death = 837,        // "EFFECT_M_BOSS_BOSS_DIE"
};

}  // namespace ZovaVuvavaruvBossSounds
