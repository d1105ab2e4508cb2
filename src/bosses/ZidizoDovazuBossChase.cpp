// The rules of the pumbis knight's chase: its stages, the scroll speed's legs and the sizes of
// the ground blocks the machine lays out ahead of the players.
#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "bosses/Platter.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZidizoDovazuGround.h"
#include "bosses/ZidizoDovazuTrundleCog.h"
#include "core/tbAssert.h"
#include "core/tbTypes.h"
#include "effects/ExplodingDeath.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerAutoScrollManager.h"
#include "world/tbLayerManager.h"

namespace {

/// A uniform integer in 0 .. n - 1.
int32 ZidizoDovazuChaseDraw(int32 n) { return int32(tbRandom::Next() % uint32(n)); }

/// 2 or 3, or 3 or 4: one of two values, the first on an even draw.
int32 ZidizoDovazuChaseEither(int32 a, int32 b) { return ZidizoDovazuChaseDraw(2) == 0 ? a : b; }

}  // namespace

int32 ZidizoDovazuBoss::ChaseStageFor(f32 health) {
    if (health < 0.3f) return 4;
    if (health < 0.5f) return 3;
    if (health < 0.7f) return 2;
    if (health < 0.9f) return 1;
    return 0;
}

f32 ZidizoDovazuBoss::ChaseCruiseSpeed(int32 stage, bool king) {
    static const f32 kReaper[5] = {-5.5f, -6.0f, -6.5f, -6.5f, -7.0f};
    static const f32 kKing[5] = {-4.75f, -5.0f, -5.25f, -5.5f, -6.0f};
    const int32 at = std::clamp(stage, 0, 4);
    return king ? kKing[at] : kReaper[at];
}

bool ZidizoDovazuBoss::NextScrollLeg(int32 stage, f32 reached, bool king, ScrollLeg* out) {
    // A leg cruising in a later stage holds until the next stage change eases it down.
    if (!(stage == 0 || reached > -3.0f || reached <= -10.0f)) return false;
    if (reached > -3.0f) {
        *out = ScrollLeg{-10.0f, 1.0f, 0};
    } else {
        *out = ScrollLeg{ChaseCruiseSpeed(stage, king), 3.0f, 40};
    }
    return true;
}

ZidizoDovazuBoss::ChaseBlock ZidizoDovazuBoss::DrawChaseBlock(int32 stage, bool king, int32 count) {
    ChaseBlock b{2 + ZidizoDovazuChaseDraw(3), 2 + ZidizoDovazuChaseDraw(5), 5};
    switch (std::clamp(stage, 0, 4)) {
        case 0:
            b.rows = 2 + ZidizoDovazuChaseDraw(3);
            b.columns = 3 + ZidizoDovazuChaseDraw(2);
            b.gap = (king ? 1 : 2) + ZidizoDovazuChaseDraw(2);
            if (count % 8 == 3 || count % 8 == 5) b.gap = 0;
            if (count % 4 == 3) b.rows = 5;
            break;
        case 1:
            b.rows = 2 + ZidizoDovazuChaseDraw(3);
            if (king) {
                b.columns = 6 + ZidizoDovazuChaseDraw(2);
                b.gap = 2 + ZidizoDovazuChaseDraw(2);
            } else {
                b.columns = 3 + ZidizoDovazuChaseDraw(2);
                b.gap = 2 + ZidizoDovazuChaseDraw(3);
            }
            if (count % 5 == 4) b.rows = 4;
            break;
        case 2:
            b.rows = 2 + ZidizoDovazuChaseDraw(3);
            b.columns = king ? 4 + ZidizoDovazuChaseDraw(4) : 2 + ZidizoDovazuChaseDraw(4);
            b.gap = king ? ZidizoDovazuChaseEither(3, 2) : ZidizoDovazuChaseEither(2, 3);
            if (king ? count % 5 == 4 : count % 6 == 5) b.rows = 4;
            break;
        case 3:
            b.rows = 2 + ZidizoDovazuChaseDraw(2);
            b.columns = king ? 4 + ZidizoDovazuChaseDraw(3) : 3 + ZidizoDovazuChaseDraw(3);
            b.gap = king ? ZidizoDovazuChaseEither(3, 2) : ZidizoDovazuChaseEither(3, 4);
            break;
        default:
            b.rows = 2;
            b.columns = king ? 7 + ZidizoDovazuChaseDraw(4) : 6 + ZidizoDovazuChaseDraw(4);
            b.gap = 2 + ZidizoDovazuChaseDraw(king ? 2 : 3);
            break;
    }
    if (count == 0) b.rows = 2;
    return b;
}

bool ZidizoDovazuBoss::ArenaBodyFor(const ArenaBodyDef& def, const ArenaView& view, bool king, ArenaBody* out) {
    const f32 left = view.left, right = view.right, bottom = view.bottom, top = view.top;
    const f32 x = def.xOffset * 1.6f;
    const f32 w = def.thickness + 1.6f;
    const f32 reach = def.reach;
    switch (def.side) {
        case 4:
            *out = ArenaBody{left + x - w, bottom - reach, left + x, top + reach, king ? 0x81001u : 0x11001u};
            return true;
        case 8:
            *out = ArenaBody{right + x, bottom - reach, right + x + w, top + reach, king ? 0x81004u : 0x11004u};
            return true;
        case 1:
            // The floor lies well below the view: it only catches what falls through the gaps.
            *out = ArenaBody{left + x - 1000.0f, bottom - w - reach - 6.4f, right + x + 1000.0f, bottom + reach - 6.4f,
                             32u};
            return true;
        default: return false;
    }
}

