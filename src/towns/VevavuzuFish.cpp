#include "towns/VevavuzuFish.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderObject.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kVevavuzuFishOffset(0.0f, 0.0f, 4.9f);
const tbVector3 kVevavuzuSplashOffset(0.0f, 0.0f, 0.1f);
constexpr f32 kSplashZ = 1.0f;
constexpr f32 kFishHalfPi = 1.5707964f;
constexpr f32 kShiverScale = 0.04f;
constexpr f32 kFloatBeforeHop = 0.25f;
constexpr f32 kHomeNear = 2.0f, kHomeArrived = 0.1f;
constexpr f32 kLeapHomeInset = 1.6f;
/// The splash sound starts this far below the water line on the way up.
constexpr f32 kSoundBelowSplash = 0.8f;
constexpr f32 kApexDebrisX = -1.76f, kApexDebrisY = -0.25f;
constexpr f32 kDanceVolume = 0.35f;
constexpr f32 kApexIdleRate = 8.0f;

/// Frames of the "jump" sequence by the vertical speed: falling, level, rising.
constexpr int32 kFrameFalling = 0, kFrameLevel = 1, kFrameRising = 2;

}  // namespace

VevavuzuFish::VevavuzuFish(tbEnv* env, const tbVector3& position, f32 baseDepth, f32 maxDepth)
    : tbActor(env, nullptr), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_home = position;
    m_baseDepth = baseDepth;
    m_maxDepth = maxDepth;
    SetPosition(position);
    m_shaker.m_shakeX = m_shaker.m_shakeY = 1;
    m_shaker.SetMagnitude(1.0f);
    m_shaker.SetDuration(1.0f);

    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_anim = PickupUtil::AddSprite(this, kBundle, kVevavuzuFishOffset);
    m_baseOffset = kVevavuzuFishOffset;
    m_anim->PlaySequence("hidden", -1, 1.0f, true);
    m_anim->GetRenderObject().m_drawDepth = tbRandom::RangeF(maxDepth * 0.5f, maxDepth);
    // The king's fish leap to the top of the view, where the health display stands: they keep
    // off what the HUD has drawn.
    m_anim->GetRenderObject().m_stencilMasked = 1;

    // The splash stays where it rose, on the water line, while the fish flies on.
    m_splash = PickupUtil::AddSprite(this, kSplashBundle, kVevavuzuSplashOffset);
    m_splash->SetFollowTarget(nullptr, 0);
    m_splash->SetVisible(false);

    m_state.SetState(kState_Hidden);
}

VevavuzuFish::~VevavuzuFish() { RemoveComponent(&m_state); }

f32 VevavuzuFish::GetDepth() const { return m_anim->GetRenderObject().m_drawDepth; }
f32 VevavuzuFish::GetTilt() const { return m_anim->GetAngle(); }
void VevavuzuFish::SetDepth(f32 depth) { m_anim->GetRenderObject().m_drawDepth = depth; }

void VevavuzuFish::SetY(f32 y) {
    tbVector3 p = GetPosition();
    p.y = y;
    SetPosition(p);
}

void VevavuzuFish::SetMoving(bool moving) {
    m_moving = moving;
    m_acceleration = tbVector3(0.0f, moving ? kGravity : 0.0f, 0.0f);
}

void VevavuzuFish::StopMotion() {
    SetMoving(false);
    m_velocity = tbVector3();
    m_depthSpeed = 0.0f;
}

// ---- what the king asks ------------------------------------------------------------------------

void VevavuzuFish::UpdatePondLevels() {
    const f32 bottom = m_pond.GetMin().y;
    m_surfaceY = bottom + kSurfaceLift;
    m_splashY = bottom + kSplashLift;
    if (!m_held) Surface();
}

void VevavuzuFish::Surface() {
    m_state.SetState(kState_InWater);
    SetY(m_surfaceY);
}

void VevavuzuFish::ArmJump(f32 targetX, const tbVector3& velocity, int32 frameCount, f32 jumpDepth, f32 jumpDepthSpeed,
                           f32 apexHold) {
    m_targetX = targetX;
    m_jumpVelocity = velocity;
    m_frameCount = frameCount;
    m_jumpDepth = jumpDepth;
    m_jumpDepthSpeed = jumpDepthSpeed;
    m_apexHold = apexHold;
    m_moving = false;
    m_launchDelay = 0.0f;
}

void VevavuzuFish::TickJump() {
    if (m_frameCount <= 0) return;
    --m_frameCount;
    if (m_frameCount >= 1) return;
    m_pendingDelay = m_launchDelay;
    if (m_launchDelay <= 0.0f) {
        StartJump();
        SetDepth(m_jumpDepth);
    }
    m_frameCount = -1;
    m_apexTime = m_apexHold;
}

