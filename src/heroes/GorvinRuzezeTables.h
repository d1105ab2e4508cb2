#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "player/PlayerMovement.h"

/// The first hero's data: his two movement blocks, the attack definitions of his moves and the
/// rule each armour changes. Seconds and units per second throughout.
namespace GorvinRuzezeTables {

/// Every armour but the heavy one.
PlayerMovement MovementA();
/// The heavy armour (4): slower to start, stop and turn.
PlayerMovement MovementB();

// The attacks of his own moves (damage, force, knockback, sub-kind, type, protection, timeout, hit flags).
extern const AttackDef kDigSlash;
/// The dig slash with the second upgrade: it breaks dig piles at once.
extern const AttackDef kDigSlashBreaker;
extern const AttackDef kSlash;
extern const AttackDef kChargeSlash;
extern const AttackDef kDownThrust;
// The brawler armour's (8) and the chaos armour's (7) own.
extern const AttackDef kPunch;
extern const AttackDef kBigStrike;
extern const AttackDef kShoulderBash;
extern const AttackDef kFireball;
extern const AttackDef kDropBurst;
// The relics that strike with the hero's own core.
extern const AttackDef kRotorDagger;
extern const AttackDef kGritKnuckles;
extern const AttackDef kClarion;

/// What each armour (0 to 8) changes besides its palette.
struct ArmourRow {
    int32 bonusMagic;     ///< added to the maximum and filled
    bool heavy;           ///< movement block B and the base's heavy-armour flag
    bool keepMoney;       ///< the base's keep-money flag
    bool sprint;          ///< the base's sprint flag
    bool clearsUpgrades;  ///< a move set of its own: no charge slash, no ground spark
    uint32 attackFlags;   ///< added to every attack the hero sets
    f32 recoilScale;      ///< landed-hit recoil
};
constexpr int32 kArmourCount = 9;
constexpr ArmourRow kArmours[kArmourCount] = {
    {0, false, false, false, false, 0u, 1.0f},         // 0 plain
    {0, false, false, false, false, 0u, 1.0f},         // 1 plain, another look
    {50, false, false, false, false, 0x4000u, 1.0f},   // 2 magic: more magic, more damage taken
    {0, false, false, false, false, 0u, 1.0f},         // 3 pogo chains store a charge
    {0, true, false, false, false, 0u, 0.75f},         // 4 heavy
    {0, false, false, false, false, 0u, 1.0f},         // 5 ornate flips
    {0, false, true, false, false, 0u, 1.0f},          // 6 keeps money at death
    {0, false, false, false, true, 0x1000000u, 1.0f},  // 7 chaos swing combo
    {0, false, false, true, true, 0u, 1.0f},           // 8 brawler
};
/// The row of an armour; anything out of range answers as armour 0.
const ArmourRow& Armour(int32 armour);

constexpr f32 kFirstBounce = 37.0f;
constexpr f32 kSecondBounce = 24.0f;
constexpr f32 kThirdBounce = 12.0f;
constexpr f32 kChargeHold = 16.0f / 60.0f;
constexpr f32 kStoredChargeTime = 10.0f;
constexpr f32 kChainLockTime = 1.0f / 15.0f;
constexpr f32 kSwingWindow = 1.25f;
constexpr f32 kFriction = 39.0f;

}  // namespace GorvinRuzezeTables
