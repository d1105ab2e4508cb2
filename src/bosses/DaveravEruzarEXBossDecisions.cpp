// The mirror boss's decision layer: where to go, which move family to favour for a while, and
// which move to start when its range condition holds.
#include <cmath>

#include "bosses/DaveravEruzarEXBoss.h"
#include "enemies/Projectile.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// Every scripted step also allows chasing jumps and wall jumps.
constexpr uint32 kDecisionStepExtra = DaveravEruzarEXBoss::kFamily_Chase | DaveravEruzarEXBoss::kFamily_WallJump;
/// Always on: climbing toward a target above and the upward dash slash.
constexpr uint32 kDecisionAlways = DaveravEruzarEXBoss::kFamily_Slash | DaveravEruzarEXBoss::kFamily_ClimbToTarget |
                                   DaveravEruzarEXBoss::kFamily_DashUp;

const DaveravEruzarEXBoss::MoveChoice kDecisionScript[DaveravEruzarEXBoss::kScriptSteps] = {
    {0x80, 1.5f, false}, {0x08, 1.0f, false}, {0x80, 2.0f, false}, {0x04, 3.0f, false}, {0x20, 5.0f, false},
    {0x40, 2.0f, true},  {0x40, 2.0f, true},  {0x40, 2.0f, true},  {0x08, 4.0f, false}, {0x100, 4.0f, false},
    {0x10, 4.0f, false}, {0x04, 4.0f, false}, {0x20, 4.0f, false}, {0x40, 4.0f, false},
};

const DaveravEruzarEXBoss::MoveChoice kDecisionRandom[DaveravEruzarEXBoss::kRandomChoices] = {
    {0x2, 10.0f, false}, {0x204, 6.0f, false}, {0x808, 10.0f, false}, {0x900, 8.0f, false}, {0x820, 10.0f, false},
};

/// The words the states set on entering; the item-use states are worked out apart.
struct DecisionWordRow {
    int32 state;
    uint32 word;
};
constexpr DecisionWordRow kDecisionWords[] = {
    {DaveravEruzarEXBoss::kState_Idle, 0x41D},
    {DaveravEruzarEXBoss::kState_Jump, 0x80030410u},
    {DaveravEruzarEXBoss::kState_Rise, 0x30410},
    {DaveravEruzarEXBoss::kState_Fall, 0x80010430u},
    {DaveravEruzarEXBoss::kState_Run, 0x841E},
    {DaveravEruzarEXBoss::kState_Skid, 0x41C},
    {DaveravEruzarEXBoss::kState_WallClimb, 0x48},
    {DaveravEruzarEXBoss::kState_WallSpin, 0x440},
    {DaveravEruzarEXBoss::kState_Slash, 0},
    {DaveravEruzarEXBoss::kState_AirSlash, 0x1C90080},
    {DaveravEruzarEXBoss::kState_DashSlash, 0xC00000},
    {DaveravEruzarEXBoss::kState_BounceSpin, 0xC10080},
    {DaveravEruzarEXBoss::kState_DashLand, 0x2C00098},
    {DaveravEruzarEXBoss::kState_Wheel, 0x2400080},
    {DaveravEruzarEXBoss::kState_DeathTouch, 0x2400080},
    {DaveravEruzarEXBoss::kState_Blink, 0x2400000},
    {DaveravEruzarEXBoss::kState_Death, 0},
    {DaveravEruzarEXBoss::kState_GetHit, 0},
};

constexpr int32 kDecisionThreatTypes[] = {220, 195, 218, 151};
constexpr int32 kDecisionThreatMost = 20, kDecisionThreatShotKind = 102;
constexpr int32 kDecisionWaitType = 225, kDecisionWaitState = 6;
constexpr f32 kDecisionArrive = 1.6f, kDecisionDrift = 11.0f, kDecisionFallCap = -27.0f;

f32 DecisionRand(f32 a, f32 b) { return tbRandom::Range(a, b); }

}  // namespace

// --- Tables --------------------------------------------------------------------------------------

DaveravEruzarEXBoss::MoveChoice DaveravEruzarEXBoss::ScriptStep(int32 step) {
    MoveChoice c = kDecisionScript[((step % kScriptSteps) + kScriptSteps) % kScriptSteps];
    c.mask |= kDecisionStepExtra;
    return c;
}

