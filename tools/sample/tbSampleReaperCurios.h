#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The bundles of the reaper hero's thrown and placed curios, drawn from simple shapes: each
/// carries "attack_collision" and "defense_collision" boxes, and the crawling ones their
/// "world_collision" rectangle.
namespace tbSampleReaperCurios {

/// The caltrop: "tumble" (four frames, looping) and "idle".
std::vector<uint8> CaltropsBundle();
/// The scythe wheel: "spin" (eight frames, looping) and "burst", with its "world_collision" box.
std::vector<uint8> ScytheWheelBundle();
/// The thrown sickle: "Default" (sixteen turning frames, looping).
std::vector<uint8> ThrowingScytheBundle();
/// The summoned skeleton: "head", "riseFromGround", "idle", "jumpFall", "sinkToGround",
/// "skullShot" (whose middle frame sets the bool node "fire") and "skullProjectile".
std::vector<uint8> SkeletonSummonBundle();
/// The death touch: "chargeClaw", "attackClaw", "attackEffect" (whose middle frame sets the bool
/// node "projectile") and the claw wave's "projectile".
std::vector<uint8> DeathTouchBundle();
/// The death touch's charging aura: "chargeEffect".
std::vector<uint8> DeathTouchAuraBundle();
/// The healing skull: "intro", "held", "suck" and "huskHeld".
std::vector<uint8> HealingSkullBundle();
/// The soul lantern: "level1Intro", "level1Held", "level2Intro" and "level2Held".
std::vector<uint8> SoulLanternBundle();
/// The blink slash's glow: "introGlow".
std::vector<uint8> BlinkSlashBundle();
/// Writes every curio bundle under "playerDevedid/" of `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleReaperCurios
