#pragma once

#include "core/tbTypes.h"

/// The sound and music events of the king boss's fight, by their index in the sound event table.
namespace DoroDoduzuBossSounds {

enum : int32 {
    kMusic_King = 32,            // "MUSIC_DORODODUZU"
    kSound_LargeLand = 193,      // "EFFECT_ENEMY_LARGE_LAND"
    kSound_DoorSlide = 195,      // "EFFECT_ENEMY_BOSS_DOOR_SLIDE"
    kSound_ExplodeMedium = 200,  // "EFFECT_EXPLODE_MEDIUM"
    kSound_RatDie = 204,         // "EFFECT_FLYINGRAT_DIE"
    kSound_ScreenShake = 182,    // "EFFECT_HESMALIN_SCREENSHAKE"
    kSound_Dash = 243,           // "EFFECT_DORODODUZU_DASH"
    kSound_Jump = 245,           // "EFFECT_DORODODUZU_JUMP"
    kSound_Land = 246,           // "EFFECT_DORODODUZU_LAND"
    kSound_Pose = 247,           // "EFFECT_DORODODUZU_POSE"
    kSound_Swipe = 248,          // "EFFECT_DORODODUZU_SWIPE"
    kSound_WindowSlide = 385,    // "EFFECT_SHOP_WINDOW_SLIDE_DOWN"
    kSound_JumpOff = 443,        // "EFFECT_WEIGHTED_PLATFORM_JUMPOFF"
    kSound_CardDrop = 460,       // "EFFECT_CROWBOMBER_DROP"
    kSound_PropRatTurn = 813,    // "DEVEDID_SFX_PROPRAT_CHANGE_DIR"
    kSound_BossDie = 837,        // "EFFECT_M_BOSS_BOSS_DIE"
};

}  // namespace DoroDoduzuBossSounds
