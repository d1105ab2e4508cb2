#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

// What more than one of the player base's sources reads: the bits of its condition word, the
// fixture categories and hazard sides of the level's reactions, the sounds several of them play,
// and a few movement and magic constants. The names carry the player's prefix, so that no source
// that includes this sees them clash with its own.

// Condition bits the movement, the states, the input and the hit test read.
constexpr uint32 kPlayerCond_RunStart = 0x1;
constexpr uint32 kPlayerCond_Skid = 0x2;
constexpr uint32 kPlayerCond_Airborne = 0x4;
constexpr uint32 kPlayerCond_Jump = 0x8;
constexpr uint32 kPlayerCond_Attack = 0x10;
constexpr uint32 kPlayerCond_Down = 0x20;
constexpr uint32 kPlayerCond_Ladder = 0x40;
constexpr uint32 kPlayerCond_Relic = 0x400;
constexpr uint32 kPlayerCond_Chest = 0x800;
constexpr uint32 kPlayerCond_NoHit = 4096;
constexpr uint32 kPlayerCond_NoCrush = 8192;
constexpr uint32 kPlayerCond_RunControl = 0x8000;
constexpr uint32 kPlayerCond_AirControl = 0x10000;
constexpr uint32 kPlayerCond_RiseControl = 0x20000;
constexpr uint32 kPlayerCond_DownToFall = 0x40000;
constexpr uint32 kPlayerCond_NoTurn = 0x80000;
constexpr uint32 kPlayerCond_NoLadderDown = 0x200000;
constexpr uint32 kPlayerCond_Recoil = 0x800000;
constexpr uint32 kPlayerCond_NoJolt = 0x1000000;
constexpr uint32 kPlayerCond_Running = 0x2000000;
constexpr uint32 kPlayerCond_NoFallCap = 0x4000000;
constexpr uint32 kPlayerCond_Slow = 0x8000000;
constexpr uint32 kPlayerCond_NoBounce = 0x10000000;
constexpr uint32 kPlayerCond_Slide = 0x40000000;
constexpr uint32 kPlayerCond_HurtClear = 0x80000C7Fu;

// Fixture categories of the level's reactions.
constexpr uint32 kPlayerFixture_DeathZone = 0x20;
constexpr uint32 kPlayerFixture_Ladder = 0x40;
constexpr uint32 kPlayerFixture_Hazard = 0x80;
constexpr uint32 kPlayerFixture_Water = 0x100;
constexpr uint32 kPlayerFixture_Bounce = 0x200;
constexpr uint32 kPlayerFixture_Ice = 0x800;
constexpr uint32 kPlayerFixture_Spring = 0x20000;
constexpr uint32 kPlayerFixture_DeepGround = 0x100000;

// Sides of a hazard contact.
constexpr uint32 kPlayerSide_Right = 0x1;
constexpr uint32 kPlayerSide_Left = 0x2;
constexpr uint32 kPlayerSide_Up = 0x4;
constexpr uint32 kPlayerSide_Down = 0x8;

// Sound events.
constexpr int32 kPlayerSound_Land = 322;
constexpr int32 kPlayerSound_Refused = 316;
constexpr int32 kPlayerSound_Hurt = 306;

/// The rise of a jump off deep ground.
constexpr f32 kPlayerDeepJumpSpeed = 4.0f;
/// A second press of one direction within this window is a double tap.
constexpr f32 kPlayerDoubleTapWindow = 0.3f;
/// The largest magic without upgrades, and the most any upgrades give.
constexpr int32 kPlayerBaseMagic = 30;
constexpr int32 kPlayerMaxMagic = 200;

/// The spawn type of an entity (0 for none, or for an actor made at run time).
inline int32 PlayerSpawnType(const tbActor* actor) {
    return (actor && actor->GetSpawnPoint()) ? int32(actor->GetSpawnPoint()->GetType()) : 0;
}
