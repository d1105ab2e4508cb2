#include "enemies/HermitCrabEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef HermitCrabEnemy::kShellAttack = {2.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 16, 0.0f, 0.5f, 0x2000,
                                                 nullptr, 0.0f};

namespace {

constexpr tbVector3 kHermitCrabEnemyHalfSize(0.66f, 0.66f, 1.0f);
constexpr uint32 kHermitCrabEnemyPriority = 6;
constexpr f32 kHermitCrabEnemyGravity = -64.0f;
constexpr uint32 kHermitCrabEnemyLevelMask = kPhysMask_Solid;
constexpr uint32 kKickedBodyBit = 0x8000;
constexpr uint32 kEnemyFlag_Kicked = 0x80;
constexpr f32 kPlaceShift = 0.1f, kTileHalf = 0.8f;
constexpr f32 kSupportDrop = 0.4f, kSupportAhead = 0.1f;
constexpr f32 kHermitCrabEnemyProbeDrop = 0.2f, kHermitCrabEnemyProbeAhead = 0.7f, kHermitCrabEnemyProbeHalf = 0.1f;
constexpr f32 kOuterGrow = 0.64f, kInnerShrink = 1.0f;
constexpr f32 kStepLift = 0.75f;
constexpr f32 kHermitCrabEnemySettleTime = 0.1f, kHermitCrabEnemyFallCheckFrom = 1.0f / 15.0f;
constexpr f32 kMoving = 0.01f;
constexpr f32 kReviveWait = 1.0f;
constexpr int32 kReviveLoops = 3;
constexpr f32 kKickFullTime = 1.0f, kKickFadeSpeed = 30.0f, kKickFadeTime = 0.8f;
constexpr uint32 kKickFadeCurve = 17;
constexpr f32 kHermitCrabEnemySpinPeriod = 1.0f / 6.0f, kHermitCrabEnemyRestSpinPeriod = 7.0f / 30.0f;
constexpr f32 kFlipSpeedX = 4.0f, kFlipSpeedY = 12.0f;
constexpr f32 kDeathPitch = -0.05f;
enum HermitCrabEnemySound : int32 {
    kHermitCrabEnemySound_Bounce = 310,
    kHermitCrabEnemySound_Death = 99,
    kHermitCrabEnemySound_ShellBounce = 321,
    kHermitCrabEnemySound_Land = 193,
    kHermitCrabEnemySound_Flip = 93,
};

bool Contains(const tbShape& box, const tbVector3& point, f32 grow) {
    const tbVector3 min = box.GetMin(), max = box.GetMax();
    return point.x >= min.x - grow && point.x <= max.x + grow && point.y >= min.y - grow && point.y <= max.y + grow;
}

bool IsShellState(int32 state) {
    return state == HermitCrabEnemy::kCrabState_Shell || state == HermitCrabEnemy::kCrabState_Kicked;
}

}  // namespace

HermitCrabEnemy::HermitCrabEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& scale, f32 angle)
    : EnemyEntity(env, spawnPoint, position), m_shellDir(1.0f, 1.0f, 0.0f) {
    if (spawnPoint) {
        m_steel = spawnPoint->HasProperty("STEEL");
        const f32 speed = spawnPoint->GetPropertyFloat("SPEED", 0.0f);
        if (speed > 0.0f) m_speed = speed;
    }
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    if (m_steel && PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kSteelPaletteIndex, true));
    anim->PlaySequence("walk", -1, 1.0f, true);
    anim->SetAngle(angle);
    MakeCharacter(position, &kHermitCrabEnemyHalfSize, 1.0f, kHermitCrabEnemyPriority);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    AddEnemyFlags(kEnemyFlag_SpecialOnHit | kEnemyFlag_SpecialOnKill);
    if (scale.x < 0.0f) {
        m_shellDir.x = -1.0f;
        FaceLeft();
    }
    InitPhysics();
    SetTypeKey(kTypeKey);
    m_state.SetState(kCrabState_Walk);
    // Placed by its tile's centre, half a tile above the feet it is given, and a tenth toward
    // its surface: its sole rests just off the floor or ceiling it was placed on.
    const bool upright = angle == 0.0f || std::fabs(angle) == kTwoPi;
    SetPosition(tbVector3(position.x, position.y + kTileHalf + (upright ? -kPlaceShift : kPlaceShift), position.z));
}

f32 HermitCrabEnemy::GetAngle() const { return m_pAnim ? m_pAnim->GetAngle() : 0.0f; }

tbVector3 HermitCrabEnemy::Down() const {
    const f32 a = GetAngle();
    return tbVector3(std::sin(a), -std::cos(a), 0.0f);
}

tbVector3 HermitCrabEnemy::Forward() const {
    const f32 a = GetAngle();
    const tbVector3 right(std::cos(a), std::sin(a), 0.0f);
    return IsFacingLeft() ? right * -1.0f : right;
}