DaveravEruzarEXBoss::MoveChoice DaveravEruzarEXBoss::RandomChoice(int32 choice) {
    return kDecisionRandom[(choice >= 0 && choice < kRandomChoices) ? choice : 0];
}

uint32 DaveravEruzarEXBoss::MoveWordFor(int32 state, bool air, bool fromJump, bool wallSpeed) {
    switch (state) {
        case kState_Sickle:
        case kState_Stone:
        case kState_Shadow:
        case kState_Summon:
        case kState_Dismiss: {
            if (!air) return 0x22480888u;
            uint32 word = 0x20480880u;
            if (!wallSpeed) word |= kMove_AirTurn;
            if (fromJump && !wallSpeed) word |= kMove_HoldJump;
            return word;
        }
        default: break;
    }
    for (const DecisionWordRow& row : kDecisionWords) {
        if (row.state == state) return row.word;
    }
    return 0;
}

f32 DaveravEruzarEXBoss::ThreatHoldTime(int32 type) {
    if (type == 195 || type == 218) return 0.5f;
    if (type == 151) return 0.1f;
    return 0.0f;
}

f32 DaveravEruzarEXBoss::ThreatReach(int32 type, int32 mode) {
    if (type == 195 && mode == 5) return 1.5f;
    if (type == 218) return 2.2f;
    if (type == 151) return 2.5f;
    return 3.0f;
}

void DaveravEruzarEXBoss::JumpSpeedBounds(f32 holdTime, bool holdJump, f32* minVy, f32* maxVy) {
    constexpr f32 kNone = -1.0e30f, kFirst = 1.0f / 30.0f, kLong = 0.38333333f;
    *minVy = kNone;
    *maxVy = 1.0e30f;
    if (holdTime <= kFirst) {
        *minVy = 29.0f;
    } else if (holdJump && holdTime <= kLong) {
        *minVy = 1.0f;
    } else {
        *maxVy = holdJump ? 1.0f : 14.0f;
    }
}

// --- The decision step ------------------------------------------------------------------------------

void DaveravEruzarEXBoss::UpdateDecision() {
    if (!m_aiEnabled || (m_defeated && !m_scripted)) return;
    const f32 dt = m_state.GetDeltaTime();
    Navigate();
    CheckRunSkidClimb();
    GetTarget();
    if (m_moveFlags.HasAnyFlag(kMove_Run) && !m_arrived) m_state.SetState(kState_Run);
    if (!m_scripted) SelectAction();
    int32 type = 0;
    if (m_moveFlags.HasAnyFlag(kMove_Jump) && FindJumpThreat(&type)) {
        m_holdJumpTime = ThreatHoldTime(type);
        m_holdJump = true;
        m_state.SetState(kState_Jump, true);
    } else if (m_holdJumpTime > 0.0f) {
        m_holdJumpTime -= dt;
        m_holdJump = true;
    }
    ControlJump();
}

void DaveravEruzarEXBoss::ChooseMove() {
    m_itemCount = 0;
    m_moveTimer = 10.0f;
    MoveChoice choice{};
    if (m_bossType == kBossType_Staged) {
        choice = ScriptStep(m_scriptStep);
        m_scriptStep = (m_scriptStep + 1) % kScriptSteps;
    } else {
        int32 pick = 0;
        if (!m_lowHealthChoiceDone && HealthFraction() < kLowHealthFraction) {
            m_lowHealthChoiceDone = true;
            pick = 4;
        } else {
            // A draw that repeats the last choice is moved on to the next one.
            pick = int32(tbRandom::Next() % 4u);
            if (pick == m_lastChoice) pick = (pick + 1 + int32(tbRandom::Next() % 3u)) % 4;
        }
        m_lastChoice = pick;
        choice = RandomChoice(pick);
    }
    m_moveMask = choice.mask;
    m_moveTimer = choice.seconds;
    if (choice.resetCooldown) m_actionCooldown = 0.0f;
}

