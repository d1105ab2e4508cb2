#pragma once

#include "core/tbTypes.h"

/// The ways one hero or fighter plays apart from the others inside the player base's shared
/// code: how it runs out of a slide, jumps in the air, bounces, spends relics, dies, enters and
/// celebrates. Without a trait a character plays the plain way.
enum PlayerHeroTrait : uint32 {
    /// The session's ice-everywhere ground counts only while the hero has control.
    kHeroTrait_IceNeedsControl = 0x1,
    /// A run out of a slide keeps the slide's speed, accelerates at the slide's rate and plays
    /// "runFast"; without it the run plays "runLoop" twice as fast.
    kHeroTrait_SlideRun = 0x2,
    /// A skid keeps the body's pending movement of the frame.
    kHeroTrait_SkidKeepsMovement = 0x4,
    /// An air jump plays "jumpAirRise" with a held rise that ends into "fall"; the rise's down
    /// pose waits for it.
    kHeroTrait_AirJumpRise = 0x8,
    /// "jumpAirRise" after "jumpAirStart" loops.
    kHeroTrait_AirRiseLoops = 0x10,
    /// A bounce pad nudges the hero and leaves its state alone.
    kHeroTrait_BounceNudges = 0x20,
    /// Hard mode with a damage factor above 10 scales hits the new-game-plus way.
    kHeroTrait_PlusDamageScale = 0x40,
    /// On a completed save a health upgrade gives the hero table's starting health.
    kHeroTrait_PlusHealthUpgrade = 0x80,
    /// "idleDown" out of "idle" is selected at its first frame, not restarted.
    kHeroTrait_DownPoseKeepsFrame = 0x100,
    /// A relic that costs more than the magic left is refused with a sound.
    kHeroTrait_RelicNeedsMagic = 0x200,
    /// Without the relic on button C, the relic press swallows the attack.
    kHeroTrait_RelicOnAttack = 0x400,
    /// The falling death never plays "deathFall".
    kHeroTrait_NoDeathFallPose = 0x800,
    /// The launched death stays up: it is not ended by falling below the view.
    kHeroTrait_LightDeathFall = 0x1000,
    /// A pit death waits long while the hero is still in view.
    kHeroTrait_PitDeathWatches = 0x2000,
    /// Entering off-screen places the hero at the view's entry corner.
    kHeroTrait_EntersFromCorner = 0x4000,
    /// Entering off-screen waits the reaper's time.
    kHeroTrait_SlowEntry = 0x8000,
    /// The presented item appears above the hero instead of where a throw would put it.
    kHeroTrait_PresentsAbove = 0x10000,
};

/// One character's row: its traits and the few numbers that differ. The player base reads the
/// row of its character number (`Player::GetHeroRow`, which a hero class may answer itself).
struct PlayerHeroRow {
    int32 characterId;
    uint32 traits;
    /// The celebration's length in seconds; 0 for the plain one.
    f32 celebrateTime;
    /// How far behind a chest the hero stands to open it.
    f32 chestStepBack;

    bool Has(PlayerHeroTrait trait) const { return (traits & trait) != 0; }
    /// Numbers without a row of their own answer the plain row.
    static const PlayerHeroRow& ForCharacter(int32 characterId);
};