tbVector3 HermitCrabEnemy::Half() const { return m_pBody ? m_pBody->GetHalfExtents() : kHermitCrabEnemyHalfSize; }

bool HermitCrabEnemy::OverlapsLevel(const tbVector3& centre, const tbVector3& half) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(centre, half.x, half.y, half.z), kHermitCrabEnemyLevelMask, 0, false, 0);
}

uint32 HermitCrabEnemy::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_steel && type != 31 && type != 39) return type == 27 ? 68u : 70u;
    if (IsShellState(m_state.GetState())) {
        const bool reaches = type == 4 || type == 5 || type == 19 || type == 20 || type == 26 || type == 34;
        return reaches ? EnemyEntity::GetHitFlags(attack) : 0u;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void HermitCrabEnemy::OnInvulnerabilityHit(const AttackData& attack) {
    (void)attack;
    PlaySound(kHermitCrabEnemySound_Bounce);
}

void HermitCrabEnemy::Kick(const AttackData& attack) {
    m_shellDir = tbVector3(attack.GetKnockbackDir().x > 0.0f ? 1.0f : -1.0f, 1.0f, 0.0f);
    m_state.SetState(kCrabState_Kicked, true);
}

void HermitCrabEnemy::Defeat() {
    SpawnDeathEffect();
    OnDefeated(GetDeathDirection(), false);
    PlaySoundPitched(EnemyEntity::kSound_Death, -1.0f, kDeathPitch);
}

void HermitCrabEnemy::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    const bool inShell = IsShellState(m_state.GetState());
    if ((type == 5 || type == 20 || type == 26) && inShell) {
        Kick(attack);
        return;
    }
    if ((type == 34 || type == 35) && !m_steel) {
        EnemyEntity::OnKilled(attack);
        Defeat();
        Kick(attack);
        return;
    }
    if (inShell || IsDestroyPending()) return;
    // The base's death request gives way to the shell the crab leaves.
    EnemyEntity::OnKilled(attack);
    Defeat();
    if (m_steel) SetFlag(kFlag_DestroyPending);
    m_state.SetState(kCrabState_Shell);
}

void HermitCrabEnemy::ShellSetUp() {
    SetGravity(kHermitCrabEnemyGravity);
    m_pAnim->SetAngle(0.0f);
    m_combat.SetAttackEnabled(false);
}

void HermitCrabEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kCrabState_Walk:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            SetGravity(0.0f);
            m_combat.SetAttackEnabled(true);
            if (m_state.GetPreviousState() == -1 && !OverlapsLevel(GetPosition() + Down() * kSupportDrop, Half())) {
                m_state.SetState(kCrabState_Fall);
            }
            break;
        case kCrabState_Fall:
            SetVelocity(tbVector3());
            m_pAnim->PlaySequence("shell", -1, 1.0f);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
            ShellSetUp();
            break;
        case kCrabState_Recover:
            SetVelocity(tbVector3());
            ShellSetUp();
            break;
        case kCrabState_Shell:
            m_pAnim->PlaySequence("shell", -1, 1.0f);
            SetVelocityX(0.0f);
            SetGravity(kHermitCrabEnemyGravity);
            m_combat.SetAttackEnabled(false);
            break;
        case kCrabState_Kicked: {
            AttackDef shell = kShellAttack;
            shell.m_pAttacker = this;
            m_combat.SetAttack(shell);
            m_combat.SetAttackMask(6);
            m_combat.SetAttackEnabled(true);
            m_pAnim->PlaySequence("shell", -1, 1.0f);
            AddEnemyFlags(kEnemyFlag_Kicked);
            m_spinTimer = 0.0f;
            m_spinPeriod = kHermitCrabEnemySpinPeriod;
            m_shellTween.Start(kKickFadeCurve, kKickFadeTime);
            SetGravity(kHermitCrabEnemyGravity);
            if (m_pBody) m_pBody->RemoveMaskBits(kKickedBodyBit);
            break;
        }
        case kCrabState_Flipped:
            m_pAnim->PlaySequence("shell", -1, 1.0f);
            SetVelocity(tbVector3(ApplyFacing(-kFlipSpeedX), kFlipSpeedY, 0.0f));
            SetGravity(kHermitCrabEnemyGravity);
            PlaySound(kHermitCrabEnemySound_Flip);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void HermitCrabEnemy::Turn(f32 turn) {
    SetVelocity(tbVector3());
    m_pAnim->SetAngle(GetAngle() + ApplyFacing(turn));
    m_state.SetState(kCrabState_Walk, true);
}