bool DaveravEruzarEXBoss::TryAirAction(bool ground, bool facing, bool ready, const tbVector3& at) {
    auto start = [&](int32 state) { m_state.SetState(state, true); };
    const tbVector3 lo = m_roomBounds.GetMin(), hi = m_roomBounds.GetMax();
    if ((m_moveMask & kFamily_Blink) && ready && IsOnScreen(0.0f)) {
        m_actionCooldown = 10.0f;
        start(kState_Blink);
        return true;
    }
    if ((m_moveMask & kFamily_Summon) && ready && !m_fighter.IsAnySet(FighterData::kGroup_Summon) && !m_summoned) {
        start(kState_Summon);
        return true;
    }
    const int32 most = m_bossType == kBossType_Staged ? 2 : 4;
    if ((m_moveMask & kFamily_Sickle) && !IsTargetInRangeX(4.8f, false) && facing &&
        !m_fighter.IsAnySet(FighterData::kGroup_Sickle) && m_itemCount < most) {
        ++m_itemCount;
        start(kState_Sickle);
        return true;
    }
    if ((m_moveMask & kFamily_Wheel) && facing && !m_fighter.IsAnySet(FighterData::kGroup_Wheel)) {
        start(kState_Wheel);
        return true;
    }
    if ((m_moveMask & kFamily_Shadow) && ready && (ground || !m_airShadowUsed)) {
        m_actionCooldown = 10.0f;
        start(kState_Shadow);
        return true;
    }
    if ((m_moveMask & kFamily_Stone) && !m_fighter.IsAnySet(FighterData::kGroup_Stone) && m_itemCount < 5 &&
        at.x > lo.x + 3.2f && at.x < hi.x - 3.2f) {
        ++m_itemCount;
        start(kState_Stone);
        return true;
    }
    if ((m_moveMask & kFamily_DeathTouch) && facing && IsTargetInRangeXY(8.8f, 2.4f)) {
        m_actionCooldown = 2.5f;
        start(kState_DeathTouch);
        return true;
    }
    return TrySlash(ground, facing, ready);
}

bool DaveravEruzarEXBoss::TrySlash(bool ground, bool facing, bool ready) {
    if (!((m_moveMask & (kFamily_Slash | kFamily_Chase)) && facing && IsTargetInRangeXY(4.4f, 2.4f) && ready))
        return false;
    if (ground) {
        m_actionCooldown = 1.5f;
        m_state.SetState(kState_Slash, true);
        return true;
    }
    if (m_canDashSlash && m_dashTargetTime > 0.2f) {
        m_state.SetState(kState_DashSlash, true);
        return true;
    }
    if (GetState() != kState_WallClimb) {
        m_actionCooldown = 1.5f;
        m_state.SetState(kState_AirSlash, true);
        return true;
    }
    return false;
}

bool DaveravEruzarEXBoss::TryClimbToTarget(bool canJump, bool air, bool ready, bool facing, const tbVector3& at) {
    if (!((m_moveMask & kFamily_ClimbToTarget) && IsBelowTarget(-6.4f) && HasHeadroom(at) && facing &&
          !IsTargetInRangeX(3.2f, false)))
        return false;
    if (m_bossType == kBossType_Staged) {
        if (canJump) {
            m_state.SetState(kState_Jump, true);
        } else {
            m_holdJump = true;
        }
    } else if (canJump && ready) {
        m_actionCooldown = 0.4f;
        m_state.SetState(kState_Jump, true);
    } else if (!IsAboveTarget(4.8f)) {
        m_holdJump = true;
    }
    if (m_holdJump && air && m_canDashSlash && m_dashAimUp && m_dashTargetTime > 1.0f / 30.0f) {
        m_state.SetState(kState_DashSlash, true);
        return true;
    }
    return false;
}

