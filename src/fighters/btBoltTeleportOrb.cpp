#include "fighters/btBoltTeleportOrb.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "effects/DebrisEffect.h"
#include "fighters/btBoltOrb.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnvAutoScroll.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kTeleportOrbCharge = "charge";
constexpr const char* kTeleportOrbIdle = "idle";
constexpr const char* kTeleportOrbExplode = "explode";
constexpr f32 kTeleportOrbHoldRate = 1.5f;
/// How close to the edge the scroll drags away from the ball gets before the view carries it,
/// and how much slower than the view it then drifts along its facing.
constexpr f32 kTeleportOrbScrollMargin = 0.35f;
constexpr f32 kTeleportOrbScrollLag = 4.0f;
constexpr uint32 kUntintedOrb = 0xFFFFFFFFu;

tbPhysicsWorldComponent* TeleportOrbPhysicsOf(tbEnv* env) {
    return env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
               : nullptr;
}

}  // namespace

btBoltTeleportOrb::btBoltTeleportOrb(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                     int32 playerIndex)
    : tbActor(env, nullptr), m_state(this), m_ownerIndex(playerIndex) {
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    AddComponent(&m_state, false);
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, velocity.x, kBundle, kTeleportOrbCharge, 1);
    SetPosition(position);
    if (tbPhysicsWorldComponent* world = TeleportOrbPhysicsOf(env)) {
        // The body is made by its feet; the ball's place is its middle. It flies level.
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position - tbVector3(0.0f, kHalfSize, 0.0f), tbVector3(kHalfSize, kHalfSize, 1.0f))
                .Priority(5));
        if (m_body) {
            m_body->SetCollisionFilter(0, kBodyMask);
            m_body->SetVelocity(velocity);
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_velocityY = velocity.y;
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Travel);
}

btBoltTeleportOrb::~btBoltTeleportOrb() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

void btBoltTeleportOrb::SetAnimDepth(f32 depth) {
    tbVector3 offset = m_anim->GetOffset();
    offset.z = depth;
    m_anim->SetOffset(offset);
}

tbVector3 btBoltTeleportOrb::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

f32 btBoltTeleportOrb::GetThreatTime() const {
    if (m_age > 1.0f) return 0.0f;
    if (m_age > 0.7f) return 1.0f - m_age;
    return 0.3f;
}

void btBoltTeleportOrb::SetHorizontalSpeed(f32 vx) {
    if (!m_body) return;
    m_body->SetVelocity(tbVector3(vx, m_velocityY, 0.0f));
}

void btBoltTeleportOrb::UsePalette(int32 palette) {
    if (PaletteManager::Exists()) m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void btBoltTeleportOrb::Blink(f32 dt) {
    m_blinkTime -= dt;
    if (m_blinkTime > 0.0f) return;
    m_blinkTime = kBlinkTime;
    m_anim->ToggleVisible();
}

void btBoltTeleportOrb::ApplyTint() {
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    look.m_tint = kUntintedOrb;
    if (m_state.GetState() != kState_Explode && BattleSettings::IsPlayerActive(m_ownerIndex))
        look.m_tint = BattleSettings::GetPlayerColor(m_ownerIndex);
}

f32 btBoltTeleportOrb::ScrollSpeed(f32 own) const {
    if (!g_autoScroll) return own;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return own;
    const f32 scrollX = g_autoScroll->GetScrollVelocity().x;
    if (scrollX == 0.0f) return own;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 x = GetPosition().x;
    const bool dragged = scrollX > 0.0f ? x - kHalfSize <= view.GetMin().x + kTeleportOrbScrollMargin
                                        : x + kHalfSize >= view.GetMax().x - kTeleportOrbScrollMargin;
    return dragged ? scrollX - ApplyFacing(kTeleportOrbScrollLag) : own;
}

void btBoltTeleportOrb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Travel: m_wallTime = 0.0f; break;
        case kState_Charged:
            m_velocityY = 0.0f;
            SetHorizontalSpeed(0.0f);
            UsePalette(kChargedPalette);
            m_anchor = m_anim->GetOffset();
            m_shake.SetMagnitude(kShakeMagnitude);
            m_shake.SetDuration(1.0f);
            break;
        case kState_Hold:
            UsePalette(kHoldPalette);
            if (m_anim->HasSequence(kTeleportOrbIdle))
                m_anim->PlaySequence(kTeleportOrbIdle, -1, kTeleportOrbHoldRate, false);
            m_anim->SetVisible(true);
            m_velocityY = 0.0f;
            SetHorizontalSpeed(0.0f);
            break;
        case kState_Explode:
            if (m_anim->HasSequence(kTeleportOrbExplode)) m_anim->PlaySequence(kTeleportOrbExplode, 1, 1.0f, true);
            m_anim->SetVisible(true);
            m_velocityY = 0.0f;
            SetHorizontalSpeed(0.0f);
            break;
        default: break;
    }
}

