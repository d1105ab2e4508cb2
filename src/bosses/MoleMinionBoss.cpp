#include "bosses/MoleMinionBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/MoleMinionBlade.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "enemies/GryphonProjectile.h"
#include "math/tbRandom.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef MoleMinionBoss::kAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0x1000, nullptr, 0.0f};

namespace {

enum MoleMinionBossSound : int32 {
    kMoleBossSound_BombExplode = 128,  // "EFFECT_BOMB_EXPLODE"
    kMoleBossSound_BubbleDie = 141,    // "EFFECT_BUBBLEDRAGON_DIE"
    kMoleBossSound_Fireball = 223,     // "EFFECT_GRYPHON_FIREBALL"
    kMoleBossSound_Die = 276,          // "EFFECT_MOLEMINION_DIE"
    kMoleBossSound_ChargeReady = 327,  // "EFFECT_PLAYER_CHARGE_READY"
    kMoleBossSound_Dizadi = 381,       // "EFFECT_RERIRUVOVADE_DIZADI"
    kMoleBossSound_Step = 443,         // "EFFECT_WEIGHTED_PLATFORM_JUMPOFF"
    kMoleBossSound_Turn = 444,         // "EFFECT_WEIGHTED_PLATFORM_CHANGE_GFX"
    kMoleBossSound_MantaTurn = 457,    // "EFFECT_MANTA_TURN"
};

const tbVector3 kMoleBossHalf(2.4f, 3.0f, 1.0f);
constexpr uint32 kMoleBossFlags = 0x405C;
constexpr f32 kMoleBossDeathFlash = 1.8f;
constexpr int32 kMoleBossMaxPoles = 32;

}  // namespace

int32 MoleMinionBoss::ChooseNext(const PaceView& view, bool* setWait) {
    const int32 count = view.count, streak = view.streak, pauseSlot = view.pauseSlot;
    const f32 t = view.timeInState, targetDistance = view.targetDistance;
    const bool waitForPole = view.waitForPole, poleNear = view.poleNear;
    if (setWait) *setWait = false;
    if (streak > 2 && count % 3 == pauseSlot) {
        return (t >= 1.8333334f && targetDistance <= 1.92f) ? kState_Pause : 0;
    }
    if (count % 3 != 0) {
        bool go;
        if (t < 0.7f) {
            go = waitForPole && !poleNear;
        } else if (waitForPole) {
            go = !poleNear;
        } else {
            go = targetDistance <= 1.28f;
        }
        if (!go) return 0;
        if (!waitForPole && poleNear) {
            if (setWait) *setWait = true;
            return 0;
        }
        return kState_Thrust;
    }
    return t >= 1.2333333f ? kState_Shoot : 0;
}

MoleMinionBoss::MoleMinionBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    MakeSprite(kBundle, tbVector3(0.0f, -3.0f, 2.0f));
    SetPalette(kPalette);
    if (tbPhysicsCharacterBox2D* body =
            MakeCharacter(position + tbVector3(0.0f, 0.8f, 0.0f), &kMoleBossHalf, 1.0f, 0, 0)) {
        body->SetCollisionFilter(0, 0);
    }
    m_combat.Init(env, m_pAnim, kHealth, 2, 5);
    SetTouchAttack(false);
    SetEnemyFlags(kMoleBossFlags);
    InitPhysics();
    if (facing.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Arrive);
}

void MoleMinionBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool MoleMinionBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

bool MoleMinionBoss::OnNodeFrame(const char* node) const { return m_pAnim && m_pAnim->GetNodeProperty(node).IsValid(); }

void MoleMinionBoss::SetBossAttack() {
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

bool MoleMinionBoss::IsPoleNear() {
    if (!GetEnv()) return false;
    tbActor* poles[kMoleBossMaxPoles] = {};
    const uint32 n = GetEnv()->FindActorsByType(kMoleBossMaxPoles, poles, MoleMinionBlade::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (std::fabs(poles[i]->GetPosition().x - GetPosition().x) <= 1.6f) return true;
    }
    return false;
}

// --- Combat --------------------------------------------------------------------------------------

uint32 MoleMinionBoss::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    switch (m_combat.GetLastHitSlot()) {
        case 0: return EnemyEntity::GetHitFlags(attack);
        case 2: return (type == 28 || type == 29) ? 0u : 0x800006u;
        case 1: return (type == 28 || type == 29) ? 0u : 70u;
        default: return EnemyEntity::GetHitFlags(attack);
    }
}

