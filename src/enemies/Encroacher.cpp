#include "enemies/Encroacher.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "effects/Explosion.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kEncroacherSpriteZ = -4.5f;
constexpr f32 kSpawnDrop = 0.5f;
constexpr uint32 kEncroacherFlags = EnemyEntity::kEnemyFlag_NoCrush | EnemyEntity::kEnemyFlag_HazardProof;
constexpr uint32 kEncroacherDefenseMask = 2;
/// The horn-jump entrance: armed within this of the view's left edge, shown this far inside it.
constexpr f32 kArmInside = 12.8f, kAppearInside = 16.0f;
constexpr f32 kEncroacherBlinkPeriod = 1.0f / 30.0f, kEncroacherAppearTime = 1.0f;
constexpr f32 kEncroacherSpinStart = 0.1f, kEncroacherSpinRate = 0.75f, kEncroacherShakeReach = 0.2f;
constexpr f32 kChargeVolume = 0.8f, kChargePitch = -0.05f;
constexpr f32 kBurstRaise = 0.3f;

}  // namespace

const EightWayDrift::Rules Encroacher::kDriftRules = {0.5f, false, 0.5f, false, 0.2f, 0.8f};

Encroacher::Encroacher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : EnemyEntity(env, spawnPoint, position), m_lightningFlash(this) {
    m_state.SetState(kEncroacherState_Drift);
    SetTypeKey(kTypeKey);
    const char* type = spawnPoint ? spawnPoint->GetProperty("TYPE") : nullptr;
    m_dark = type && std::strcmp(type, "DARK") == 0;
    tbAnimComponent* anim = MakeSprite(m_dark ? kDarkBundle : kBundle, tbVector3(0.0f, 0.0f, kEncroacherSpriteZ));
    if (m_dark && PaletteManager::Exists()) {
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kDarkPalette, true));
    }
    m_combat.Init(env, anim, 1.0f, kEncroacherDefenseMask, 1);
    SetTouchAttack(true);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetPosition(position - tbVector3(0.0f, kSpawnDrop, 0.0f));
    FaceTarget(0.0f);
    AddEnemyFlags(kEncroacherFlags);
    InitPhysics();
    m_entranceArmed = false;
    if (spawnPoint && spawnPoint->HasProperty("HORNJUMP")) m_state.SetState(kEncroacherState_Hidden);
}

Encroacher::~Encroacher() = default;

tbVector3 Encroacher::DirectionToTarget() {
    if (!GetTarget()) return tbVector3();
    return EightWayDrift::DirectionTo(GetPosition(), GetTargetPosition());
}

uint32 Encroacher::GetHitFlags(const AttackData& attack) {
    if (m_dark) return kAnswer_Dark;
    return EnemyEntity::GetHitFlags(attack);
}

void Encroacher::OnInvulnerabilityHit(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (!m_dark || state == kEncroacherState_Charge || state == kEncroacherState_Burst) return;
    m_state.SetState(kEncroacherState_Charge);
    m_fatalAttack.SetPlayerIndex(attack.GetPlayerIndex());
    m_fatalAttack.SetAttacker(attack.GetAttacker());
    m_fatalAttack.SetDamage(attack.GetDamage());
    m_fatalAttack.SetKnockbackDir(tbVector3(attack.GetKnockbackDir().x, 0.0f, 0.0f));
    m_fatalAttack.SetFlags(attack.GetFlags());
}

