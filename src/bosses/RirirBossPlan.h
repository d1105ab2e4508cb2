#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbStateComponent;

/// The plan the boomerang boy and the dark acolyte fight by. Both bosses keep their own code;
/// what they share stands here once (their health, masks and body, the touch and dive-kick
/// blows, the first visit's drop-in, the intro-seen bit, the ready state, the jumps, the run and
/// the dive kick's wind-up), and each boss's own values stand in its row.
namespace RirirBossPlan {

constexpr f32 kHealth = 20.0f, kCoopHealth = 30.0f;
constexpr uint32 kDefenseMask = 2, kAttackMask = 5;
constexpr uint32 kEnemyFlags = 0xC01C;
constexpr uint32 kCategory = 16, kMask = 0x82C5;
constexpr f32 kFriction = 1.0f;
constexpr AttackDef kTouchAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kDiveKickAttack = {1.0f, 30.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 1.0f, 0, nullptr, 0.0f};
/// The save slot's progress bit that marks the intro as seen.
constexpr uint32 kIntroSeenFlag = 0x2000;
/// The drop-in: the lerp to the spawn position starts after a lag and takes its time; the
/// heroes hold the scripted button while it runs.
constexpr f32 kDropInTime = 0.6f, kDropInLag = 0.2f, kDropInHold = 0.8f;
constexpr uint32 kDropInCurve = 16;
constexpr int32 kDropInButton = 47;
constexpr int32 kSound_Jump = 245, kSound_Land = 193;
constexpr f32 kDropInJumpSound = 0.2f, kDropInLandSound = 0.78f;
/// The ready state: the meter binds at 0.5 s with its slow rate; the fight starts at 2.4 s.
constexpr f32 kReadyTime = 2.4f, kMeterAt = 0.5f, kMeterRate = 0.4f;
constexpr f32 kGravity = -96.0f;
constexpr f32 kJumpSpeed = 25.0f;
constexpr f32 kShortJumpHold = 0.2f, kLongJumpHold = 0.2667f;
constexpr f32 kRunSpeed = 11.75f;
/// The dive kick winds up backward and up before it strikes.
constexpr f32 kDiveWindUpX = -1.6f, kDiveWindUpY = 3.2f, kDiveWindUpTime = 0.2f;
constexpr uint32 kDiveCurve = 5;
/// Landing this far from the camera centre, a boss turns toward it.
constexpr f32 kFarFromCentre = 12.8f;

/// Where the two bosses differ.
struct Row {
    int32 entityType;
    const char* bundle;
    uint16 palette;
    int32 music;
    /// The screen-wall sides of the fight.
    int32 wallSides;
    /// Whether a replay's win pays the reward again.
    bool rewardOnReplay;
    /// The wait on the ground between jumps.
    f32 jumpWait;
    /// The dive kick's speed once wound up (x facing-signed).
    tbVector3 diveSpeed;
    /// The knock-back of his death (x away from the camera centre).
    tbVector3 deathKnock;
    /// The first visit's start above the spawn position, from where he drops in.
    tbVector3 firstVisitOffset;
};

constexpr Row kBoomerangBoy = {158,
                               "enemies/ririr.anb",
                               94,
                               21,
                               4,
                               false,
                               1.2f,
                               {20.0f, -42.0f, 0.0f},
                               {20.0f, 27.0f, 0.0f},
                               {-6.4f, 20.0f, 0.0f}};
constexpr Row kDarkAcolyte = {270,
                              "enemies/darkRirir.anb",
                              464,
                              753,
                              4 | 8,
                              true,
                              1.25f,
                              {22.0f, -36.0f, 0.0f},
                              {14.0f, 36.0f, 0.0f},
                              {0.0f, 20.0f, 0.0f}};

/// Starts a 0-to-1 tween on `curve` over `seconds`.
void StartTween(tbTween& tween, uint32 curve, f32 seconds);
inline tbVector3 Lerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

/// One frame of the first visit's drop-in on `boss`, whose state machine is `state`: the heroes
/// hold the scripted button, and after the lag the boss follows the tween from `from` to `to`
/// (x and y). True on the frame it lands, with every scripted button released.
bool UpdateDropIn(tbActor* boss, const tbStateComponent& state, tbTween& tween, const tbVector3& from,
                  const tbVector3& to);
/// The sound event the drop-in plays on this frame of `state`; 0 for none.
int32 DropInSound(const tbStateComponent& state);

}  // namespace RirirBossPlan
