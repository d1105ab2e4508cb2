#include "bosses/HesmalinProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinBoss.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef HesmalinProj::kBallAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};

namespace {

constexpr f32 kHesmalinProjDepth = -0.75f, kHesmalinProjAltDepth = -1.0f;
constexpr f32 kAxisSpeed = 3.0f, kSideSpeed = 5.0f;
constexpr f32 kAltDamage = 2.0f;
constexpr uint32 kLanternFlag = 0x400;
constexpr f32 kBatDelay = 0.1f, kBatBoost = 1.35f;
constexpr int32 kHesmalinProjAttack_Touch = 1, kHesmalinProjAttack_Thrust = 4, kHesmalinProjAttack_Bat = 5,
                kHesmalinProjAttack_Lantern = 28;
constexpr int32 kBurstTypes[] = {27, 1, 26, 5};
constexpr int32 kSparkIndex = 0;
/// The game state of the king's ending, where the balls are scenery.
constexpr int32 kZovaEndingState = 308;
const tbVector3 kBallHalf(0.7f, 0.7f, 10.0f);
const tbVector3 kBossHalf(1.6f, 2.4f, 10.0f);
constexpr const char* kAltAttackBoxes[] = {"attack_collision_ex"};

}  // namespace

HesmalinProj::HesmalinProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                           const tbVector3& acceleration, int32 variant)
    : EnemyShot(env, nullptr), m_state(this), m_acceleration(acceleration), m_variant(variant) {
    m_state.SetState(kState_Fly);
    AddComponent(&m_state, false);
    AddSound();
    const uint32 campaign = g_saveSlot.uPlayerType;
    m_altCampaign = campaign == kPlayerType_Devedid || campaign == kPlayerType_Zova;
    if (m_altCampaign) m_combat.SetAttackBoxNames(kAltAttackBoxes);
    tbVector3 at = position;
    if (m_altCampaign) at.z = 0.0f;
    m_pAnim = PickupUtil::AddSprite(this, variant == kVariant_Lantern ? kLanternBundle : kBundle,
                                    tbVector3(0.0f, 0.0f, m_altCampaign ? kHesmalinProjAltDepth : kHesmalinProjDepth));
    if (m_pAnim) m_pAnim->PlaySequence("energyBallAngle", -1, 1.0f, true);
    m_angled = true;
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetMasks(0, 0);
    AddComponent(&m_combat, false);
    SetPosition(at);
    SetCullMode(tbActor::kCull_Never);
    m_combat.SetFollowFacing(false);
    m_reflected = false;
    m_harmful = true;
    SetTypeKey(kTypeKey);
    m_velocity = velocity;
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
}

HesmalinProj::~HesmalinProj() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_state);
}

bool HesmalinProj::IsKingCampaign() const { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

void HesmalinProj::Disarm() {
    m_combat.SetAttackMask(0);
    m_harmful = false;
}

void HesmalinProj::Reflect() {
    m_reflected = true;
    m_combat.SetMasks(0, kReflectedAttack);
    m_combat.GetAttackData().SetAttacker(this);
}

f32 HesmalinProj::SpriteAngle(const tbVector3& v, bool angled) {
    if (angled) {
        if (v.x > 0.0f) return v.y >= 0.0f ? kPi / 2.0f : 0.0f;
        return v.y > 0.0f ? -kPi : -kPi / 2.0f;
    }
    if (std::fabs(v.x) > kSideSpeed) return v.x > 0.0f ? kPi / 2.0f : -kPi / 2.0f;
    return v.y >= 0.0f ? kPi : 0.0f;
}

uint32 HesmalinProj::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Gone) return 0;
    const int32 type = attack.GetType();
    if (type == kHesmalinProjAttack_Thrust || type == kHesmalinProjAttack_Touch) return 0;
    if (type == kHesmalinProjAttack_Lantern && m_variant != kVariant_Lantern) return 0;
    return IsKingCampaign() ? 0 : 1;
}

void HesmalinProj::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kHesmalinProjAttack_Bat && m_state.GetState() != kState_Gone && m_state.GetTimeInState() > kBatDelay) {
        if (tbEnv* env = GetEnv()) env->AddActor(new SpakEffect(env, GetPosition(), 1.0f, kSparkIndex, 0.0f));
        const f32 knock = attack.GetKnockbackDir().x;
        if (knock != 0.0f && (m_velocity.x >= 0.0f) != (knock >= 0.0f)) m_velocity.x = -m_velocity.x;
        m_velocity.y = -m_velocity.y;
        m_velocity = m_velocity * kBatBoost;
        m_state.SetState(kState_Reflected);
        return;
    }
    if (!m_altCampaign) return;
    for (int32 burst : kBurstTypes) {
        if (type == burst) {
            m_velocity = tbVector3();
            m_state.SetState(kState_Contact);
            return;
        }
    }
}

void HesmalinProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if ((flags & 0x4000) == 0) return;
    m_velocity = tbVector3();
    m_state.SetState(kState_Contact);
}

void HesmalinProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly: {
            if (!m_reflected) {
                if (m_harmful) {
                    m_combat.SetMasks(kArmedDefense, kArmedAttack);
                } else {
                    m_combat.SetMasks(0, 0);
                }
            }
            AttackDef def = kBallAttack;
            if (m_altCampaign && !m_reflected) def.m_damage = kAltDamage;
            def.m_pAttacker = this;
            m_combat.SetAttack(def);
            if (m_variant == kVariant_Lantern) m_combat.GetAttackData().AddFlags(kLanternFlag, 0);
            break;
        }
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        case kState_Contact:
            m_combat.SetMasks(0, 0);
            m_combat.GetAttackData().SetAttacker(this);
            if (m_pAnim) m_pAnim->PlaySequence("contact", 1, 1.0f, true);
            break;
        case kState_Reflected:
            m_combat.SetMasks(0, kReflectedAttack);
            m_combat.GetAttackData().SetAttacker(this);
            break;
        default: break;
    }
}

void HesmalinProj::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if (m_pAnim) {
        if (state == kState_Contact) {
            m_angled = false;
            m_pAnim->SetAngle(0.0f);
        } else {
            if (m_angled && (std::fabs(m_velocity.x) < kAxisSpeed || std::fabs(m_velocity.y) < kAxisSpeed)) {
                m_angled = false;
                m_pAnim->PlaySequence("energyBall", -1, 1.0f, true);
            }
            m_pAnim->SetAngle(SpriteAngle(m_velocity, m_angled));
        }
    }
    if (IsKingCampaign()) {
        if (tbGameFlow::GetState() == kZovaEndingState) {
            SetCullMode(tbActor::kCull_OutsideActive);
            m_combat.SetMasks(0, 0);
        } else if (s_hesmalinBoss && (state == kState_Fly || state == kState_Reflected) && !m_reflected) {
            // A ball passing through her hurts nobody there.
            const tbShape ball(GetPosition(), kBallHalf.x, kBallHalf.y, kBallHalf.z);
            const tbShape boss(s_hesmalinBoss->GetPosition(), kBossHalf.x, kBossHalf.y, kBossHalf.z);
            if (ball.Overlaps(boss)) {
                m_combat.SetMasks(0, 0);
            } else {
                m_combat.SetMasks(kArmedDefense, kArmedAttack);
            }
        }
    }
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + half;
    if (state == kState_Fly || state == kState_Reflected) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 at = GetPosition();
        if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kOffScreenMargin, false))
            m_state.SetState(kState_Gone);
    } else if (state == kState_Contact) {
        if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) m_state.SetState(kState_Gone);
    }
}