bool ZidizoDovazuBoss::SlidePlatter(f32* x, f32* vx, f32 stopX, f32 dt) {
    if (*vx <= 0.0f || *x >= stopX) {
        *vx = 0.0f;
        return true;
    }
    *x += *vx * dt;
    *vx += -42.0f * dt;
    if (*x >= stopX) *x = stopX;
    // In a wide room its speed runs out first: there it stays rather than sliding back.
    if (*x >= stopX || *vx <= 0.0f) {
        *vx = 0.0f;
        return true;
    }
    return false;
}

// --- The chase ------------------------------------------------------------------------------
//
// After his first defeat in the reaper's and king's campaigns the machine walks in from the left
// around the gear, the knight rides the gear up onto its top, and the arena scrolls right while
// the machine lays the ground ahead of the players, fires its tubes and cannon, and the knight
// throws wrenches from the top.

namespace {

enum ZidizoDovazuChaseSound : int32 {
    kZidizoDovazuChaseSound_MachineMusic = 50,
    kZidizoDovazuChaseSound_Jump = 413,
    kZidizoDovazuChaseSound_WallSlam = 421,
    kZidizoDovazuChaseSound_LargeLand = 193,
    kZidizoDovazuChaseSound_HeavyLand = 246,  // "EFFECT_DORODODUZU_LAND"
};

constexpr uint16 kZidizoDovazuChasePalette = 63;
constexpr uint32 kZidizoDovazuChaseKingMachineFlag = 0x200000;
constexpr int32 kZidizoDovazuChaseBlocks = 128;
constexpr uint32 kZidizoDovazuChaseCategory = 16, kZidizoDovazuChaseMask = 0x82C5, kZidizoDovazuChaseJumpMask = 0x82C7;
constexpr uint32 kZidizoDovazuChasePlatform = 0x4004, kZidizoDovazuChaseHull = 4;
constexpr f32 kZidizoDovazuChaseGravity = -64.0f;
constexpr f32 kZidizoDovazuChaseGearTop = 3.2f;
constexpr f32 kZidizoDovazuChaseReference = 8.0f;
/// The machine's arrival: its parts' tremble and its top's quick turning.
constexpr f32 kZidizoDovazuChaseArrivalShake = 0.025f, kZidizoDovazuChaseArrivalShakeStep = 0.01f;
constexpr f32 kZidizoDovazuChaseArrivalSpeed = 2.0f;
/// He stands a moment before the run to his gear, and jumps within this reach of it.
constexpr f32 kZidizoDovazuChaseStandTime = 0.4f, kZidizoDovazuChaseRunSpeed = 13.0f;
constexpr f32 kZidizoDovazuChaseJumpReach = 4.8f;
/// From the machine's closing: the gear's ride up starts, and after the wait the controls come
/// back and then the chase starts.
constexpr f32 kZidizoDovazuChaseRigFrom = 0.5f, kZidizoDovazuChaseControlsAfter = 0.9f;
constexpr f32 kZidizoDovazuChaseStartAfter = 1.9f;
/// The chase's start: the machine stands this far behind the view's left edge, on the floor a
/// tile over the room's bottom, and stops this far into the view after its surprise.
constexpr f32 kZidizoDovazuChaseMachineBehind = 6.4f, kZidizoDovazuChaseFloor = 1.6f;
constexpr f32 kZidizoDovazuChaseMachineStop = 9.6f, kZidizoDovazuChaseSurpriseTime = 0.75f;
constexpr f32 kZidizoDovazuChaseUpperTread = 1.6f, kZidizoDovazuChaseLowerTread = -1.0f;
constexpr f32 kZidizoDovazuChaseRiderDepth = 2.0f;
/// The scrolling arena's side walls reach far up; its floor's body is offset half a unit left.
constexpr f32 kZidizoDovazuChaseWallReach = 500.0f, kZidizoDovazuChaseFloorShift = -0.5f;
/// How hard the slam knocks the room's blocks: sideways either way, and up.
constexpr f32 kZidizoDovazuChaseBlockSide = 20.0f, kZidizoDovazuChaseBlockUpMin = 10.0f;
constexpr f32 kZidizoDovazuChaseBlockUpMax = 40.0f;
constexpr f32 kZidizoDovazuChaseSlamShake = 12.0f, kZidizoDovazuChaseSlamShakeTime = 0.5f;
/// The heroes' grace as the chase starts, and the belt's drift under them.
constexpr f32 kZidizoDovazuChaseHeroGrace = 2.0f;
const tbVector3 kZidizoDovazuChaseBeltVelocity(-6.0f, -1.2f, 0.0f);
/// A first chase serves a platter that slides in from the left.
constexpr f32 kZidizoDovazuChasePlatterDepth = -8.0f, kZidizoDovazuChasePlatterSpeed = 50.0f;

bool ZidizoDovazuChaseIsKing() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

tbVector3 ZidizoDovazuChaseLerp(const tbVector3& a, const tbVector3& b, f32 k) { return a + (b - a) * k; }

}  // namespace