void VevavuzuFish::StartJump() {
    m_snapToSurface = true;
    tbVector3 p = GetPosition();
    p.x = m_targetX;
    SetPosition(p);
    m_velocity = m_jumpVelocity;
    SetMoving(true);
    m_depthSpeed = m_jumpDepthSpeed;
    m_state.SetState(kState_Airborne);
}

// ---- every frame -----------------------------------------------------------------------------------

void VevavuzuFish::Update(float dt) {
    tbRenderObject& look = m_anim->GetRenderObject();
    look.m_flags &= ~uint32(tbRenderObject::kFlag_DepthFlag);
    look.m_drawDepth = std::fabs(look.m_drawDepth);
    f32 tilt = m_anim->GetAngle();
    if (m_moving) {
        m_acceleration.y = kGravity;
        // Motion can start inside a state change of the last update, so the sequence playing
        // says whether the jump has begun, not the motion flag of the last frame.
        if (!m_anim->IsPlaying("jump")) m_anim->PlaySequence("jump", -1, 0.0f, true);
        if (m_velocity.x != 0.0f) FaceDirection(-m_velocity.x);
        tilt = 0.0f;
        int32 frame = kFrameLevel;
        if (std::fabs(m_velocity.y) >= 1.0f) frame = m_velocity.y >= 0.0f ? kFrameRising : kFrameFalling;
        if (m_apexTime > 0.0f && !m_dancer) {
            // A fish that holds at the top of its jump leans away from the middle of the pond.
            FaceTowardX(m_pond.GetCenterRef().x);
            FlipFacing();
            const f32 d = IsFacingRight() ? -1.0f : 1.0f;
            tilt = m_velocity.y >= 0.0f ? d * kFishHalfPi : -d * kFishHalfPi;
            frame = kFrameLevel;
        }
        m_anim->SetFrame(frame);
    } else {
        m_acceleration.y = 0.0f;
    }
    m_anim->SetAngle(tilt);

    if (m_depthAnimated && m_state.GetState() != kState_Apex && m_depthSpeed != 0.0f) {
        f32 depth = look.m_drawDepth + dt * m_depthSpeed;
        if (depth <= 0.0f || depth >= m_maxDepth) {
            depth = std::min(std::max(depth, 0.0f), m_maxDepth);
            m_depthSpeed = 0.0f;
        }
        look.m_drawDepth = depth;
    }
    if ((tilt < 0.0f && IsFacingLeft()) || (tilt > 0.0f && IsFacingRight())) {
        look.m_flags |= tbRenderObject::kFlag_DepthFlag;
        look.m_drawDepth = -look.m_drawDepth;
    }

    const f32 before = GetPosition().y;
    m_previousVelocityY = m_velocity.y;
    if (m_moving) {
        m_velocity += m_acceleration * (dt * 0.5f);
        SetPosition(GetPosition() + m_velocity * dt);
        m_velocity += m_acceleration * (dt * 0.5f);
    }
    const f32 after = GetPosition().y;
    const f32 soundLine = m_splashY - kSoundBelowSplash;
    if (before < soundLine && after >= soundLine && !m_sound->IsPlaying(kSound_Leave)) {
        PickupUtil::PlaySound(m_sound, kSound_Leave, m_splashVolume);
    }
    if ((before < m_splashY) != (after < m_splashY)) Splash();
    if (m_splash->IsVisible() && m_splash->GetLoopsRemaining() == 0) m_splash->SetVisible(false);

    tbActor::Update(dt);
}

void VevavuzuFish::Splash() {
    ++m_splashCount;
    m_splash->PlaySequence("splash", 1, 1.0f, true);
    m_splash->SetVisible(true);
    m_splash->SetPosition(tbVector3(GetPosition().x, m_splashY, kSplashZ));
}

// ---- states ------------------------------------------------------------------------------------