void btBoltTeleportOrb::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_age += dt;
    ++m_updates;
    ApplyTint();
    switch (m_state.GetState()) {
        case kState_Travel: {
            if (m_anim->HasFinished(kTeleportOrbCharge) && m_anim->HasSequence(kTeleportOrbIdle))
                m_anim->PlaySequence(kTeleportOrbIdle, -1, 1.0f, false);
            Blink(dt);
            if (!btBoltOrb::IsOnScreen(GetEnv(), GetPosition(), 0.0f)) {
                RequestState(kState_Charged);
                break;
            }
            const f32 progress = t < kSpeedUpTime ? t / kSpeedUpTime : 1.0f;
            f32 vx = ApplyFacing(kBaseSpeed + kSpeedGain * progress);
            const bool wall =
                m_body && (m_body->IsTouchingWall(IsFacingLeft()) || m_body->IsBlockedHorizontally(ApplyFacing(1.0f)));
            if (wall) {
                if (!m_stoppedAtWall) {
                    // Pulled back off the wall so that the teleport lands clear of it.
                    SetPosition(GetPosition() - tbVector3(ApplyFacing(kWallPullBack), 0.0f, 0.0f));
                    if (m_body) m_body->SetPosition(GetPosition());
                    m_stoppedAtWall = true;
                }
                vx = 0.0f;
                m_wallTime += dt;
            } else if (m_stoppedAtWall) {
                vx = 0.0f;
                m_wallTime += dt;
            } else {
                m_wallTime = 0.0f;
            }
            SetHorizontalSpeed(ScrollSpeed(vx));
            if (m_wallTime > kWallWait || t >= kTravelTime) RequestState(kState_Charged);
            break;
        }
        case kState_Charged:
            if (m_anim->GetLoopsRemaining() == 0 && m_anim->HasSequence(kTeleportOrbIdle))
                m_anim->PlaySequence(kTeleportOrbIdle, -1, 1.0f, false);
            Blink(dt);
            m_shake.Update(dt);
            m_anim->SetOffset(m_anchor + m_shake.GetOffset() * kShakeScale);
            SetHorizontalSpeed(ScrollSpeed(0.0f));
            if (t >= kChargeTime) {
                m_anim->SetOffset(m_anchor);
                RequestState(kState_Explode);
            }
            break;
        case kState_Hold:
            if (t < kHoldSparkTime && m_updates % 2 == 0) ThrowHoldSpark();
            SetHorizontalSpeed(ScrollSpeed(0.0f));
            if (t >= kHoldTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Explode:
            SetHorizontalSpeed(ScrollSpeed(0.0f));
            Blink(dt);
            if (!m_anim->HasSequence(kTeleportOrbExplode) || m_anim->HasFinished(kTeleportOrbExplode))
                SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void btBoltTeleportOrb::ThrowHoldSpark() {
    tbEnv* env = GetEnv();
    if (!env) return;
    // Each axis goes one way, the other or not at all; a spark that would stand still goes
    // sideways now and then and otherwise up.
    const auto axis = [] {
        const uint32 pick = tbRandom::Next() % 3;
        return pick == 0 ? 1.0f : (pick == 1 ? -1.0f : 0.0f);
    };
    tbVector3 direction(axis(), axis(), 0.0f);
    if (direction.x == 0.0f && direction.y == 0.0f)
        direction = m_updates % 6 == 0 ? tbVector3(1.0f, 0.0f, 0.0f) : tbVector3(0.0f, 1.0f, 0.0f);
    const tbVector3 at = GetPosition() + direction * tbRandom::UnitF();
    const tbVector3 velocity(direction.x * (7.0f + 4.0f * tbRandom::UnitF()),
                             direction.y * (7.0f + 4.0f * tbRandom::UnitF()), 0.0f);
    auto* spark = new (std::nothrow) DebrisEffect(env, at, velocity, kHoldSparkPiece, nullptr);
    if (!spark) return;
    spark->m_life = kHoldSparkLife;
    spark->m_gravity = 0.0f;
    spark->SetDepthBias(kHoldSparkDepth);
    spark->m_minDepthBias = kHoldSparkDepth;
    if (HasFlag(kFlag_UnscaledTime)) spark->SetFlag(kFlag_UnscaledTime);
    env->AddActor(spark);
    ++m_holdSparks;
}