ZidizoDovazuTrundleCog* ZidizoDovazuBoss::Gear() const { return static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get()); }

bool ZidizoDovazuBoss::IsChaseRetry() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point && point->GetKeptValue(1) >= 1.0f;
}

void ZidizoDovazuBoss::PlaceGear(const tbVector3& at) {
    ZidizoDovazuTrundleCog* gear = Gear();
    if (!gear) return;
    gear->SetPosition(at);
    if (tbPhysicsCharacterBox2D* body = gear->GetBody()) {
        body->SetVelocity(tbVector3());
        body->m_acceleration = tbVector3();
    }
}

// --- Arena bodies, scrolling and the ground ---------------------------------------------------

void ZidizoDovazuBoss::AddArenaBodies(int32 side, f32 xOffset, f32 reach, f32 thickness) {
    const int32 index = side == 4 ? 0 : (side == 8 ? 1 : (side == 1 ? 2 : -1));
    ArenaBody box{};
    tbShape view = m_bounds;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) view = camera->GetBoundsOverride();
    const ArenaView around{view.GetMin().x, view.GetMax().x, view.GetMin().y, view.GetMax().y};
    const ArenaBodyDef def = {side, xOffset, reach, thickness};
    if (index < 0 || !ArenaBodyFor(def, around, ZidizoDovazuChaseIsKing(), &box)) {
        tbLog("ZidizoDovazuBoss: no arena body for side %d\n", side);
        return;
    }
    tbEnv* env = GetEnv();
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (!world || m_arenaBodies[index]) return;
    const tbVector3 half((box.right - box.left) * 0.5f, (box.top - box.bottom) * 0.5f, 0.5f);
    const tbVector3 centre((box.left + box.right) * 0.5f, (box.bottom + box.top) * 0.5f, 0.0f);
    // The factory stands its owner on the new body: the knight stays where he is.
    const tbVector3 standing = GetPosition();
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(centre, half).Static());
    SetPosition(standing);
    if (!body) return;
    body->SetCollisionFilter(box.category, 0);
    AddComponent(body, true);
    m_arenaBodies[index] = body;
}

void ZidizoDovazuBoss::ShiftChasePoints(const tbVector3& by) {
    m_lerpFrom += by;
    m_lerpTo += by;
    m_machineBase += by;
    m_machinePos += by;
    m_bounds.GetCenterRef() += by;
    m_arenaCenter += by;
}

void ZidizoDovazuBoss::UpdateChaseScroll(f32 speed, f32 dt) {
    m_scrollSpeed = speed;
    if (tbLayerAutoScrollManager::Exists()) {
        const tbLayerAutoScrollManager* scrollers = tbLayerAutoScrollManager::GetInstance();
        for (tbActor* actor = scrollers->GetFirst(); actor;) {
            auto* scroller = static_cast<tbLayerAutoScroll*>(actor);
            scroller->SetSpeed(tbVector3(speed, 0.0f, 0.0f));
            actor = scrollers->GetNext(&scroller->GetScrollNode());
        }
    }
    const f32 z = -speed * dt;
    const tbVector3 shift(z, 0.0f, 0.0f);
    ShiftChasePoints(shift);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->SetPosition(camera->GetPosition() + shift);
        tbShape room = camera->GetBoundsOverride();
        room.GetCenterRef() += shift;
        camera->SetBoundsOverride(room);
    }
    // The arena's static bodies take no pending movement: they are placed.
    for (tbPhysicsComponentBox2D* body : m_arenaBodies)
        if (body) body->SetPosition(body->GetPosition() + shift);
    m_travelled += z;
    if (m_travelled > kShiftEvery) {
        // Far from the origin the world loses precision: it is moved back, with everything in it.
        if (gkEnv* screen = GetScreen()) screen->SetViewOffset(kShiftBy, 0.0f, 0.0f, false);
        m_travelled = 0.0f;
    }
    LayGround();
    m_groundSince += z;
}

void ZidizoDovazuBoss::LayGround() {
    if (m_groundSince < m_groundNeeded) return;
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 edge = m_bounds.GetMax().x + 8.0f;
    if (m_nextBlockX == 0.0f) m_nextBlockX = edge;
    // A view that ran ahead of the laid ground gets two blocks at once.
    const int32 blocks = m_nextBlockX < edge ? 2 : 1;
    const bool king = ZidizoDovazuChaseIsKing();
    for (int32 i = 0; i < blocks; ++i) {
        const ChaseBlock b = DrawChaseBlock(m_stage, king, m_blockCount);
        const tbVector3 at(m_nextBlockX, m_bounds.GetMin().y, 0.0f);
        auto* ground = new (std::nothrow)
            ZidizoDovazuGround(env, nullptr, at, tbVector3(f32(b.columns), f32(b.rows), 0.0f), &m_wreck);
        if (!ground) return;
        env->AddActor(ground);
        m_blockCount += 1;
        const f32 gap = ZidizoDovazuGround::kTile * f32(b.gap);
        m_nextBlockX = ground->GetRightEdge().x + gap;
        m_groundNeeded = ZidizoDovazuGround::kTile * f32(b.columns) + gap;
        m_groundSince = 0.0f;
    }
}