void MoleMinionBoss::OnDamaged(const AttackData& attack) {
    m_dashTimer = 1.5f;
    const int32 type = attack.GetType();
    const f32 kx = attack.GetKnockbackDir().x;
    if (type != 2 && type != 4 && kx != 0.0f) m_direction = kx > 0.0f ? 1.0f : -1.0f;
    EnemyEntity::OnDamaged(attack);
    switch (GetState()) {
        case kState_Thrust:
            if ((Playing("thrust") && OnNodeFrame("extended")) || Playing("shake")) {
                m_hitDuringThrust = true;
                m_cutThrust = true;
            } else {
                m_state.SetState(kState_Pace);
            }
            break;
        case kState_Pause:
        case kState_Shoot: m_state.SetState(kState_Pace); break;
        default: break;
    }
}

void MoleMinionBoss::OnInvulnerabilityHit(const AttackData& attack) {
    const uint8 slot = m_combat.GetLastHitSlot();
    const int32 type = attack.GetType();
    if ((slot == 1 || slot == 2) && (type == 34 || type == 35) && Playing("shake")) m_hitDuringThrust = true;
}

// --- States --------------------------------------------------------------------------------------

void MoleMinionBoss::OnEnterState() {
    switch (GetState()) {
        case kState_Killed:
            Play("thrustIntro", 1);
            if (m_pAnim) m_pAnim->SetSpeed(0.0f);
            StartExplodingDeath({kMoleBossDeathFlash, 0.0f, 5, 3.0f, 2.0f, 5.0f, 1.0f});
            PlaySound(kMoleBossSound_Die);
            m_combat.SetAttackEnabled(false);
            break;
        case kState_Pause: Play("idle", -1); break;
        case kState_Pace: {
            const f32 dx = GetTarget() ? GetTargetPosition().x - GetPosition().x : 0.0f;
            if (std::fabs(dx) > 4.8f) m_direction = dx > 0.0f ? 1.0f : -1.0f;
            Play("move", -1, m_direction);
            SetTouchAttack(false);
            m_stepTimer = 0.0f;
            m_waitForPole = false;
            break;
        }
        case kState_Arrive: SetPosition(GetPosition() - tbVector3(18.4f, 0.0f, 0.0f)); break;
        case kState_WalkIn:
            Play("move", -1, 0.8f, true);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                tbShape bounds = camera->GetBoundsOverride();
                tbVector3 hi = bounds.GetMax();
                hi.y = bounds.GetMin().y + camera->GetViewHeight();
                bounds.SetMax(hi);
                camera->SetBoundsOverride(bounds);
                m_roomCentre = camera->GetPosition();
            } else {
                m_roomCentre = GetPosition() + tbVector3(11.2f, 0.0f, 0.0f);
            }
            break;
        case kState_Shoot:
            ++m_attackCount;
            ++m_attackStreak;
            m_shotTimer = 0.0f;
            m_shots = 0;
            Play("shoot", 1, 1.0f, true);
            SetBossAttack();
            PlaySound(kMoleBossSound_ChargeReady);
            break;
        case kState_Thrust:
            ++m_attackCount;
            ++m_attackStreak;
            Play("thrustIntro", 1, 1.0f, true);
            SetBossAttack();
            PlaySound(kMoleBossSound_ChargeReady);
            m_hitDuringThrust = false;
            m_bladePlanted = false;
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void MoleMinionBoss::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (GetState()) {
        case kState_Killed:
            if (m_state.PassedTime(0.5f)) PlaySoundPitched(kMoleBossSound_BubbleDie, -1.0f, -0.05f);
            if (t >= kMoleBossDeathFlash) {
                // The first balloon of the level sets off, when there is one waiting.
                if (auto* balloon =
                        static_cast<RatRopeBalloon*>(GetEnv() ? GetEnv()->FindActorByType(kBalloonTypeKey) : nullptr)) {
                    if (balloon->GetState() == RatRopeBalloon::kState_HiddenAbove) {
                        balloon->RequestState(RatRopeBalloon::kState_Descend);
                    }
                }
                SetFlag(kFlag_DestroyPending);
            }
            break;
        case kState_Pause:
            if (t > 0.75f) m_state.SetState(kState_Pace);
            break;
        case kState_Pace: UpdatePace(); break;
        case kState_Arrive:
            if (t > 1.4f) m_state.SetState(kState_WalkIn);
            break;
        case kState_WalkIn:
            SetPosition(GetPosition() + tbVector3(9.0f * dt, 0.0f, 0.0f));
            if (m_pBody) m_pBody->SetPosition(GetPosition());
            if (GetPosition().x >= m_roomCentre.x - 11.2f) m_state.SetState(kState_Pause);
            break;
        case kState_Shoot: UpdateShoot(); break;
        case kState_Thrust: UpdateThrust(); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void MoleMinionBoss::UpdatePace() {
    const f32 dt = m_state.GetDeltaTime();
    const bool dashing = m_dashTimer > 0.0f;
    f32 speed = 12.0f;
    if (dashing) {
        m_dashTimer -= dt;
        speed = 17.0f;
        if (m_pAnim) m_pAnim->SetSpeed(m_direction * 1.5f);
    } else if (m_pAnim) {
        m_pAnim->SetSpeed(m_direction);
    }
    SetPosition(GetPosition() + tbVector3(speed * m_direction * dt, 0.0f, 0.0f));
    if (m_pBody) m_pBody->SetPosition(GetPosition());
    const f32 x = GetPosition().x;
    const f32 target = GetTarget() ? GetTargetPosition().x : m_roomCentre.x;
    const bool turnRight = m_direction > 0.0f && (x > m_roomCentre.x + 17.6f || (!dashing && x > target + 12.0f));
    const bool turnLeft = m_direction < 0.0f && (x < m_roomCentre.x - 17.6f || (!dashing && x < target - 12.0f));
    if (turnRight || turnLeft) {
        m_direction = -m_direction;
        PlaySound(kMoleBossSound_Turn);
    }
    m_stepTimer += dt;
    if (m_stepTimer >= 0.13f) {
        m_stepTimer -= 0.13f;
        PlaySoundPitched(kMoleBossSound_Step, tbRandom::Range(0.8f, 1.0f), tbRandom::Range(-0.05f, 0.05f));
    }
    if (dashing) return;
    bool setWait = false;
    PaceView view;
    view.count = m_attackCount;
    view.streak = m_attackStreak;
    view.pauseSlot = m_pauseSlot;
    view.timeInState = m_state.GetTimeInState();
    view.targetDistance = std::fabs(target - x);
    view.waitForPole = m_waitForPole;
    view.poleNear = IsPoleNear();
    const int32 next = ChooseNext(view, &setWait);
    if (setWait) m_waitForPole = true;
    if (next == 0) return;
    m_dashTimer = 0.0f;
    if (next == kState_Pause) {
        m_pauseSlot ^= 1;
        m_attackStreak = 0;
    }
    m_state.SetState(next);
}

void MoleMinionBoss::UpdateShoot() {
    if (m_pAnim && OnNodeFrame("projectile_point")) {
        m_shotTimer -= m_state.GetDeltaTime();
        if (m_shotTimer <= 0.0f && m_shots < kShots && GetEnv()) {
            PlaySound(kMoleBossSound_BombExplode);
            PlaySound(kMoleBossSound_Fireball);
            const tbVector3 at = GetPosition() + m_pAnim->GetOffset() +
                                 ApplyFacingToVector(m_pAnim->GetNodePosition("projectile_point"));
            auto* shot = new (std::nothrow)
                GryphonProjectile(GetEnv(), at, tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f), m_shots % 2 == 0 ? 7 : 6);
            if (shot) GetEnv()->AddActor(shot);
            if (auto* flash =
                    new (std::nothrow) AnimEffect(GetEnv(), at - tbVector3(0.0f, 0.8f, 0.0f), "objects/muzzleFlash.anb",
                                                  "muzzleFlashSmall", 0, IsFacingLeft())) {
                flash->GetTransform().SetAngle(-1.57079633f);
                GetEnv()->AddActor(flash);
            }
            ++m_shots;
            m_shotTimer = 0.05f;
        }
    }
    if (AnimEnded()) m_state.SetState(kState_Pace, true);
}

void MoleMinionBoss::UpdateThrust() {
    if (m_state.PassedTime(0.53333336f)) PlaySound(kMoleBossSound_Dizadi);
    if (!m_bladePlanted && Playing("shake") && (AnimEnded() || m_hitDuringThrust)) {
        m_bladePlanted = true;
        if (GetEnv() && m_pAnim) {
            const tbVector3 at =
                GetPosition() + m_pAnim->GetOffset() + ApplyFacingToVector(m_pAnim->GetNodePosition("blade_point"));
            auto* blade = new (std::nothrow) MoleMinionBlade(GetEnv(), nullptr, at, m_hitDuringThrust);
            if (blade) GetEnv()->AddActor(blade);
        }
        Play("thrustOutro", 1, 1.0f, true);
        if (m_cutThrust) {
            m_state.SetState(kState_Pace);
            return;
        }
    }
    if (!AnimEnded()) return;
    if (Playing("thrustIntro")) {
        PlaySound(kMoleBossSound_MantaTurn);
        Play("thrust", 1, 1.0f, true);
    } else if (Playing("thrust")) {
        Play("shake", 2, 1.0f, true);
    } else if (Playing("thrustOutro")) {
        m_state.SetState(kState_Pace);
    }
}
