#include "enemies/BlobThwimp.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBlobThwimpTile = 1.6f;
constexpr f32 kBlobThwimpSpriteDepth = 2.0f;
constexpr f32 kBodyRaise = 0.4f;
constexpr uint32 kBlobThwimpCategory = kPhysCategory_GooRider, kBlobThwimpPriority = 0;
constexpr f32 kBlobThwimpHealth = 5.0f;
constexpr uint32 kBlobThwimpDefenseMask = 2, kBlobThwimpAttackMask = 1;
/// A spawn angle of about a quarter turn puts the geode on a wall.
constexpr f32 kSidewaysMin = 1.4f, kSidewaysMax = 1.6f;
constexpr f32 kBlobThwimpOnScreenMargin = 3.0f, kBlobThwimpJumpPitch = -0.02f;
constexpr f32 kBumpDistance = 1.6f, kBumpTime = 0.5f, kBumpUpright = 0.6f;
constexpr int32 kBlobThwimpAttack_Reaper = 27, kBlobThwimpAttack_KingSide = 34;
constexpr uint32 kBlobThwimpHitRecoil = 9, kBlobThwimpHitRecoilHanging = 0x40009, kBlobThwimpHitDefault = 0x49;
/// The kept value of the spawn point that holds the geode's stored time.
constexpr uint32 kStoredTimeSlot = 0;
enum BlobThwimpSound : int32 { kBlobThwimpSound_Land = 349, kBlobThwimpSound_Jump = 363 };

tbVector3 BlobThwimpTurned(const tbVector3& v, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

}  // namespace

BlobThwimp::BlobThwimp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                       f32 angle)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_GeodeWait);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kBlobThwimpSpriteDepth));
    anim->PlaySequence("idle", -1, 1.0f);
    anim->SetAngle(angle);
    SetPalette(kPaletteIndex);
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPaletteIndex, true));
    const tbVector3 at = position + BlobThwimpTurned(tbVector3(0.0f, kBodyRaise, 0.0f), angle);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(at, nullptr, 1.0f, kBlobThwimpPriority, kBlobThwimpCategory)) {
        // It flies its path: no gravity.
        body->m_acceleration = tbVector3();
    }
    SetPosition(at);
    m_home = GetPosition();
    m_combat.Init(env, anim, kBlobThwimpHealth, kBlobThwimpDefenseMask, kBlobThwimpAttackMask);
    m_combat.SetShapesRotate(true);
    SetTouchAttack(false);
    m_spawnedFacingLeft = scale.x < 0.0f;
    if (m_spawnedFacingLeft) FaceLeft();

    m_sideOne = m_sideTwo = 5.0f * kBlobThwimpTile;
    m_aboveOne = m_aboveTwo = 6.5f * kBlobThwimpTile;
    if (spawnPoint) ReadKeys(*spawnPoint);
    const f32 outward = std::fabs(m_sideOne + m_aboveOne);
    const f32 total = std::fabs(m_sideOne + m_aboveOne + m_sideTwo + m_aboveTwo);
    // A path of no size splits its jumps in halves rather than into NaN.
    f32 share = 0.5f;
    if (total > 0.0f) {
        share = outward / total;
    } else {
        tbLog("BlobThwimp: the path has no size; its jumps split in halves\n");
    }
    m_legTimes[0] = share * m_moveTime;
    m_legTimes[1] = (1.0f - share) * m_moveTime;
    m_legTimes[2] = (1.0f - share) * m_moveTimeTwo;
    m_legTimes[3] = share * m_moveTimeTwo;

    m_legSign = tbVector3(m_spawnedFacingLeft ? -0.5f : 0.5f, 1.0f, 0.0f);
    const tbVector3& s = m_legSign;
    m_legs[0] = tbVector3(m_sideOne * s.x, m_aboveOne * s.y, 0.0f);
    m_legs[1] = tbVector3(m_sideTwo * s.x, -m_aboveTwo * s.y, 0.0f);
    m_legs[2] = tbVector3(-m_sideTwo * s.x, m_aboveTwo * s.y, 0.0f);
    m_legs[3] = tbVector3(-m_sideOne * s.x, -m_aboveOne * s.y, 0.0f);
    const f32 size = std::fabs(angle);
    m_sideways = size > kSidewaysMin && size < kSidewaysMax;
    m_legSign = BlobThwimpTurned(m_legSign, angle);
    for (tbVector3& leg : m_legs) leg = BlobThwimpTurned(leg, angle);
    InitPhysics();
    const gkEnv* screen = GetScreen();
    PlaceFromClock(screen ? screen->GetTime() : 0.0f);
}