void ZidizoDovazuBoss::StartScrollLeg(f32 target, f32 seconds, int32 curve) {
    m_scrollStart = m_scrollSpeed;
    m_scrollTarget = target;
    m_scrollTween.m_begin = 0.0f;
    m_scrollTween.m_change = 1.0f;
    m_scrollTween.Start(uint32(curve), seconds);
}

void ZidizoDovazuBoss::UpdateScrollSpeed(f32 dt) {
    m_scrollTween.Update(dt);
    m_scrollSpeed = m_scrollStart + (m_scrollTarget - m_scrollStart) * m_scrollTween.m_value;
    if (!m_scrollTween.IsDone()) return;
    ScrollLeg leg{};
    if (NextScrollLeg(m_stage, m_scrollTarget, ZidizoDovazuChaseIsKing(), &leg)) {
        m_scrollSpeed = m_scrollTarget;
        StartScrollLeg(leg.target, leg.seconds, leg.curve);
    }
}

// --- The machine and the rig ----------------------------------------------------------------

void ZidizoDovazuBoss::UpdateChaseMachine(f32 dt) {
    ShakeMachineParts(0.025f, 0.01f, dt);
    const f32 before = m_swayOffset;
    UpdateMachineSway(dt);
    m_placement.Update(dt);
    if (m_placement.IsDone() && m_advance) {
        m_advanceTimer += dt;
        if (m_advanceTimer >= 0.5f) {
            // Back to the base after the lunge or the fall-back, a little further left later on.
            m_lerpFrom = m_lerpTo;
            m_lerpTo = m_machineBase - tbVector3(m_stage >= 2 ? 0.32f : 0.0f, 0.0f, 0.0f);
            m_placement.m_begin = 0.0f;
            m_placement.m_change = 1.0f;
            m_placement.Start(kTweenCurve_OutQuad, 1.5f);
            m_advance = false;
        }
    }
    UpdateScrollSpeed(dt);
    UpdateChaseScroll(m_scrollSpeed, dt);
    const f32 wasX = m_machinePos.x;
    m_machinePos =
        ZidizoDovazuChaseLerp(m_lerpFrom, m_lerpTo, m_placement.m_value) - tbVector3(m_swayOffset, 0.0f, 0.0f);
    // Its own pace, apart from the scrolling that carried it (already moved above).
    if (dt > 0.0f) m_machineSpeed = (m_machinePos.x - wasX) / dt;
    m_wreck.SetPosition(m_machinePos);
    if (m_lower) {
        const f32 pace = 1.0f + 0.5f * (1.0f - (m_swayDuration - 10.0f) / 10.0f);
        const f32 run = 4.0f * std::clamp(std::fabs(m_scrollSpeed) / kZidizoDovazuChaseReference, 0.2f, 1.0f);
        m_lower->SetSpeed(m_swayOffset > before ? run - pace : run + pace);
    }
}

void ZidizoDovazuBoss::StartChaseBob() {
    m_bobX = m_bobY = 0.0f;
    m_bobAFlip = m_bobBFlip = false;
    for (tbTween* bob : {&m_bobA, &m_bobB}) {
        bob->m_begin = 0.0f;
        bob->m_change = 1.0f;
        bob->Start(kTweenCurve_InOutSine, bob == &m_bobA ? 1.6f : 0.8f);
        bob->SeekToValue(0.5f, 1.0f / 60.0f, true);
    }
}

void ZidizoDovazuBoss::UpdateChaseRig(f32 dt) {
    m_bobA.Update(dt);
    if (m_bobA.IsDone()) {
        m_bobA.Start(kTweenCurve_InOutSine, tbRandom::RangeF(2.4f, 3.2f));
        m_bobAFlip = !m_bobAFlip;
    }
    m_bobB.Update(dt);
    if (m_bobB.IsDone()) {
        m_bobB.Start(kTweenCurve_InOutSine, 0.8f);
        m_bobBFlip = !m_bobBFlip;
    }
    const f32 a = m_bobA.m_value, b = m_bobB.m_value;
    m_bobX = m_bobAFlip ? 1.6f - 3.2f * a : 3.2f * a - 1.6f;
    m_bobY = m_bobBFlip ? 0.4f - 0.8f * b : 0.8f * b - 0.4f;
    const f32 slide = -m_scrollSpeed * dt;
    m_rigTarget.x += slide;
    m_restLeft.x += slide;
    m_restRight.x += slide;
    const f32 step = m_rigHurry > 0.0f ? dt * 1.5f : dt;
    m_rigX.Update(step);
    m_rigY.Update(step);
    const f32 targetY = m_rigDrop ? m_rigTarget.y - 9.6f : m_rigTarget.y;
    tbVector3 at(m_rigStart.x + (m_rigTarget.x - m_rigStart.x) * m_rigX.m_value + m_bobX,
                 m_rigStart.y + (targetY - m_rigStart.y) * m_rigY.m_value + m_bobY, m_rigStart.z);
    if (m_rigDrop && m_rigY.IsDone()) {
        // The gear dipped with the stage change; it comes back up.
        m_rigStart.y = m_rigTarget.y - 9.6f;
        m_rigY.Start(kTweenCurve_InQuad, 0.72f);
        m_rigDrop = false;
    }
    PlaceGear(at);
}

// --- Stages ---------------------------------------------------------------------------------

