#include "objects/VatLid.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "framework/SaveData.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "objects/Vat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kLidArtOffset(0.0f, 0.0f, -0.7f);
constexpr uint32 kLidCategory = 4;
constexpr uint32 kLidFlyingCategory = 0x10004;
constexpr uint32 kLidMask = 0x82C7;
constexpr uint32 kLidAttackMask = 1;
constexpr f32 kLidDamageTimeout = 0.4f;
constexpr f32 kLidTile = 1.6f;
constexpr f32 kLidDistanceTrim = 0.1f;
constexpr AttackDef kLidSpikes = {1.0f, 20.0f, {0.5f, 1.0f, 0.0f}, 0, 1, 1.0f, kLidDamageTimeout, 0, nullptr, 0.0f};

bool LidLateCampaign() {
    const uint32 hero = LevelObjectUtil::GetHeroType();
    return hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
}

}  // namespace

f32 VatLid::LaunchSpeedFor(f32 height, f32 gravity) {
    if (!(height > 0.0f) || !(gravity < 0.0f)) return 0.0f;
    return std::sqrt(-2.0f * gravity * height);
}

VatLid::VatLid(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) {
        m_spiked = spawnPoint->HasProperty("SPIKE") ? 1 : 0;
        if (spawnPoint->GetProperty("VEL")) {
            const f32 v = spawnPoint->GetPropertyFloat("VEL", kDefaultLaunchSpeed);
            if (std::isfinite(v)) m_launchSpeed = v;
        }
        if (spawnPoint->GetProperty("ACCEL_Y")) {
            const f32 a = spawnPoint->GetPropertyFloat("ACCEL_Y", kDefaultGravity);
            if (std::isfinite(a)) m_gravity = a;
        }
        const f32 distance = spawnPoint->GetPropertyFloat("DISTANCE", 0.0f);
        if (distance > 0.0f && std::isfinite(distance)) {
            // A lid that does not fall back could never reach a height and stop there.
            if (m_gravity < 0.0f) {
                m_launchSpeed = LaunchSpeedFor(distance * kLidTile - kLidDistanceTrim, m_gravity);
            } else {
                tbLog("VatLid: DISTANCE needs a downward ACCEL_Y, not %g; VEL %g kept\n", double(m_gravity),
                      double(m_launchSpeed));
            }
        }
    }
    AddComponent(&m_state, false);
    m_artOffset = kLidArtOffset;
    m_anim = LevelObjectUtil::AddSprite(this, Vat::kBundle, m_artOffset);
    m_anim->PlaySequence(m_spiked ? "spikeLid" : "lid", -1, 1.0f, false);
    if (spawnPoint && spawnPoint->HasProperty("nolid")) m_anim->SetVisible(false);

    const bool late = LevelObjectUtil::IsBattleScreen(env) || LidLateCampaign();
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const char* name =
            (late && m_anim->GetRectNodeSize("world_collision_ex").x > 0.0f) ? "world_collision_ex" : "world_collision";
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this, tbAnimShapeBodyDef(position, m_anim, name));
        if (m_body) {
            m_body->m_pusher = 1;
            m_body->SetCollisionFilter(kLidCategory, Mask());
            AttachPhysicsComponent(m_body, true);
        }
    }
    SetPosition(position);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, kLidAttackMask);
    m_combat->SetAttack(kLidSpikes);
    m_combat->SetAttackMask(kLidAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(kLidDamageTimeout);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_state.ForceState(kState_Resting);
}

VatLid::~VatLid() {
    m_shake.GetNode().Unlink();
    RemoveComponent(&m_state);
}

// The spiked lid falls through what it meets and is caught on the vat's rim instead.
uint32 VatLid::Mask() const { return m_spiked ? 0u : kLidMask; }

void VatLid::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

f32 VatLid::GetBottom() const {
    if (!m_body) return GetPosition().y;
    return m_body->GetPosition().y - (m_body->GetHalfExtents().y - PlatformUtil::kBoxMargin);
}

void VatLid::StartShake(f32 duration, f32 skip) {
    m_shakeDuration = duration;
    m_shakeSkip = skip;
    m_state.SetState(kState_Shaking, true);
}

void VatLid::PlaceInFlight(f32 t) {
    const f32 rise = m_launchSpeed * t + m_gravity * t * t * 0.5f;
    const f32 speed = m_launchSpeed + m_gravity * t;
    SetPosition(GetPosition() + tbVector3(0.0f, rise > 0.0f ? rise : 0.0f, 0.0f));
    if (m_body) {
        m_body->SetVelocity(tbVector3(0.0f, speed, 0.0f));
        m_body->m_acceleration = tbVector3(0.0f, m_gravity, 0.0f);
        m_body->SetCollisionFilter(kLidFlyingCategory, Mask());
    }
    m_state.ForceState(kState_Flying);
}

void VatLid::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Resting:
            if (m_body) {
                m_body->m_acceleration = tbVector3(0.0f, m_gravity, 0.0f);
                m_body->SetCollisionFilter(kLidCategory, Mask());
            }
            break;
        case kState_Shaking: {
            m_anim->SetOffset(m_artOffset);
            const f32 duration = m_shakeDuration - m_shakeSkip;
            m_shake.SetMagnitude(kShakeMagnitude);
            m_shake.SetDuration(duration > 0.0f ? duration : 0.0f);
            if (m_body) m_body->SetCollisionFilter(kLidCategory, Mask());
            break;
        }
        case kState_Flying:
            if (m_body) {
                m_body->SetCollisionFilter(kLidFlyingCategory, Mask());
                m_body->m_acceleration = tbVector3(0.0f, m_gravity, 0.0f);
                if (m_state.GetPreviousState() == kState_Shaking) {
                    m_body->SetVelocity(tbVector3(0.0f, m_launchSpeed, 0.0f));
                }
            }
            break;
        default: break;
    }
}

void VatLid::CatchOnSpikes() {
    if (!m_spiked || !m_vat || !m_body) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 vy = m_body->GetVelocity().y;
    const f32 rim = m_vat->GetRimTop();
    const f32 bottom = GetBottom() + (vy < 0.0f ? vy * dt : 0.0f);
    if (bottom >= rim) return;
    if (vy > 0.0f) return;
    m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, 0.0f, 0.0f));
    const tbVector3 onRim = GetPosition() + tbVector3(0.0f, rim - GetBottom(), 0.0f);
    if (dt <= 0.0f) {
        SetPosition(onRim);
    } else {
        MoveByVelocity((onRim - GetPosition()) * (1.0f / dt));
    }
    m_body->m_acceleration = tbVector3();
    m_body->SetCollisionFilter(kLidCategory, 0);
    if (m_state.GetState() != kState_Resting) m_state.SetState(kState_Resting);
}

void VatLid::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Resting:
        case kState_Flying: CatchOnSpikes(); break;
        case kState_Shaking:
            m_shake.Update(dt);
            m_anim->SetOffset(m_artOffset + m_shake.GetOffset() * kShakeScale);
            if (m_shake.GetTimeLeft() <= kLiftOffTime && m_body) {
                m_body->SetCollisionFilter(kLidFlyingCategory, Mask());
            }
            if (m_shake.GetTimeLeft() <= 0.0f) {
                m_anim->SetOffset(m_artOffset);
                m_state.SetState(kState_Flying);
            }
            break;
        default: break;
    }
}