BlobThwimp::~BlobThwimp() = default;

void BlobThwimp::ReadKeys(const tbSpawnPoint& point) {
    m_sideOne = m_sideTwo = point.GetPropertyFloat("DIST_SIDE", 5.0f) * kBlobThwimpTile;
    m_aboveOne = m_aboveTwo = point.GetPropertyFloat("DIST_ABOVE", 6.5f) * kBlobThwimpTile;
    if (point.GetProperty("DIST_SIDE2")) m_sideTwo = point.GetPropertyFloat("DIST_SIDE2", 0.0f) * kBlobThwimpTile;
    if (point.GetProperty("DIST_ABOVE2")) m_aboveTwo = point.GetPropertyFloat("DIST_ABOVE2", 0.0f) * kBlobThwimpTile;
    m_waitOne = point.GetPropertyFloat("TIME_WAIT_ONE", m_waitOne);
    m_waitTwo = point.GetPropertyFloat("TIME_WAIT_TWO", m_waitTwo);
    m_moveTime = m_moveTimeTwo = point.GetPropertyFloat("MOVE_TIME", m_moveTime);
    m_moveTimeTwo = point.GetPropertyFloat("MOVE_TIME2", m_moveTimeTwo);
    m_timeCarry = point.GetPropertyFloat("TIME_OFFSET", 0.0f);
    if (point.HasProperty("ROOM")) SetCullMode(kCull_OnAreaChange);
}

f32 BlobThwimp::GetCycleTime() const {
    return m_waitOne + m_waitTwo + m_legTimes[0] + m_legTimes[1] + m_legTimes[2] + m_legTimes[3];
}

void BlobThwimp::PlaceFromClock(f32 clock) {
    const f32 cycle = GetCycleTime();
    if (tbSpawnPoint* point = GetSpawnPoint()) m_timeCarry += point->GetKeptValue(kStoredTimeSlot);
    f32 p = 0.0f;
    if (cycle > 0.0f && std::isfinite(cycle)) {
        p = std::fmod(m_timeCarry + clock, cycle);
        if (p < 0.0f) p += cycle;
    } else {
        tbLog("BlobThwimp: a cycle of %g s has no phase; it starts at its home\n", double(cycle));
    }
    const f32 w1 = m_waitOne, l0 = m_legTimes[0], l1 = m_legTimes[1], l2 = m_legTimes[2];
    const f32 far = w1 + l0 + l1;
    if (p <= w1) {
        m_legIndex = 0;
        m_timeCarry = p;
    } else if (p <= w1 + l0) {
        m_legIndex = 0;
        m_state.SetState(kState_GeodeLeg);
        m_timeCarry = p - w1;
        m_nextWaitIsFirst = true;
    } else if (p <= far) {
        m_legIndex = 1;
        m_state.SetState(kState_GeodeLeg);
        m_timeCarry = p - w1 - l0;
        m_nextWaitIsFirst = true;
    } else if (p <= far + m_waitTwo) {
        m_legIndex = 2;
        FlipFacing();
        m_timeCarry = p - far;
        m_nextWaitIsFirst = true;
    } else if (p <= far + m_waitTwo + l2) {
        m_legIndex = 2;
        FlipFacing();
        m_state.SetState(kState_GeodeLeg);
        m_timeCarry = p - far - m_waitTwo;
    } else {
        m_legIndex = 3;
        FlipFacing();
        m_state.SetState(kState_GeodeLeg);
        m_timeCarry = p - far - m_waitTwo - l2;
    }
    PlaceAtLegStart(m_legIndex);
}

void BlobThwimp::PlaceAtLegStart(int32 leg) {
    tbVector3 at = m_home;
    for (int32 i = 0; i < leg && i < 4; ++i) at += m_legs[i];
    SetPosition(at);
}

void BlobThwimp::AddStoredTime(f32 seconds) {
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->SetKeptValue(kStoredTimeSlot, point->GetKeptValue(kStoredTimeSlot) + seconds);
    }
}

void BlobThwimp::FollowTweens() {
    const tbVector3 d = m_moveEnd - m_moveStart;
    SetPosition(
        tbVector3(m_moveStart.x + d.x * m_tweenX.m_value, m_moveStart.y + d.y * m_tweenY.m_value, m_moveStart.z));
}

uint32 BlobThwimp::GetHitFlags(const AttackData& attack) {
    if (GetState() == kState_Death || m_combat.IsDead()) return 0;
    if (attack.GetType() == kBlobThwimpAttack_Reaper) {
        return (GetState() == kState_GeodeWait && m_legSign.y > -0.5f) ? kBlobThwimpHitRecoil
                                                                       : kBlobThwimpHitRecoilHanging;
    }
    return kBlobThwimpHitDefault;
}