void DaveravEruzarEXBoss::SelectJump(bool canJump, bool air, bool ready, bool facing, const tbVector3& at) {
    auto start = [&](int32 state) { m_state.SetState(state, true); };
    if (TryClimbToTarget(canJump, air, ready, facing, at)) return;
    if ((m_moveMask & kFamily_DashUp) && !IsAboveTarget(0.0f) && air && m_canDashSlash && m_dashAimUp &&
        m_dashTargetTime > 0.1f && facing && !IsTargetInRangeX(12.8f, false)) {
        start(kState_DashSlash);
        return;
    }
    if ((m_moveMask & kFamily_Chase) && IsTargetInRangeX(4.8f, false) && IsBelowTarget(-2.4f) &&
        IsTargetInRangeY(12.8f) && facing && HasHeadroom(at)) {
        if (canJump && ready) {
            m_actionCooldown = 0.4f;
            start(kState_Jump);
        } else if (!IsAboveTarget(3.2f)) {
            m_holdJump = true;
        }
    } else if ((m_moveMask & kFamily_LedgeJump) && HasHeadroom(at) &&
               !HasHeadroom(at + tbVector3(FacingSign() * 4.8f, 0.0f, 0.0f))) {
        if (canJump) start(kState_Jump);
    } else if ((m_moveMask & kFamily_CeilingJump) && !HasHeadroom(at)) {
        if (canJump) start(kState_Jump);
        m_holdJump = true;
    }
}

void DaveravEruzarEXBoss::SelectAction() {
    const f32 dt = m_state.GetDeltaTime();
    m_moveTimer -= dt;
    if (m_moveTimer <= 0.0f ||
        (!m_lowHealthChoiceDone && m_bossType == kBossType_Duel && HealthFraction() < kLowHealthFraction))
        ChooseMove();
    m_moveMask |= kDecisionAlways;
    const bool air = m_moveFlags.HasAnyFlag(kMove_AirAttack);
    if (air) m_actionCooldown -= dt;
    const bool ground = IsOnGround();
    const bool facing = IsFacingTarget();
    const bool ready = m_actionCooldown <= 0.0f;
    const tbVector3 at = GetPosition();
    if (air && GetTarget() && TryAirAction(ground, facing, ready, at)) return;
    if (m_scripted || !GetTarget()) return;
    const bool canJump = ground && m_moveFlags.HasAnyFlag(kMove_Jump);
    SelectJump(canJump, air, ready, facing, at);
}

void DaveravEruzarEXBoss::Navigate() {
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 at = GetPosition();
    m_sampleTimer -= dt;
    if (m_sampleTimer <= 0.0f) {
        m_sampleTimer = 0.5f;
        if (GetTarget()) m_targetSample = GetTargetPosition();
    }
    m_modeTimer -= dt;
    if (m_modeTimer <= 0.0f) m_navMode = 1;
    tbVector3 goal = at;
    bool waiting = false;
    if (m_scripted) {
        const bool none = m_scriptPoint.x == 0.0f && m_scriptPoint.y == 0.0f && m_scriptPoint.z == 0.0f;
        goal = none ? at : m_scriptPoint;
        m_moveFlags.ClearFlags(kMove_AirAttack);
    } else {
        tbActor* found[4] = {};
        const uint32 count = GetEnv() ? GetEnv()->FindActorsByType(4, found, kDecisionWaitType) : 0;
        for (uint32 i = 0; i < count && !waiting; ++i) {
            auto* waiter = dynamic_cast<EnemyEntity*>(found[i]);
            if (!waiter || waiter->GetState() != kDecisionWaitState) continue;
            const tbVector3 d = found[i]->GetPosition() - at;
            waiting = d.x * FacingSign() >= 0.0f && std::fabs(d.x) <= 6.4f && std::fabs(d.y) <= 4.8f;
        }
        if (waiting) {
            goal = at;
        } else if (m_navMode == 3) {
            goal = m_navPoint;
        } else if (m_navMode == 4) {
            goal = GetTarget() ? GetTargetPosition() : at;
        } else {
            if (m_lastNavMode != 1) {
                m_spacing = false;
                m_spacingTimer = DecisionRand(2.0f, 2.5f);
            }
            goal = m_targetSample;
            m_spacingTimer -= dt;
            const f32 roomLeft = m_roomBounds.GetMin().x, roomWidth = m_roomBounds.GetHalfExtentsRef().x * 2.0f;
            const f32 side = at.x > m_targetSample.x ? 1.0f : -1.0f;
            if (m_spacing) {
                goal = tbVector3(m_spacingX, at.y, at.z);
                if (std::fabs(m_spacingX - at.x) <= 1.2f) {
                    m_retargetTimer -= dt;
                    if (m_retargetTimer <= 0.0f) {
                        f32 x = m_targetSample.x + side * 1.6f * DecisionRand(4.0f, 9.0f);
                        if (x < roomLeft + 0.1f * roomWidth) x = m_targetSample.x + std::fabs(x - m_targetSample.x);
                        if (x > roomLeft + 0.9f * roomWidth) x = m_targetSample.x - std::fabs(x - m_targetSample.x);
                        m_spacingX = x;
                        m_retargetTimer = DecisionRand(0.5f, 1.0f);
                    }
                }
                if (m_spacingTimer <= 0.0f) {
                    m_spacing = false;
                    m_spacingTimer = DecisionRand(2.0f, 3.5f);
                }
            } else if (m_spacingTimer <= 0.0f && GetTarget()) {
                m_retargetTimer = DecisionRand(0.5f, 1.0f);
                f32 x = m_targetSample.x + side * 1.6f * DecisionRand(6.0f, 13.0f);
                const f32 lo = roomLeft + 0.05f * roomWidth, hi = roomLeft + 0.95f * roomWidth;
                for (int32 i = 0; i < 64 && x < lo; ++i) x += 0.8f;
                for (int32 i = 0; i < 64 && x > hi; ++i) x -= 0.8f;
                m_spacingX = x;
                m_spacingTimer = m_bossType == kBossType_Staged ? DecisionRand(0.2f, 0.5f) : DecisionRand(1.5f, 4.0f);
                m_spacing = true;
            }
        }
    }
    m_lastNavMode = m_navMode;
    m_moveTarget = goal;
    m_arrived = std::fabs(goal.x - at.x) <= kDecisionArrive;
    if (m_scripted && m_arrived) {
        const bool none = m_scriptPoint.x == 0.0f && m_scriptPoint.y == 0.0f && m_scriptPoint.z == 0.0f;
        if (m_scriptSlash && !none) {
            m_scriptSlash = false;
            m_state.SetState(kState_Slash, true);
        } else if (GetTarget()) {
            FaceTarget(0.0f);
        }
        m_scriptPoint = tbVector3();
    } else if (!m_scripted && m_seated && m_moveFlags.HasAnyFlag(kMove_Run)) {
        m_state.SetState(kState_Run);
    }
}

