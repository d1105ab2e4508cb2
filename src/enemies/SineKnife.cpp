#include "enemies/SineKnife.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kSineKnifeHalf(0.8f, 0.4f, 1.0f);
constexpr tbVector3 kSineKnifeSpriteOffset(0.0f, 0.0f, -4.7f);
constexpr f32 kSineKnifeDensity = 1.5f, kSineKnifeHealth = 1.0f;
constexpr uint32 kSineKnifeDefenseMask = 2, kSineKnifeAttackMask = 1;
constexpr uint32 kSineKnifeOwnFlags = 0xD8;
/// Blows of these types break the knife without a knock-back answer.
constexpr int32 kSineKnifeStompType = 4, kSineKnifeSpinType = 40;
constexpr uint32 kSineKnifeStompAnswer = 65, kSineKnifeOtherAnswer = 257;
/// The broken knife's throw and how long it tumbles before it goes.
constexpr f32 kSineKnifeBrokenX = -4.0f, kSineKnifeBrokenY = 16.0f, kSineKnifeBrokenTime = 5.0f;
enum SineKnifeSound : int32 { kSineKnifeSound_Die = 388 };  // "EFFECT_SINEKNIFE_DIE"

}  // namespace

f32 SineKnife::WrapPhase(f32 phase) {
    // fmod, not repeated subtraction: far from the origin a float step of 8π no longer moves it.
    f32 wrapped = std::fmod(phase, kWaveLength);
    if (wrapped < 0.0f) wrapped += kWaveLength;
    return wrapped >= kWaveLength ? 0.0f : wrapped;
}

SineKnife::SineKnife(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_home(position) {
    SetTypeKey(kTypeKey);
    tbAnimComponent* anim = MakeSprite(kBundle, kSineKnifeSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(world, this,
                                                tbBoxBodyDef(position, kSineKnifeHalf).Gravity(kSineKnifeDensity));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        // It passes through the level and everyone in it.
        m_pBody->SetCollisionFilter(0, 0);
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    }
    AddEnemyFlags(kSineKnifeOwnFlags);
    m_combat.Init(env, anim, kSineKnifeHealth, kSineKnifeDefenseMask, kSineKnifeAttackMask);
    SetTouchAttack(true);
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(kState_Fly);
    InitPhysics();
}

SineKnife::~SineKnife() = default;

void SineKnife::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly:
            SetPosition(m_home);
            if (m_pBody) m_pBody->SetPosition(m_home);
            m_phase = WrapPhase(m_home.x);
            m_lastX = m_home.x;
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            if (m_pBody) m_pBody->SetLinearVelocity(tbVector3(ApplyFacing(kSpeed), 0.0f, 0.0f));
            break;
        case kState_Death:
            EnemyEntity::OnEnterState();
            PlaySound(kSineKnifeSound_Die);
            // The death flag a vanishing blow sets: gone at once, with no fall.
            if (m_uDeathFlags & kDeath_BonusMoney) {
                SetFlag(kFlag_DestroyPending);
                break;
            }
            m_pAnim->SetVisible(true);
            m_pAnim->PlaySequence("broken", -1, 1.0f);
            if (m_pBody) {
                m_pBody->SetLinearVelocity(MakeFacingVector(kSineKnifeBrokenX, kSineKnifeBrokenY));
                m_pBody->SetGravityScale(1.0f);
            }
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void SineKnife::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Fly: {
            const tbVector3 at = m_pBody ? m_pBody->GetPosition() : GetPosition();
            m_phase = WrapPhase(m_phase + (at.x - m_lastX));
            m_lastX = at.x;
            const tbVector3 placed(at.x, m_home.y + HeightAt(m_phase), at.z);
            SetPosition(placed);
            if (m_pBody) m_pBody->SetPosition(placed);
            m_pAnim->PlaySequence(ThrustersOn(m_phase) ? "idle" : "idleThrustersOff", -1, 1.0f);
            break;
        }
        case kState_Death:
            if (m_state.GetTimeInState() > kSineKnifeBrokenTime) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

uint32 SineKnife::GetHitFlags(const AttackData& attack) {
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    return (type == kSineKnifeStompType || type == kSineKnifeSpinType) ? kSineKnifeStompAnswer : kSineKnifeOtherAnswer;
}

void SineKnife::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    const f32 knockX = attack.GetKnockbackDir().x;
    if (knockX < 0.0f) FaceRight();
    if (knockX > 0.0f) FaceLeft();
}