void ZidizoDovazuBoss::StartChaseStage(int32 stage) {
    m_stage = stage;
    StartScrollLeg(-0.5f, 1.25f, kTweenCurve_OutQuad);
    m_advance = true;
    m_advanceTimer = 0.0f;
    // Odd stages fall back, even ones lunge forward.
    const bool odd = (stage & 1) != 0;
    m_lerpFrom = m_machinePos + tbVector3(m_swayOffset, 0.0f, 0.0f);
    m_lerpTo = m_machineBase + tbVector3(odd ? -12.0f : 8.8f, 0.0f, 0.0f);
    m_placement.m_begin = 0.0f;
    m_placement.m_change = 1.0f;
    m_placement.Start(kTweenCurve_InOutQuad, odd ? 1.15f : 0.8f);
    StartFireRound(2.3f);
    StartSequence(0.0f, -1, 1.5f);
    m_stageWindow = 1.5f;
    if (const ZidizoDovazuTrundleCog* gear = Gear()) m_rigStart = gear->GetPosition() - tbVector3(m_bobX, m_bobY, 0.0f);
    m_rigTarget = odd ? m_restLeft : m_restRight;
    m_rigDrop = true;
    m_rigX.Start(kTweenCurve_OutQuad, 1.8f);
    m_rigY.Start(kTweenCurve_OutQuad, 0.72f);
}

// --- The chase's shots ----------------------------------------------------------------------

void ZidizoDovazuBoss::UpdateChaseAttacks(f32 dt) {
    // The machine holds its fire while the arena scrolls slower than its firing speed: at the
    // start of the chase and while it slows down after a stage change.
    if (m_scrollSpeed > ChaseFireSpeed(ZidizoDovazuChaseIsKing())) return;
    FireMissileVolley(dt);
    if (m_stage < 4) {
        if (m_stage >= 2) FireCannonMissile(dt);
    } else if (m_roundDelay > 0.0f) {
        m_roundDelay -= dt;
    } else {
        FireAlternatingCannon(dt);
    }
    if (m_throwPose <= 0.0f) Play("idle", -1, 1.0f, false);
    if (m_sequenceCount < 0) {
        m_sequenceCooldown = std::fmax(0.0f, m_sequenceCooldown - dt);
        if (m_sequenceCooldown <= 0.0f && IsFacingTarget()) {
            StartSequence(0.01f, 0, 100.0f);
            m_wrenchCooldown = 100.0f;
        }
    }
    ThrowFromMachine(dt);
}

void ZidizoDovazuBoss::SlideChasePlatter(f32 dt) {
    tbActor* platter = m_platter.Get();
    if (!platter) return;
    if (platter->HasFlag(kFlag_DestroyPending)) {
        m_platter.Set(nullptr);
        return;
    }
    if (m_platterVx <= 0.0f) return;
    tbVector3 at = platter->GetPosition();
    SlidePlatter(&at.x, &m_platterVx, m_arenaCenter.x + 9.6f, dt);
    platter->SetPosition(at);
}

// --- The chase's states ---------------------------------------------------------------------

void ZidizoDovazuBoss::EnterChaseStart() {
    const bool retry = IsChaseRetry();
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    for (tbAnimComponent* anim : {m_lower, m_upper}) {
        if (!anim) continue;
        anim->SetVisible(true);
        SetSpritePalette(anim, kZidizoDovazuChasePalette);
    }
    m_bounds = CameraBoundsHere();
    if (camera) {
        camera->SetBoundsOverride(m_bounds);
        camera->SetUseBoundsOverride(true);
    }
    m_arenaCenter = m_bounds.GetCenterRef();
    PlaceMachineAtChaseStart();
    PlayMusic(kZidizoDovazuChaseSound_MachineMusic);
    Sound(kZidizoDovazuChaseSound_WallSlam);
    Sound(kZidizoDovazuChaseSound_LargeLand);
    Sound(kZidizoDovazuChaseSound_HeavyLand);
    OpenChaseArena(screen);
    if (camera) camera->AddShake(kZidizoDovazuChaseSlamShake, kZidizoDovazuChaseSlamShakeTime);
    if (screen) screen->SetDeathHandlingSuppressed(false);
    ReleaseHeroesForChase();
    m_beltVelocity = kZidizoDovazuChaseBeltVelocity;
    m_machinePhase = true;
    m_lastReference = m_machinePos;
    for (tbPhysicsComponentBox2D* box : {m_hull, m_platform})
        if (box) box->SetCollisionFilter(0, 0);
    if (m_hull) m_hull->SetPosition(m_machinePos + m_hullOffset);
    if (m_platform) m_platform->SetPosition(m_machinePos + m_platformOffset);
    if (!retry && !m_platter.Get()) ServeChasePlatter();
    if (ZidizoDovazuChaseIsKing()) {
        if (screen) screen->SetBossReward(GetMoneyValue(), true);
        g_saveSlot.uProgressFlags |= kZidizoDovazuChaseKingMachineFlag;
    }
}