void VevavuzuFish::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Hidden:
            m_anim->SetVisible(true);
            m_anim->PlaySequence("hidden", -1, 1.0f, true);
            SetMoving(false);
            SetDepth(m_baseDepth);
            break;
        case kState_Home:
            m_anim->PlaySequence("treeIdle", -1, 1.0f, true);
            StopMotion();
            SetPosition(m_home);
            FaceRight();
            SetDepth(m_baseDepth);
            break;
        case kState_Shiver: m_timer = tbRandom::RangeF(1.0f, 2.0f); break;
        case kState_TreeDrop:
        case kState_Drop:
            if (m_state.GetState() == kState_Drop) m_anim->SetVisible(true);
            SetMoving(true);
            m_velocity = tbVector3(tbRandom::RangeF(-8.0f, -2.0f), tbRandom::RangeF(0.0f, 2.0f), 0.0f);
            SetDepth(tbRandom::RangeF(m_maxDepth * (m_state.GetState() == kState_Drop ? 0.25f : 0.5f), m_maxDepth));
            break;
        case kState_Float: StopMotion(); break;
        case kState_Hop:
            SetMoving(true);
            m_velocity = tbVector3(tbRandom::RangeF(-12.0f, 12.0f), tbRandom::RangeF(20.0f, 40.0f), 0.0f);
            break;
        case kState_LeapHome: {
            SetMoving(true);
            const tbVector3 from(tbRandom::RangeF(m_pond.GetCenterRef().x, m_pond.GetMax().x - kLeapHomeInset),
                                 m_surfaceY, GetPosition().z);
            SetPosition(from);
            m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(from, m_home, kGravity, 0.0f, true);
            m_savedDepth = GetDepth();
            break;
        }
        case kState_InWater:
            m_anim->SetVisible(true);
            StopMotion();
            break;
        case kState_Airborne:
            m_anim->SetVisible(true);
            SetMoving(true);
            if (m_snapToSurface) SetY(m_surfaceY);
            m_snapToSurface = false;
            break;
        case kState_Apex:
            SetMoving(false);
            if (m_dancer) {
                const f32 side = IsFacingLeft() ? -1.0f : 1.0f;
                DebrisEffect::SpawnRisingPiece(
                    GetEnv(), GetPosition() + tbVector3(kApexDebrisX * side, kApexDebrisY, 0.0f), GetDepth());
                m_anim->PlaySequence("treeDance", -1, 1.0f, true);
                m_savedVelocity = m_velocity;
                m_velocity = tbVector3();
                PickupUtil::PlaySound(m_sound, kSound_Dance, kDanceVolume);
            } else {
                m_velocity = tbVector3();
                m_anim->PlaySequence("treeIdle", -1, kApexIdleRate, true);
            }
            break;
        default: break;
    }
}

void VevavuzuFish::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const tbVector3 p = GetPosition();
    switch (m_state.GetState()) {
        case kState_Shiver:
            m_shaker.Update(dt);
            m_anim->SetOffset(m_baseOffset + tbVector3(m_shaker.GetOffset().x * kShiverScale,
                                                       m_shaker.GetOffset().y * kShiverScale, 0.0f));
            if (t > m_timer) {
                m_anim->SetOffset(m_baseOffset);
                m_state.SetState(kState_TreeDrop);
            }
            break;
        case kState_TreeDrop:
        case kState_Drop:
            if (p.y <= m_surfaceY) {
                SetY(m_surfaceY);
                if (m_state.GetState() == kState_TreeDrop) {
                    m_timer = tbRandom::RangeF(2.0f, 3.0f);
                    m_state.SetState(kState_Float);
                } else {
                    m_state.SetState(kState_InWater);
                }
            }
            break;
        case kState_Float:
            m_timer -= dt;
            if (t > kFloatBeforeHop) m_state.SetState(kState_Hop);
            if (t > m_timer) m_state.SetState(kState_LeapHome);
            break;
        case kState_Hop:
            m_timer -= dt;
            if (p.y <= m_surfaceY) {
                SetY(m_surfaceY);
                m_state.SetState(kState_Float);
            }
            break;
        case kState_LeapHome: {
            const f32 d = tbVector3::Distance(p, m_home);
            if (d < kHomeNear) SetDepth(m_baseDepth);
            if (d < kHomeArrived) m_state.SetState(kState_Home);
            break;
        }
        case kState_InWater:
            m_apexTime = 0.0f;
            if (m_pendingDelay > 0.0f) {
                m_pendingDelay -= dt;
                if (m_pendingDelay <= 0.0f) {
                    m_snapToSurface = true;
                    SetPosition(tbVector3(m_targetX, p.y, p.z));
                    m_apexTime = m_apexHold;
                    m_depthSpeed = m_jumpDepthSpeed;
                    m_velocity = m_jumpVelocity;
                    if (m_depthAnimated) SetDepth(m_jumpDepth);
                    SetMoving(true);
                    m_pendingDelay = m_launchDelay = 0.0f;
                    m_state.SetState(kState_Airborne);
                }
            }
            break;
        case kState_Airborne:
            if (m_apexTime != 0.0f && m_previousVelocityY > 0.0f && m_velocity.y <= 0.0f) {
                m_state.SetState(kState_Apex);
            }
            if (p.y <= m_surfaceY && m_velocity.y <= 0.0f) {
                SetY(m_surfaceY);
                m_state.SetState(kState_InWater);
                if (m_vanishOnLanding) Destroy();
            }
            break;
        case kState_Apex:
            if (t > m_apexTime) {
                if (m_dancer) m_velocity = tbVector3(-m_savedVelocity.x, 0.0f, 0.0f);
                SetMoving(true);
                m_state.SetState(kState_Airborne);
            }
            break;
        default: break;
    }
}

void VevavuzuFish::OnExitState() {}
