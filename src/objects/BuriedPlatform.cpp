#include "objects/BuriedPlatform.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kBuriedPlatformSpriteOffset(0.0f, 0.0f, -0.6f);
const tbVector3 kBuriedPlatformBodyShift(-0.8f, 0.0f, 0.0f);
const tbVector3 kEffectShift(0.8f, 0.0f, 0.0f);
constexpr uint32 kBuriedPlatformDefenseMask = 4;
constexpr uint32 kBuriedPlatformAttackMask = 4;
constexpr f32 kBuriedPlatformCrushTimeout = 0.4f;
constexpr AttackDef kBuriedPlatformCrushAttack = {4.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.0f, 0, nullptr, 0.0f};

}  // namespace

BuriedPlatform::BuriedPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    // The state machine reads the body's contacts before the body's own update clears them.
    AddComponent(&m_state, false);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kBuriedPlatformSpriteOffset);
    m_pAnim->PlaySequence("buried", -1, 1.0f, false);
    m_pBody = PlatformUtil::AttachAnimBody(this, m_pAnim, position + kBuriedPlatformBodyShift,
                                           PlatformUtil::kCategory_Moving, 0, "BuriedPlatform");

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kBuriedPlatformDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kBuriedPlatformCrushAttack);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttackMask(kBuriedPlatformAttackMask);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(kBuriedPlatformCrushTimeout);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (spawnPoint) {
        m_shakeTime = spawnPoint->GetPropertyFloat("SHAKE_TIME", m_shakeTime);
        m_accelY = spawnPoint->GetPropertyFloat("ACCEL_Y", m_accelY);
        m_velCap = spawnPoint->GetPropertyFloat("VELCAP", m_velCap);
    }
    m_state.SetState(kState_Buried);
}

BuriedPlatform::~BuriedPlatform() { RemoveComponent(&m_state); }

uint32 BuriedPlatform::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void BuriedPlatform::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

f32 BuriedPlatform::RiseFactor() const { return PlayerUtil::IsCoop() ? kCoopRiseFactor : 1.0f; }

void BuriedPlatform::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Shaking:
            m_wobble.Start(m_pAnim, kShakeMagnitude, m_shakeTime * (PlayerUtil::IsCoop() ? kCoopShakeFactor : 1.0f));
            break;
        case kState_Rising: {
            m_wobble.Stop();
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            if (m_pBody) m_pBody->m_acceleration.y = m_accelY * RiseFactor();
            if (tbEnv* env = GetEnv())
                env->AddActor(new AnimEffect(env, GetPosition() + kEffectShift, kEffect_Rise, 0));
            LevelObjectUtil::PlaySound(m_sound, kSound_Rise);
            break;
        }
        case kState_Vanishing:
            if (m_pBody) {
                m_pBody->SetCollisionFilter(0, 0);
                // It sinks away slowly; nothing drives it up any more.
                m_pBody->m_acceleration.y = 0.0f;
                tbVector3 v = m_pBody->GetVelocity();
                v.y = kSinkSpeed;
                m_pBody->SetVelocity(v);
            }
            break;
        default: break;
    }
}

void BuriedPlatform::UpdateState() {
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Buried:
            if (m_pBody && (m_pBody->GetCeilingCategories() & kWakeCategories)) m_state.SetState(kState_Shaking);
            break;
        case kState_Shaking:
            if (!m_wobble.Update(dt)) m_state.SetState(kState_Rising);
            break;
        case kState_Rising: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const bool nearTop = camera && camera->IsAboveView(GetPosition().y, kTopMargin, 1.0f, false);
            const bool blocked = m_pBody && (m_pBody->GetCeilingCategories() & kStopCategories);
            if (nearTop || blocked) {
                m_sound->StopAll(true);
                LevelObjectUtil::PlaySound(m_sound, kSound_Stop);
                m_state.SetState(kState_Vanishing);
                break;
            }
            if (m_pBody) {
                const f32 cap = m_velCap * RiseFactor();
                tbVector3 v = m_pBody->GetVelocity();
                if (v.y >= cap) {
                    v.y = cap;
                    m_pBody->SetVelocity(v);
                    m_pBody->m_acceleration.y = 0.0f;
                }
            }
            break;
        }
        case kState_Vanishing:
            m_blinkTimer -= dt;
            if (m_blinkTimer <= 0.0f) {
                m_blinkTimer = kBlinkInterval;
                m_pAnim->ToggleVisible();
            }
            if (m_state.GetTimeInState() > kVanishTime) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