void ZidizoDovazuBoss::PlaceMachineAtChaseStart() {
    // The machine walks in from the left, facing right, on a transform of its own.
    DetachMachine(true);
    m_wreck.SetScale(tbVector3(1.0f, 1.0f, 1.0f));
    const f32 left = m_bounds.GetMin().x, bottom = m_bounds.GetMin().y;
    m_machinePos = tbVector3(left - kZidizoDovazuChaseMachineBehind, bottom + kZidizoDovazuChaseFloor, GetPosition().z);
    m_wreck.SetPosition(m_machinePos);
    m_surprise.m_begin = 0.0f;
    m_surprise.m_change = 1.0f;
    m_surprise.Start(kTweenCurve_OutQuad, kZidizoDovazuChaseSurpriseTime);
    m_lerpFrom = m_machinePos;
    m_machineBase = tbVector3(left + kZidizoDovazuChaseMachineStop, m_machinePos.y, m_machinePos.z);
    // Its treads roll: the upper one forward, the lower one back.
    if (m_upper) m_upper->SetSpeed(kZidizoDovazuChaseUpperTread);
    if (m_lower) m_lower->SetSpeed(kZidizoDovazuChaseLowerTread);
    SetSpriteOffset(m_pAnim, tbVector3(0.0f, -HalfBodyHeight(), kZidizoDovazuChaseRiderDepth));
}

void ZidizoDovazuBoss::OpenChaseArena(gkEnv* screen) {
    if (screen) {
        screen->RemoveScreenWalls(gkEnv::kWall_Left);
        screen->RemoveScreenWalls(gkEnv::kWall_Right);
        // The scrolling arena carries the view out of the fight room: no room change may take
        // the camera from it.
        screen->SetRoomTransitionsEnabled(false);
    }
    AddArenaBodies(gkEnv::kWall_Left, 0.0f, kZidizoDovazuChaseWallReach, 0.0f);
    AddArenaBodies(gkEnv::kWall_Right, 0.0f, kZidizoDovazuChaseWallReach, 0.0f);
    AddArenaBodies(gkEnv::kWall_Bottom, kZidizoDovazuChaseFloorShift, 0.0f, 0.0f);
    // The machine's slam knocks the room's breakable blocks flying.
    if (tbEnv* env = GetEnv()) {
        tbActor* blocks[kZidizoDovazuChaseBlocks] = {};
        const uint32 n = env->FindActorsByType(kZidizoDovazuChaseBlocks, blocks, kBreakBlockType);
        for (uint32 i = 0; i < n; ++i) {
            if (auto* block = dynamic_cast<BreakBlock*>(blocks[i]))
                block->Hit(tbRandom::RangeF(-kZidizoDovazuChaseBlockSide, kZidizoDovazuChaseBlockSide),
                           tbRandom::RangeF(kZidizoDovazuChaseBlockUpMin, kZidizoDovazuChaseBlockUpMax), 0.0f);
        }
    }
    if (screen) {
        tbLayerManager* layers = screen->GetLayerManager(0);
        const int32 door = layers && layers->IsSetup() ? layers->GetLayerIndex("PF_DOOR") : -1;
        if (door >= 0) screen->SetLayerHidden(door, true);
    }
    ClearLevelLayer("collision_hard_boss");
}

void ZidizoDovazuBoss::ReleaseHeroesForChase() {
    PlayerUtil::ResetAllActive();
    PlayerUtil::FaceAllActiveLeft();
    PlayerUtil::ExtendInvulnerabilityAllActive(kZidizoDovazuChaseHeroGrace);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (auto* reaper = dynamic_cast<DaveravEruzar*>(PlayerUtil::GetPlayerActiveEntity(i)))
            reaper->SetSceneByte(true);
    }
}

void ZidizoDovazuBoss::ServeChasePlatter() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 left = m_bounds.GetMin().x, bottom = m_bounds.GetMin().y;
    const int32 kind = g_saveSlot.uGameCompleteCount != 0 ? Platter::kKind_ChickenMagic : Platter::kKind_Chicken;
    const tbVector3 at(left, bottom + kZidizoDovazuChaseFloor, kZidizoDovazuChasePlatterDepth);
    if (auto* platter = new (std::nothrow) Platter(env, nullptr, at, kind, 0)) {
        env->AddActor(platter);
        m_platter.Set(platter);
        m_platterVx = kZidizoDovazuChasePlatterSpeed;
    }
}

void ZidizoDovazuBoss::EnterToGear() {
    const bool king = ZidizoDovazuChaseIsKing();
    m_machineStartX = m_machinePos.x;
    StartMachineSway();
    m_machineBase = m_machinePos;
    m_lerpFrom = m_lerpTo = m_machineBase;
    m_placement.m_begin = 0.0f;
    m_placement.m_change = 1.0f;
    m_placement.Start(kTweenCurve_OutQuad, 0.0f);
    m_placement.Update(0.0f);
    if (m_lower) m_lower->PlaySequence("bottom", -1, -1.0f, true);
    if (m_upper) m_upper->SetSpeed(king ? 1.3f : 1.6f);
    m_beltVelocity = king ? tbVector3(-4.875f, -1.1f, 0.0f) : tbVector3(-6.0f, -1.2f, 0.0f);
    if (m_platform) m_platform->SetCollisionFilter(kZidizoDovazuChasePlatform, 0);
    if (m_hull) m_hull->SetCollisionFilter(kZidizoDovazuChaseHull, 0);
    m_scrollSpeed = 0.0f;
    StartScrollLeg(-7.0f, 4.0f, kTweenCurve_Linear);
    UpdateChaseScroll(0.0f, 0.0f);
    Sound(kZidizoDovazuChaseSound_Jump);
    Play("surpriseJumpBack", -1, 0.0f);
    SetGravity(kZidizoDovazuChaseGravity);
    SetVelocity(tbVector3(-3.0f * FacingSign(), 10.0f, 0.0f));
    m_combat.SetMasks(2, 1);
    m_armour = true;
    if (IsChaseRetry()) {
        SetVelocity(tbVector3());
        Play("idle");
        if (!Gear()) {
            if (tbEnv* env = GetEnv()) {
                const tbVector3 at = GetPosition() + tbVector3(6.4f * FacingSign(), 0.0f, 0.0f);
                if (auto* made = new (std::nothrow) ZidizoDovazuTrundleCog(env, at, FacingSign())) {
                    env->AddActor(made);
                    m_gear.Set(made);
                }
            }
        }
    }
    m_machinePhase = true;
    m_secondLife = false;
}