void Encroacher::OnEnterState() {
    switch (m_state.GetState()) {
        case kEncroacherState_Drift:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_drift.Reset();
            break;
        case kEncroacherState_Lunge:
            m_lungeDirection = DirectionToTarget();
            m_pAnim->PlaySequence("attack", 1, 1.0f, true);
            PlaySound(g_sessionManager.IsJapanese() ? kSound_LungeJapan : kSound_Lunge);
            FaceTarget(0.0f);
            break;
        case kEncroacherState_Hidden:
            m_pAnim->PlaySequence("idle");
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            m_combat.SetDefenseMask(0);
            break;
        case kEncroacherState_Appear:
            FaceScreenCenter();
            PlaySound(kSound_Appear);
            m_pAnim->PlaySequence("idle");
            m_pAnim->SetVisible(true);
            m_combat.SetAttackEnabled(false);
            m_combat.SetDefenseMask(0);
            m_blinkTimer = kEncroacherBlinkPeriod;
            break;
        case kEncroacherState_Charge:
            m_pAnim->PlaySequence("explodeReady", -1, 1.0f);
            m_lightningFlash.SetEnabled(false);
            PlaySound(kSound_Screech);
            PlaySoundPitched(kSound_Charge, kChargeVolume, kChargePitch);
            break;
        case kEncroacherState_Burst: {
            OnDefeated(m_fDeathDirection, false);
            SetFlag(kFlag_DestroyPending);
            ExplosionPatternDef burst(GetEnv(), GetPosition() + tbVector3(0.0f, kBurstRaise, 0.0f), 0);
            burst.hitsEnemies = false;
            burst.playerIndex = m_fatalAttack.GetPlayerIndex();
            // The ring strikes as one attack and spares the other enemies.
            Explosion::SpawnCluster(burst);
            if (m_sound) m_sound->StopAll(true);
            PlaySound(kSound_Burst);
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Encroacher::UpdateDrift(bool charging) {
    if (PlayerUtil::GetDistanceToNearestPlayer(GetPosition()) < kLungeRange) {
        SetTarget(nullptr);
        if (!charging) m_state.SetState(kEncroacherState_Lunge);
    }
    m_drift.Step(DirectionToTarget(), m_state.GetDeltaTime(), kDriftRules);
    const f32 speed = charging ? kChargeDriftSpeed : kDriftSpeed;
    const tbVector3 velocity = m_drift.GetDirection() * speed;
    MoveByVelocity(velocity);
    if (velocity.x < 0.0f) {
        FaceLeft();
    } else if (velocity.x > 0.0f) {
        FaceRight();
    }
}

void Encroacher::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kEncroacherState_Drift: UpdateDrift(false); break;
        case kEncroacherState_Lunge:
            MoveByVelocity(m_lungeDirection * (kDriftSpeed * kLungeFactor));
            if (m_pAnim->HasFinished("attack")) m_state.SetState(kEncroacherState_Drift);
            break;
        case kEncroacherState_Hidden: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (!camera || !GetTarget()) break;
            tbShape view;
            camera->GetViewBounds(view);
            const f32 left = view.GetMin().x, x = GetTargetPosition().x;
            if (x <= left + kArmInside) m_entranceArmed = true;
            if (m_entranceArmed && x >= left + kAppearInside) m_state.SetState(kEncroacherState_Appear);
            break;
        }
        case kEncroacherState_Appear:
            m_blinkTimer -= m_state.GetDeltaTime();
            if (m_blinkTimer <= 0.0f) {
                m_blinkTimer = kEncroacherBlinkPeriod;
                m_pAnim->ToggleVisible();
            }
            if (t > kEncroacherAppearTime) {
                m_pAnim->SetVisible(true);
                m_combat.SetAttackEnabled(true);
                m_combat.SetDefenseMask(kEncroacherDefenseMask);
                m_state.SetState(kEncroacherState_Drift);
            }
            break;
        case kEncroacherState_Charge: {
            if (t > kEncroacherSpinStart) m_pAnim->SetAngle(kEncroacherSpinRate * t);
            if (m_state.GetUpdateCount() % 2 == 0) {
                tbVector3 offset = m_pAnim->GetOffset();
                const f32 swing = m_state.GetProgress(1.0f, kEncroacherSpinStart) * kEncroacherShakeReach;
                offset.x = offset.x > 0.0f ? -swing : swing;
                m_pAnim->SetOffset(offset);
            }
            if (t >= kChargeTime) {
                // The kill is the striker's: the base records it for the hit's player.
                OnKilled(m_fatalAttack);
                m_state.SetState(kEncroacherState_Burst);
            }
            UpdateDrift(true);
            break;
        }
        case kEncroacherState_Burst: break;
        default: EnemyEntity::UpdateState(); break;
    }
}