void DaveravEruzarEXBoss::CheckRunSkidClimb() {
    const int32 state = GetState();
    if (m_arrived && state == kState_Idle && !m_seated) FaceTargetClamped();
    const f32 toGoal = m_moveTarget.x - GetPosition().x;
    const bool goalLeft = toGoal < 0.0f;
    if ((m_moveMask & kFamily_WallJump) && TouchingWall(goalLeft) && !m_arrived) {
        m_holdJump = true;
        if (m_moveFlags.HasAnyFlag(kMove_Jump)) m_state.SetState(kState_Jump, true);
    }
    if (!m_seated && !m_arrived && m_moveFlags.HasAnyFlag(kMove_Skid)) {
        const bool behind = toGoal * FacingSign() < 0.0f;
        const bool wallThere = TouchingWall(!goalLeft);
        if (behind || wallThere) m_state.SetState(kState_Skid, true);
    }
    if (m_moveFlags.HasAnyFlag(kMove_Climb) && GetPosition().y > m_roomBounds.GetMin().y + 4.8f && m_pBody &&
        m_pBody->IsTouchingWall(IsFacingLeft()) && (m_pBody->GetWallCategories(IsFacingLeft()) & 0x8285u) != 0) {
        m_moveFlags.ClearFlags(0x80010C7Fu);
        m_moveFlags.SetFlags(kMove_KeepFacing);
        SetVelocity(tbVector3());
        m_pBody->ClearMovement();
        m_state.SetState(kState_WallClimb, true);
    }
}