void ZidizoDovazuBoss::EnterMachineCloses() {
    const bool king = ZidizoDovazuChaseIsKing();
    const bool retry = IsChaseRetry();
    Play("idle", -1, 0.0f, true);
    const tbVector3 c = m_bounds.GetCenterRef();
    m_rigStart = Gear() ? Gear()->GetPosition() : GetPosition();
    m_rigStart.z = c.z;
    m_rigTarget = tbVector3(c.x + 12.8f, c.y + (king ? 2.64f : 4.8f), c.z);
    m_restRight = tbVector3(m_rigTarget.x - (king ? 1.12f : 0.0f), m_rigTarget.y + 0.8f, c.z);
    m_restLeft = king ? tbVector3(c.x - 12.0f, c.y + 4.0f, c.z) : tbVector3(c.x - 12.96f, c.y + 4.8f, c.z);
    const f32 seconds = retry ? 1.4f : 2.25f;
    for (tbTween* rig : {&m_rigX, &m_rigY}) {
        rig->m_begin = 0.0f;
        rig->m_change = 1.0f;
        rig->Start(kTweenCurve_OutQuad, seconds);
    }
    m_rigDrop = false;
    m_chaseBob = false;
    m_combat.SetMasks(2, 1);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    m_chaseWait = retry ? 1.0f : 2.0f;
}

void ZidizoDovazuBoss::EnterChaseState(int32 s) {
    switch (s) {
        case kState_ChaseStart: EnterChaseStart(); break;
        case kState_ToGear: EnterToGear(); break;
        case kState_JumpOnGear: {
            if (m_pBody) m_pBody->SetCollisionFilter(kZidizoDovazuChaseCategory, kZidizoDovazuChaseJumpMask);
            SetGravity(kZidizoDovazuChaseGravity);
            if (const ZidizoDovazuTrundleCog* gear = Gear()) {
                const tbVector3 to = gear->GetPosition() + tbVector3(0.0f, 1.6f, 0.0f);
                // He comes down onto the gear, not through its height on the way up.
                SetVelocity(
                    tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), to, kZidizoDovazuChaseGravity, 20.0f, true));
            }
            PlayRiding("runWrench", "run");
            Sound(kZidizoDovazuChaseSound_Jump);
            break;
        }
        case kState_MachineCloses: EnterMachineCloses(); break;
        case kState_Chase:
            Play("idle");
            m_combat.SetMasks(2, 1);
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, 1.0f);
            StartFireRound(0.1f);
            break;
        default: break;
    }
}

void ZidizoDovazuBoss::UpdateChaseState(int32 s, f32 dt, f32 t) {
    ZidizoDovazuTrundleCog* gear = Gear();
    switch (s) {
        case kState_ChaseStart: UpdateChaseStart(dt); break;
        case kState_ToGear: UpdateToGear(gear, dt, t); break;
        case kState_JumpOnGear: UpdateJumpOnGear(gear, dt, t); break;
        case kState_MachineCloses: UpdateMachineCloses(gear, dt, t); break;
        case kState_Chase:
            FaceTarget(0.0f);
            UpdateChaseMachine(dt);
            UpdateChaseRig(dt);
            UpdateChaseAttacks(dt);
            break;
        default: break;
    }
    UpdateRider(dt);
}

// The machine trembles in from where it stood to its place by the gear.
void ZidizoDovazuBoss::UpdateChaseStart(f32 dt) {
    if (IsChaseRetry()) PlayerUtil::FaceAllActiveRight();
    ShakeMachineParts(kZidizoDovazuChaseArrivalShake, kZidizoDovazuChaseArrivalShakeStep, dt);
    m_surprise.Update(dt);
    m_machinePos = ZidizoDovazuChaseLerp(m_lerpFrom, m_machineBase, m_surprise.m_value);
    m_wreck.SetPosition(m_machinePos);
    if (m_upper) m_upper->SetSpeed(kZidizoDovazuChaseArrivalSpeed);
    if (m_surprise.IsDone()) m_state.SetState(kState_ToGear);
}

