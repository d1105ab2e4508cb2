#pragma once

#include "core/tbTypes.h"

/// The sound and music events of the sunfel boss's fight, by their index in the sound event table.
namespace SunfelRuzezeBossSounds {

enum : int32 {
    kMusic_Sunfel = 38,             // "MUSIC_SUNFELRUZEZE"
    kSound_MeteorBreak = 105,       // "EFFECT_DODERUVEDIR_METEOR_BREAK"
    kSound_PlayfieldRelease = 119,  // "EFFECT_BLOCK_PLAYFIELD_RELEASE"
    kSound_BombExplode = 128,       // "EFFECT_BOMB_EXPLODE"
    kSound_LargeLand = 193,         // "EFFECT_ENEMY_LARGE_LAND"
    kSound_DoorSlide = 195,         // "EFFECT_ENEMY_BOSS_DOOR_SLIDE"
    kSound_ExplodeMedium = 200,     // "EFFECT_EXPLODE_MEDIUM"
    kSound_ExplodeLarge = 201,      // "EFFECT_EXPLODE_LARGE"
    kSound_FlungJump = 245,         // "EFFECT_DORODODUZU_JUMP"
    kSound_Land = 262,              // "EFFECT_SUNFELRUZEZE_LAND"
    kSound_WallHit = 263,           // "EFFECT_SUNFELRUZEZE_WALLHIT"
    kSound_Jump = 264,              // "EFFECT_SUNFELRUZEZE_JUMP"
    kSound_Headbutt = 265,          // "EFFECT_SUNFELRUZEZE_HEADBUTT"
    kSound_GroundDig = 266,         // "EFFECT_SUNFELRUZEZE_GROUND_DIG"
    kSound_JumpOut = 267,           // "EFFECT_SUNFELRUZEZE_JUMP_OUT"
    kSound_FireColumn = 268,        // "EFFECT_SUNFELRUZEZE_FIRE_COLUMN"
    kSound_Slide = 269,             // "EFFECT_SUNFELRUZEZE_SLIDE"
    kSound_Spark = 270,             // "EFFECT_SUNFELRUZEZE_SPARK"
    kSound_Fire = 271,              // "EFFECT_SUNFELRUZEZE_FIRE"
    kSound_DigPiles = 272,          // "EFFECT_SUNFELRUZEZE_DIGPILES"
    kSound_DirtBlocks = 273,        // "EFFECT_SUNFELRUZEZE_DIRTBLOCKS"
    kSound_Dive = 274,              // "EFFECT_SUNFELRUZEZE_DIVE"
    kSound_Molars = 275,            // "EFFECT_SUNFELRUZEZE_MOLARS"
    kSound_PlayerDig = 313,         // "EFFECT_PLAYER_DIG"
    kSound_SlimeBounce = 325,       // "EFFECT_PLAYER_SLIME_BOUNCE"
    kSound_Exclamation = 326,       // "EFFECT_PLAYER_FISHINGROD_EXCLAMATION"
    kSound_BossDie = 837,           // "EFFECT_M_BOSS_BOSS_DIE"
};

}  // namespace SunfelRuzezeBossSounds
