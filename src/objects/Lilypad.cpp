#include "objects/Lilypad.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kLilypadSpriteOffset(0.0f, 0.0f, 3.0f);
const tbVector3 kLilypadProbeHalf(1.0f, 1.6f, 0.5f);
/// The pad floats with a point 0.8 below its place on the surface: its sensor reaches down past
/// that point, so that it still feels the water it floats on.
const tbVector3 kLilypadWaterSensorHalf(0.1f, 1.0f, 0.5f);
/// The physics reads these collision flags (high word) of the pad's body.
constexpr uint32 kCollisionFlagsHigh = 0x10;
constexpr uint32 kLilypadDefenseMask = 4;
constexpr uint32 kLilypadAttackMask = 4;
constexpr f32 kRestingOnTop = -0.5f;
/// Level solids: a pad where no water holds it comes to rest on the ground.
constexpr uint32 kLilypadBodyMask = kPhysCategory_Level;

}  // namespace

f32 Lilypad::BounceSpeedFor(f32 bounceHeight) {
    return bounceHeight > 0.0f ? bounceHeight * kBounceHeightScale + kBounceHeightBase : kDefaultBounceSpeed;
}

Lilypad::Lilypad(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_float(kWaterline, kLilypadProbeHalf, kWaterCategories) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    AddComponent(&m_state, false);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kLilypadSpriteOffset);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_pBody = PlatformUtil::AttachAnimBody(this, m_pAnim, position, PlatformUtil::kCategory_Moving, kLilypadBodyMask,
                                           "Lilypad");
    if (m_pBody) {
        m_pBody->SetUserIndex(reinterpret_cast<intptr_t>(this));
        m_pBody->SetCollisionFlags(0, kCollisionFlagsHigh);
        m_pBody->SetContactListener(this);
    }
    m_baseOffset = m_pAnim->GetOffset();

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kLilypadDefenseMask, kLilypadAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->SetFollowFacing(false);
    m_combat->GetAttackData().SetAttacker(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (spawnPoint && spawnPoint->HasProperty("bounceHeight")) {
        m_bounceSpeed = BounceSpeedFor(spawnPoint->GetPropertyFloat("bounceHeight", 0.0f));
    }
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        m_pWater = new WaterListener(screen, this, m_pBody, kLilypadWaterSensorHalf, WaterListener::kOption_None);
        AddComponent(m_pWater, true);
    }
    m_state.SetState(kState_Rest);
}

Lilypad::~Lilypad() { RemoveComponent(&m_state); }

void Lilypad::Bounce() { m_state.SetState(kState_Bounced, true); }

uint32 Lilypad::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (type == 4 || type == 40 || type == 28) ? 0 : 1;
}

f32 Lilypad::GetDamageTimeout(uint32 flags, const AttackData& attack) {
    (void)flags;
    (void)attack;
    return 0.0f;
}

void Lilypad::OnDamaged(const AttackData& attack) {
    (void)attack;
    m_state.SetState(kState_Struck, true);
}

void Lilypad::OnCollision(const tbCollisionContact& contact) {
    if (contact.normal.y < kRestingOnTop) m_stoodOn = 1;
}

void Lilypad::SetDip(const tbVector3& dip) {
    if (dip.x == m_dipOffset.x && dip.y == m_dipOffset.y && dip.z == m_dipOffset.z) return;
    // The body dips; the picture stays where it was, the "standing" frames show the dip.
    Translate(dip - m_dipOffset);
    m_dipOffset = dip;
    m_pAnim->SetOffset(m_baseOffset - m_dipOffset);
}

void Lilypad::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rest: m_pAnim->PlaySequence("idle", -1, 1.0f, false); break;
        case kState_Bounced:
        case kState_Struck:
            m_pAnim->PlaySequence("depress", 1, 1.0f, true);
            m_bounceCountdown = kBounceFrames;
            break;
        default: break;
    }
}

void Lilypad::UpdateState() {
    if (m_bounceCountdown > 0) --m_bounceCountdown;
    if (m_pBody && m_pBody->IsTouchingCeiling()) m_stoodOn = 1;
    if (m_pBody) {
        m_lastResult = m_float.Apply(this, m_pBody, m_pWater, GetPosition() - m_dipOffset);
        if (m_pBody->IsOnGround()) {
            m_pBody->m_acceleration.y = WaterSurfaceFloat::kDryGravity;
            tbVector3 v = m_pBody->GetVelocity();
            v.y = 0.0f;
            m_pBody->SetVelocity(v);
        }
    }
    switch (m_state.GetState()) {
        case kState_Rest:
            m_pAnim->PlaySequence(m_stoodOn ? "standing" : "idle", -1, 1.0f, false);
            SetDip(m_stoodOn ? tbVector3(0.0f, -kDip, 0.0f) : tbVector3());
            m_stoodOn = 0;
            break;
        case kState_Bounced:
        case kState_Struck:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "depress")) m_state.SetState(kState_Rest);
            break;
        default: break;
    }
}