tbActor* DaveravEruzarEXBoss::FindJumpThreat(int32* type) {
    if (m_recoverTimer > 0.0f || !GetEnv()) return nullptr;
    const tbVector3 at = GetPosition();
    for (int32 t : kDecisionThreatTypes) {
        tbActor* found[kDecisionThreatMost] = {};
        const uint32 count = GetEnv()->FindActorsByType(kDecisionThreatMost, found, t);
        for (uint32 i = 0; i < count; ++i) {
            tbActor* actor = found[i];
            if (!actor || actor == this) continue;
            if (t == 220 && actor->IsDestroyPending()) continue;
            int32 mode = 0;
            if (auto* enemy = dynamic_cast<EnemyEntity*>(actor)) mode = enemy->GetState();
            if (t == 151) {
                auto* shot = dynamic_cast<Projectile*>(actor);
                // A projectile's kind is the type of the attack it carries.
                if (!shot || shot->GetCombat().GetAttackData().GetType() != kDecisionThreatShotKind) continue;
            }
            const f32 reach = ThreatReach(t, mode) * 1.6f;
            const tbVector3 d = actor->GetPosition() - at;
            if (d.y >= -4.8f && d.y <= 1.6f && std::fabs(d.x) <= reach) {
                if (type) *type = t;
                return actor;
            }
        }
    }
    return nullptr;
}

void DaveravEruzarEXBoss::ControlJump() {
    const f32 dt = m_state.GetDeltaTime();
    tbVector3 v = GetVelocity();
    if (m_moveFlags.HasAnyFlag(kMove_HoldJump)) {
        if (m_bossType == kBossType_Staged) m_holdJump = true;
        m_jumpHoldTime += dt;
        if (TouchingCeiling() && m_jumpHoldTime < 0.38333333f) m_jumpHoldTime = 0.4f;
        f32 lo = 0.0f, hi = 0.0f;
        JumpSpeedBounds(m_jumpHoldTime, m_holdJump, &lo, &hi);
        if (v.y < lo) v.y = lo;
        if (v.y > hi) v.y = hi;
    } else {
        m_jumpHoldTime = 0.0f;
    }
    if (m_moveFlags.HasAnyFlag(kMove_FallOnDrop) && v.y < 0.0f && GetState() != kState_Fall)
        m_state.SetState(kState_Fall, true);
    if (m_moveFlags.HasAnyFlag(kMove_Drift) && !m_arrived) v.x = FacingSign() * kDecisionDrift;
    if (m_moveFlags.HasAnyFlag(kMove_AirTurn) && !m_arrived) {
        const bool wasLeft = IsFacingLeft();
        FaceTowardX(m_moveTarget.x);
        m_turnTimer -= dt;
        if (IsFacingLeft() != wasLeft) {
            if (HealthFraction() >= kLowHealthFraction || m_turnTimer > 0.0f ||
                m_moveFlags.HasAnyFlag(kMove_KeepFacing)) {
                if (wasLeft) {
                    FaceLeft();
                } else {
                    FaceRight();
                }
            } else {
                m_turnTimer = 0.4f;
            }
        }
        v.x = FacingSign() * kDecisionDrift;
    } else {
        m_turnTimer -= dt;
        if (HealthFraction() >= kLowHealthFraction || m_turnTimer < 0.0f) m_turnTimer = 0.0f;
    }
    if (!m_moveFlags.HasAnyFlag(kMove_NoFallCap) && v.y < kDecisionFallCap) v.y = kDecisionFallCap;
    SetVelocity(v);
}

bool DaveravEruzarEXBoss::HasHeadroom(const tbVector3& point) const {
    const tbVector3 half(0.9f * BodyHalf().x, 2.4f, 0.5f);
    return !QueryBox(point + tbVector3(0.0f, 3.4f, 0.0f), half, kPhysMask_Solid);
}

bool DaveravEruzarEXBoss::QueryBox(const tbVector3& centre, const tbVector3& half, uint32 categories) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbShape box(centre, half.x, half.y, half.z);
    return world->QueryShape(box, categories, 0, false, 0);
}

bool DaveravEruzarEXBoss::TouchingWall(bool left) const { return m_pBody && m_pBody->IsTouchingWall(left); }

bool DaveravEruzarEXBoss::TouchingCeiling() const { return m_pBody && m_pBody->IsTouchingCeiling(); }

bool DaveravEruzarEXBoss::HasGroundBelow() const {
    if (IsOnGround()) return true;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbVector3 at = GetPosition();
    return world->RayCastHit(at, at - tbVector3(0.0f, 32.0f, 0.0f), kPhysMask_Solid);
}
