#include "bosses/DevedidScythe.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DaveravEruzarBoss.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef DevedidScythe::kScytheAttack = {1.0f, 10.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 2, 0.0f, 0.5f, 0};

namespace {

constexpr f32 kScytheDepth = -5.0f;
constexpr uint32 kScytheAttackMask = 13;
constexpr int32 kScytheParryType = 19;
constexpr f32 kScytheDegrees = 3.14159265f / 180.0f;
/// A parked scythe let go flies off the screen at 45 degrees.
constexpr tbVector3 kScytheFlyOff(20.0f, 20.0f, 0.0f);
constexpr f32 kScytheFlyOffAngle = 0.7853982f, kScytheReleaseAngle = -2.0f;

}  // namespace

DevedidScythe::DevedidScythe(tbEnv* env, const tbVector3& position, DaveravEruzarBoss* owner)
    : tbActor(env, nullptr), m_state(this), m_owner(), m_lightningFlash(this) {
    m_owner.Set(owner);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Parked);
    AddComponent(&m_state, false);

    m_anim = PickupUtil::AddSprite(this, BodySwap::GetVariantPath(DaveravEruzarBoss::kBundleRecord, 0),
                                   tbVector3(0.0f, 0.0f, kScytheDepth));
    if (m_anim) {
        m_anim->PlaySequence("scytheSpin", -1, 1.0f);
        if (PaletteManager::Exists())
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(DaveravEruzarBoss::kPalette, true));
        m_anim->SetVisible(false);
    }
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, 0);
    m_combat->SetAttackMask(kScytheAttackMask);
    m_combat->SetAttack(kScytheAttack);
    m_combat->SetDefenseMask(0);
    m_combat->SetAttackEnabled(false);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);

    SetPosition(position);
    SetCullMode(kCull_Never);
    m_combat->SetFollowFacing(false);
    if (m_anim) m_lightningFlash.SetTargets(this, m_anim);
    AddComponent(&m_lightningFlash, false);
}

DevedidScythe::~DevedidScythe() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_state);
}

DaveravEruzarBoss* DevedidScythe::GetOwner() const { return static_cast<DaveravEruzarBoss*>(m_owner.Get()); }

void DevedidScythe::Update(float dt) {
    m_frameTime = dt;
    tbActor::Update(dt);
}

void DevedidScythe::Throw(const tbVector3& velocity, f32 startDegrees, f32 endDegrees, f32 turnRate) {
    m_angle = startDegrees * kScytheDegrees;
    m_endAngle = endDegrees * kScytheDegrees;
    m_turnRate = turnRate;
    m_velocity = velocity;
    if (m_anim) {
        m_anim->SetVisible(true);
        m_anim->PlaySequence("scytheSpin", -1, 1.0f, true);
        m_anim->Update(m_frameTime);
    }
    m_state.SetState(kState_Thrown, true);
    m_combat->SetAttackEnabled(false);
    m_pauseTimer = m_pauseLength = m_runTimer = 0.0f;
    if (velocity.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

void DevedidScythe::SetPause(f32 length, f32 runTime) {
    m_pauseLength = m_pauseTimer = length;
    m_runTimer = runTime;
}

void DevedidScythe::Catch() {
    if (m_anim) m_anim->SetVisible(false);
    m_state.SetState(kState_Parked, true);
}

void DevedidScythe::Release() { m_state.SetState(kState_Released, true); }

uint32 DevedidScythe::GetHitFlags(const AttackData& attack) { return attack.GetType() == kScytheParryType ? 2u : 0u; }

void DevedidScythe::Move(f32 dt) {
    tbVector3 p = GetPosition();
    p.x += m_velocity.x * std::sin(m_angle) * dt;
    p.y += m_velocity.y * std::cos(m_angle) * dt;
    SetPosition(p);
}

void DevedidScythe::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Thrown:
            if (m_anim) m_anim->SetVisible(true);
            break;
        case kState_Released:
            if (m_anim) m_anim->SetSpeed(1.0f);
            if (m_state.GetPreviousState() == kState_Parked) {
                m_velocity = kScytheFlyOff;
                m_angle = kScytheFlyOffAngle;
            }
            if (m_anim) {
                m_anim->SetAngle(kScytheReleaseAngle);
                m_anim->SetVisible(true);
            }
            m_combat->SetAttackEnabled(false);
            break;
        case kState_Parked:
            if (m_anim) {
                m_anim->SetSpeed(0.0f);
                m_anim->SetVisible(false);
            }
            m_combat->SetAttackEnabled(false);
            break;
        default: break;
    }
}

void DevedidScythe::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    // Nobody is left to catch a scythe whose boss is gone: it flies off.
    if (!m_owner.Get() && m_state.GetState() != kState_Released) {
        Release();
        return;
    }
    switch (m_state.GetState()) {
        case kState_Thrown:
            if (m_state.PassedTime(kHarmlessTime)) m_combat->SetAttackEnabled(true);
            if (m_pauseTimer > 0.0f) {
                m_pauseTimer -= dt;
            } else {
                ApproachValue(m_angle, m_turnRate * dt, m_endAngle);
                if (m_runTimer >= 0.0f) {
                    m_runTimer -= dt;
                    if (m_runTimer <= 0.0f) m_pauseTimer = m_pauseLength * kSecondPauseFactor;
                }
            }
            Move(dt);
            break;
        case kState_Released: {
            if (m_anim) m_anim->SetAngle(m_anim->GetAngle() - kReleaseSpin * dt);
            Move(dt);
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 p = GetPosition();
            if (!camera || !camera->IsPointOnScreen(p.x, p.y, p.z, kOffScreenMargin, false))
                SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}