// After a moment's stand he runs to his gear and jumps when it is within reach.
void ZidizoDovazuBoss::UpdateToGear(ZidizoDovazuTrundleCog* gear, f32 dt, f32 t) {
    UpdateChaseMachine(dt);
    if (t < kZidizoDovazuChaseStandTime) {
        if (IsOnGround()) {
            SetVelocityX(0.0f);
            Play("idle", -1, 1.0f, false);
        }
        return;
    }
    if (!gear) {
        // Without his gear he climbs straight up onto the machine.
        m_state.SetState(kState_JumpOnGear);
        return;
    }
    Play("run", -1, 1.0f, false);
    if (gear->GetPosition().x < GetPosition().x) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetVelocityX(kZidizoDovazuChaseRunSpeed * FacingSign());
    if (std::fabs(gear->GetPosition().x - GetPosition().x) < kZidizoDovazuChaseJumpReach) {
        m_state.SetState(kState_JumpOnGear);
    }
}

// He lands on the gear's top (or the ground without one) and rides it, folded, from there.
void ZidizoDovazuBoss::UpdateJumpOnGear(ZidizoDovazuTrundleCog* gear, f32 dt, f32 t) {
    UpdateChaseMachine(dt);
    const bool falling = GetVelocity().y <= 0.0f && t > 0.0f;
    const bool landed =
        gear ? falling && GetPosition().y < gear->GetPosition().y + kZidizoDovazuChaseGearTop : falling && IsOnGround();
    if (!landed) return;
    if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
    m_riding = gear != nullptr;
    if (gear) {
        gear->GetStateComponent().SetState(ZidizoDovazuTrundleCog::kState_Folding);
        PlaceGear(gear->GetPosition());
    }
    SetVelocity(tbVector3());
    m_state.SetState(kState_MachineCloses);
}

// The machine closes round him: his health is set after the wait, the gear rides up, and the
// players get their controls back before the chase begins.
void ZidizoDovazuBoss::UpdateMachineCloses(ZidizoDovazuTrundleCog* gear, f32 dt, f32 t) {
    FaceTarget(0.0f);
    UpdateChaseMachine(dt);
    const f32 w = m_chaseWait;
    if (IsChaseRetry() && t < w) PlayerUtil::SetInputEnabledAllActive(true);
    if (m_state.PassedTime(w)) {
        m_combat.SetHealthAndMax(PlayerUtil::IsCoop() ? kCoopHealth : kHealth);
        if (!m_meterBound) {
            BindHealthMeter();
            m_meterBound = true;
        }
        m_armour = false;
        m_combat.SetDead(false);
    }
    if (t >= kZidizoDovazuChaseRigFrom) {
        RideRigUp(dt);
    } else if (gear) {
        PlaceGear(gear->GetPosition());
    }
    if (m_state.PassedTime(w + kZidizoDovazuChaseControlsAfter)) PlayerUtil::SetInputEnabledAllActive(true);
    if (m_rigX.IsDone() && t >= w + kZidizoDovazuChaseStartAfter) m_state.SetState(kState_Chase);
}

// The gear rides up to the machine's top with the scrolling arena; once there the rig bobs.
void ZidizoDovazuBoss::RideRigUp(f32 dt) {
    if (!m_rigX.IsDone() && !m_fightRunning) {
        const f32 slide = -m_scrollSpeed * dt;
        m_rigTarget.x += slide;
        m_restLeft.x += slide;
        m_restRight.x += slide;
        m_rigX.Update(dt);
        m_rigY.Update(dt);
        PlaceGear(tbVector3(m_rigStart.x + (m_rigTarget.x - m_rigStart.x) * m_rigX.m_value,
                            m_rigStart.y + (m_rigTarget.y - m_rigStart.y) * m_rigY.m_value, m_rigStart.z));
        return;
    }
    m_fightRunning = true;
    if (!m_chaseBob) {
        m_chaseBob = true;
        StartChaseBob();
    }
    UpdateChaseRig(dt);
}

void ZidizoDovazuBoss::EnterChaseDestroyed() {
    SetSpritePalette(m_lower, kZidizoDovazuChasePalette);
    SetSpritePalette(m_upper, kZidizoDovazuChasePalette);
    // A wrecked machine stops the arena at once.
    m_scrollStart = m_scrollTarget = 0.0f;
    m_scrollTween.Start(kTweenCurve_Linear, 0.0f);
    UpdateChaseScroll(0.0f, 0.0f);
    m_combat.SetDead(true);
    m_riding = false;
    m_hopOffset = m_hopVelocity = m_hopGravity = tbVector3();
    if (m_pBody) m_pBody->SetCollisionFilter(kZidizoDovazuChaseCategory, kZidizoDovazuChaseMask);
    if (ZidizoDovazuTrundleCog* gear = Gear())
        gear->GetStateComponent().SetState(ZidizoDovazuTrundleCog::kState_Destroyed);
    m_gear.Set(nullptr);
    m_machineDestroyed = true;
    m_armour = false;
    for (tbPhysicsComponentBox2D* box : {m_hull, m_platform})
        if (box) box->SetCollisionFilter(0, 0);
    m_beltVelocity = tbVector3();
    m_visualTimer = 0.0f;
    const tbVector3 at = GetPosition();
    // The exploding death bursts over the machine, not over the knight on its top.
    SetPosition(m_machinePos + tbVector3(0.0f, 10.0f, 0.0f));
    StartExplodingDeath({1.0f, 5.0f, ExplodingDeath::kDrop_Nothing, 8.0f, 6.0f, 50.0f, 0.3f});
    SetPosition(at);
}
