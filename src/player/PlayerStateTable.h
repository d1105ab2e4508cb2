#pragma once

#include "core/tbTypes.h"

/// The capability word each shared player state installs in the condition word on entry, by
/// state number. A row marked without behaviour belongs to the subclasses that request it: the
/// base runs only the entry prologue for it and leaves the word empty.
struct PlayerStateRow {
    uint32 capabilities;
    bool hasBehaviour;
};

namespace PlayerStateTable {

constexpr PlayerStateRow kNone = {0u, false};

constexpr PlayerStateRow kRows[] = {
    /*  0 Idle            */ {0x2400CDDu, true},
    /*  1 Run             */ {0x408CDEu, true},
    /*  2 Skid            */ {0x2400C9Cu, true},
    /*  3 PitRescue       */ {0x3000u, true},
    /*  4 Fall            */ {0x404104F0u, true},
    /*  5                 */ kNone,
    /*  6 Jump            */ {0x4304D0u, true},
    /*  7 Launch          */ {0x4304D0u, true},
    /*  8 Hurt            */ {0x400080u, true},
    /*  9 Stagger         */ {0x400080u, true},
    /* 10 HurtJolt        */ {0x400080u, true},
    /* 11 HurtLaunched    */ {0x400080u, true},
    /* 12 HurtSlam        */ {0x400080u, true},
    /* 13 SpikeHit        */ {0x400080u, true},
    /* 14 Revived         */ {0x400080u, true},
    /* 15                 */ kNone,
    /* 16 Stunned         */ {0u, true},
    /* 17 Buried          */ {0u, true},
    /* 18 FloatUp         */ {0x1000u, true},
    /* 19 DeathFall       */ {0x10003000u, true},
    /* 20 DeathDown       */ {0x10003000u, true},
    /* 21 DeathPit        */ {0x10003000u, true},
    /* 22 DeathLaunched   */ {0x10003000u, true},
    /* 23 DeathCrush      */ {0x10003000u, true},
    /* 24                 */ kNone,
    /* 25                 */ kNone,
    /* 26                 */ kNone,
    /* 27 Dead            */ {0x10003000u, true},
    /* 28 DeadWait        */ {0x10003000u, true},
    /* 29 Ghost           */ {0x10003000u, true},
    /* 30 ExitStage       */ {0x10003000u, true},
    /* 31 ExitStageQuiet  */ {0x10003000u, true},
    /* 32 HiddenRespawn   */ {0x10003000u, true},
    /* 33 Ladder          */ {0x500110u, true},
    /* 34 SpringJump      */ {0x4104D0u, true},
    /* 35 Spawn           */ {0x1000u, true},
    /* 36 PassByIntro     */ {0u, true},
    /* 37 EnterOffscreen  */ {0x3000u, true},
    /* 38 EnterJumpIn     */ {0x3000u, true},
    /* 39                 */ kNone,
    /* 40                 */ kNone,
    /* 41                 */ kNone,
    /* 42                 */ kNone,
    /* 43                 */ kNone,
    /* 44                 */ kNone,
    /* 45 Respawn         */ {0x1080u, true},
    /* 46 BattleDrop      */ {0x1080u, true},
    /* 47 Celebrate       */ {0x10003000u, true},
    /* 48 HoldingPose     */ {0x3000u, true},
    /* 49 ChestRummage    */ {0x403000u, true},
    /* 50 ChestPresent    */ {0x3000u, true},
    /* 51 ThrownBack      */ {0x403000u, true},
    /* 52 PresentDrop     */ {0x3000u, true},
    /* 53 TakePresented   */ {0x3000u, true},
    /* 54 PresentItem     */ {0x3000u, true},
    /* 55 UseItemHeld     */ {0x3000u, true},
    /* 56 Grabbed         */ {0u, true},
    /* 57 DoorWait        */ {0x3000u, true},
    /* 58 DoorHidden      */ {0x3180u, true},
    /* 59 DoorFlop        */ {0x3180u, true},
    /* 60 DoorFollow      */ {0x3000u, true},
    /* 61 HeldInPlace     */ {0x3000u, true},
    /* 62 FlungToPoint    */ {0x4003180u, true},
    /* 63 Squeezed        */ {0x4000000u, true},
    /* 64 CatapultFling   */ {0x1080u, true},
    /* 65 CatapultHigh    */ {0x1000u, true},
    /* 66 CatapultDrop    */ {0x4003080u, true},
    /* 67 CatapultLand    */ {0x3080u, true},
    /* 68 CatapultFar     */ {0x1000u, true},
    /* 69 CatapultDropFar */ {0x4003080u, true},
    /* 70 CatapultLandFar */ {0x3080u, true},
    /* 71 CampfireSit     */ {0x3000u, true},
    /* 72 CampfireSleep   */ {0x3088u, true},
    /* 73 ScriptHold      */ {0x3000u, true},
    /* 74 HurtLoop        */ {0x3000u, true},
    /* 75 Lunge           */ {0u, true},
    /* 76 PoseIntro       */ {0x2400CDDu, true},
    /* 77 Tossed          */ {0x3000u, true},
    /* 78 FallThrough     */ {0x3000u, true},
    /* 79 Carried         */ {0u, true},
    /* 80 Shaken          */ {0x2400C80u, true},
    /* 81 WaitHidden      */ {0u, true},
    /* 82 Relocate        */ {0u, true},
    /* 83                 */ kNone,
    /* 84                 */ kNone,
    /* 85                 */ kNone,
    /* 86                 */ kNone,
    /* 87                 */ kNone,
    /* 88                 */ kNone,
    /* 89 Suspended       */ {0x3200u, true},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 90, "a row for every shared state");

/// The row of a state; states of the subclasses (90 and above) and negative ones have none.
constexpr const PlayerStateRow& Get(int32 state) { return (state >= 0 && state < 90) ? kRows[state] : kNone; }

}  // namespace PlayerStateTable