void HermitCrabEnemy::Walk() {
    const tbVector3 down = Down(), forward = Forward(), h = Half();
    tbVector3 velocity = forward * m_speed;
    velocity.z = 0.0f;
    SetVelocity(velocity);
    const tbVector3 p = GetPosition();
    const tbVector3 front = p + tbVector3(h.x * forward.x, h.y * forward.y, 0.0f);
    const tbVector3 below = front + down;
    const tbVector3 probe = front + down * kHermitCrabEnemyProbeDrop + forward * kHermitCrabEnemyProbeAhead;
    const tbVector3 support = p + down * kSupportDrop + forward * kSupportAhead;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbShape& bounds = camera->GetBoundsOverride();
    const f32 t = m_state.GetTimeInState();
    if (t > kHermitCrabEnemySettleTime) {
        const bool blocked =
            m_pBody && ((std::fabs(velocity.x) > kMoving && m_pBody->IsBlockedHorizontally(velocity.x)) ||
                        (std::fabs(velocity.y) > kMoving && m_pBody->IsBlockedVertically(velocity.y)));
        if (blocked) {
            if (Contains(bounds, probe, kOuterGrow) &&
                !OverlapsLevel(probe, tbVector3(kHermitCrabEnemyProbeHalf, kHermitCrabEnemyProbeHalf, h.z))) {
                SetVelocity(velocity - down * kStepLift);
            } else {
                Turn(kHalfPi);
            }
            return;
        }
        if (!Contains(bounds, probe, kOuterGrow)) {
            Turn(kHalfPi);
        } else if (!OverlapsLevel(support, h) && Contains(bounds, below, kOuterGrow - kInnerShrink)) {
            Turn(-kHalfPi);
        }
        return;
    }
    if (t > kHermitCrabEnemyFallCheckFrom && !OverlapsLevel(support, h) &&
        Contains(bounds, front, kOuterGrow - kInnerShrink) && Contains(bounds, below, kOuterGrow - kInnerShrink)) {
        SetVelocity(tbVector3());
        m_state.SetState(kCrabState_Fall);
    }
}

void HermitCrabEnemy::UpdateKicked() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_spinTimer += dt;
    if ((m_pBody && m_pBody->IsBlockedHorizontally(m_shellDir.x)) || IsPastScreenEdge(m_shellDir.x, 0.0f)) {
        m_shellDir.x = -m_shellDir.x;
        PlaySound(kHermitCrabEnemySound_ShellBounce);
    }
    if ((m_pBody && m_pBody->IsBlockedVertically(m_shellDir.y)) || IsPastScreenEdgeY(m_shellDir.y, 0.0f)) {
        m_shellDir.y = -m_shellDir.y;
        PlaySound(IsOnGround() && t > kKickFullTime ? kHermitCrabEnemySound_Land : kHermitCrabEnemySound_ShellBounce);
    }
    if (t < kKickFullTime) {
        SetVelocity(m_shellDir * kKickSpeed);
    } else if (!m_shellTween.IsDone()) {
        m_shellTween.Update(dt);
        SetVelocity(m_shellDir * (kKickFadeSpeed * (1.0f - m_shellTween.m_value)));
        if (m_shellTween.IsDone()) {
            m_combat.SetAttackEnabled(false);
            m_uEnemyFlags &= ~kEnemyFlag_Kicked;
            if (m_pBody) m_pBody->AddMaskBits(kKickedBodyBit);
            m_spinPeriod = kHermitCrabEnemyRestSpinPeriod;
            if (GetVelocity().y > 0.0f) SetVelocity(tbVector3());
        }
    }
    if (m_spinTimer > m_spinPeriod) {
        m_pAnim->SetAngle(GetAngle() + ApplyFacing(kHalfPi));
        m_spinTimer = 0.0f;
    }
    if (IsOnGround() && m_shellTween.IsDone()) {
        PlaySound(kHermitCrabEnemySound_Land);
        m_state.SetState(kCrabState_Shell);
    }
}

void HermitCrabEnemy::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kCrabState_Walk: Walk(); break;
        case kCrabState_Fall:
            if (IsOnGround()) {
                PlaySound(kHermitCrabEnemySound_Land);
                m_state.SetState(kCrabState_Recover);
            }
            break;
        case kCrabState_Recover:
            if (!IsOnGround()) {
                m_state.SetState(kCrabState_Fall);
            } else if (m_pAnim->IsPlaying("revive")) {
                if (m_pAnim->HasFinished("revive")) m_state.SetState(kCrabState_Walk);
            } else if (t > kReviveWait) {
                m_pAnim->PlaySequence("revive", kReviveLoops, 1.0f, true);
            }
            break;
        case kCrabState_Shell: break;
        case kCrabState_Kicked: UpdateKicked(); break;
        case kCrabState_Flipped:
            if (IsBelowCameraBounds() || (IsOnGround() && t > kHermitCrabEnemySettleTime)) {
                PlaySound(kHermitCrabEnemySound_Land);
                m_state.SetState(kState_Death);
            }
            break;
        // Kept as levels have always played it: a flipped crab lies where it fell, for good.
        case kState_Death: break;
        default: EnemyEntity::UpdateState(); break;
    }
}