void BlobThwimp::OnInvulnerabilityHit(const AttackData& attack) {
    if (attack.GetType() != kBlobThwimpAttack_KingSide || GetState() != kState_GeodeWait) return;
    // Only an upright geode can be shoved along its floor.
    if (std::fabs(m_legSign.x) >= kBumpUpright) return;
    m_bumpDirX = attack.GetKnockbackDir().x;
    m_bumpWaited = m_state.GetTimeInState();
    m_state.SetState(kState_GeodeBump);
}

void BlobThwimp::OnEnterState() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    const bool onScreen = camera && camera->IsPointOnScreen(p.x, p.y, p.z, kBlobThwimpOnScreenMargin, false);
    switch (m_state.GetState()) {
        case kState_GeodeWait:
            m_nextWaitIsFirst = !m_nextWaitIsFirst;
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            if (m_state.GetPreviousState() == kState_GeodeLeg) {
                m_pAnim->PlaySequence("land", 1, 1.0f, true);
                if (onScreen) PlaySound(kBlobThwimpSound_Land);
            }
            if (m_timeCarry > 0.0f) {
                m_state.SetTimeInState(m_timeCarry);
                m_timeCarry = 0.0f;
            }
            break;
        case kState_GeodeLeg: {
            const int32 leg = m_legIndex;
            PlaceAtLegStart(leg);
            const bool rising = (leg % 2) == 0;
            m_pAnim->PlaySequence(rising ? "jump" : "fall", -1, 1.0f);
            m_moveStart = GetPosition();
            m_moveEnd = m_moveStart + m_legs[leg];
            const uint32 eased = rising ? kTweenCurve_OutCubic : kTweenCurve_InCubic;
            m_tweenX.m_begin = m_tweenY.m_begin = 0.0f;
            m_tweenX.m_change = m_tweenY.m_change = 1.0f;
            m_tweenX.Start(m_sideways ? eased : uint32(kTweenCurve_Linear), m_legTimes[leg]);
            m_tweenY.Start(m_sideways ? uint32(kTweenCurve_Linear) : eased, m_legTimes[leg]);
            ++m_legIndex;
            if (m_timeCarry > 0.0f) {
                m_tweenX.Update(m_timeCarry);
                m_tweenY.Update(m_timeCarry);
                FollowTweens();
                m_timeCarry = 0.0f;
            }
            if (rising && onScreen) PlaySoundPitched(kBlobThwimpSound_Jump, -1.0f, kBlobThwimpJumpPitch);
            break;
        }
        case kState_GeodeBump:
            m_nextWaitIsFirst = !m_nextWaitIsFirst;
            AddStoredTime(m_bumpWaited);
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_tweenX.m_begin = 0.0f;
            m_tweenX.m_change = 1.0f;
            m_tweenX.Start(kTweenCurve_OutQuad, kBumpTime);
            m_moveStart = GetPosition();
            m_moveEnd = m_moveStart + tbVector3(m_bumpDirX > 0.0f ? kBumpDistance : -kBumpDistance, 0.0f, 0.0f);
            break;
        case kState_GeodeInert: break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BlobThwimp::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_GeodeWait: {
            if (m_pAnim->HasFinished("land")) m_pAnim->PlaySequence("idle", -1, 1.0f);
            const f32 wait = m_nextWaitIsFirst ? m_waitOne : m_waitTwo;
            if (m_state.GetTimeInState() > wait) m_state.SetState(kState_GeodeLeg);
            break;
        }
        case kState_GeodeLeg:
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            FollowTweens();
            if (!m_tweenX.IsDone()) break;
            if (m_legIndex == 2 || m_legIndex == 4) {
                if (m_legIndex == 4) m_legIndex = 0;
                FlipFacing();
                m_state.SetState(kState_GeodeWait);
            } else {
                m_state.SetState(kState_GeodeLeg, true);
            }
            break;
        case kState_GeodeBump: {
            m_tweenX.Update(dt);
            const tbVector3 d = m_moveEnd - m_moveStart;
            SetPosition(m_moveStart + d * m_tweenX.m_value);
            AddStoredTime(dt);
            if (m_tweenX.IsDone()) m_state.SetState(kState_GeodeWait);
            break;
        }
        case kState_GeodeInert: break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void BlobThwimp::OnExitState() {
    // A shove moves the whole path by what it actually travelled.
    if (m_state.GetPreviousState() == kState_GeodeBump) {
        m_home += GetPosition() - m_moveStart;
    } else {
        EnemyEntity::OnExitState();
    }
}
