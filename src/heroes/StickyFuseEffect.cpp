#include "heroes/StickyFuseEffect.h"

#include <cmath>
#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"

namespace {

constexpr uint32 kStickyFuseEffectTweenCurve = 17;
constexpr f32 kSpin = 7.0f;
constexpr f32 kClosingSpin = 4.0f;
constexpr f32 kOrbiterLift = 0.3f;
constexpr f32 kDepthGap = 8.0f;
constexpr uint32 kStickyFuseEffectFollowPositionScale = 5;

tbAnimComponent* MakeAnim(const char* sequence) {
    tbAnimComponent* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(StickyFuseEffect::kBundle);
    anim->PlaySequence(sequence, -1, 1.0f, false);
    return anim;
}

}  // namespace

StickyFuseEffect::StickyFuseEffect(const tbTransformComponent* bomb) {
    m_shield = MakeAnim("dizadi");
    m_shield->SetFollowTarget(bomb, kStickyFuseEffectFollowPositionScale);
    m_shield->SetOffset(tbVector3(0.0f, 0.0f, kShieldDepth));
    for (tbAnimComponent*& orbiter : m_orbiters) orbiter = MakeAnim("orbiter");
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kStickyFuseEffectTweenCurve, kOpenSeconds);
}

StickyFuseEffect::~StickyFuseEffect() {
    delete m_shield;
    for (tbAnimComponent* orbiter : m_orbiters) delete orbiter;
}

void StickyFuseEffect::SetDepth(f32 depth, int32 layer) {
    tbVector3 offset = m_shield->GetOffset();
    offset.z += depth > 0.0f ? depth + kDepthGap : depth;
    m_shield->SetOffset(offset);
    m_layer += layer;
}

void StickyFuseEffect::Close() {
    if (!m_tween.IsDone()) {
        m_tween.m_progress = 1.0f;
        m_tween.m_value = m_tween.m_begin + m_tween.m_change;
    } else {
        m_tween.Start(kStickyFuseEffectTweenCurve, kCloseSeconds);
    }
    m_shield->SetVisible(false);
    m_closing = 1;
}

const char* StickyFuseEffect::OrbiterPose(int32 u, f32* turn) {
    const int32 a = std::abs(u);
    *turn = 0.0f;
    if (a <= 30) {
        *turn = kPi;
        return "orbiter";
    }
    if (a >= 60 && a <= 120) {
        *turn = u < 0 ? -kPi * 0.5f : kPi * 0.5f;
        return "orbiter";
    }
    if (a < 151) {
        if (u >= -59 && u <= -31)
            *turn = kPi;
        else if (u >= 31 && u <= 59)
            *turn = kPi * 0.5f;
        else if (u >= -150 && u <= -121)
            *turn = -kPi * 0.5f;
        else
            *turn = 2.0f * kPi;
        return "orbiterAngle";
    }
    return "orbiter";
}

void StickyFuseEffect::Update(float dt) {
    m_tween.Update(dt);
    m_shield->Update(dt);
    m_angle += kSpin * dt;
    if (m_closing) m_angle += kClosingSpin * dt;
    if (!m_closing)
        m_radius = m_tween.m_value * kOpenRadius;
    else if (!m_tween.IsDone())
        m_radius = kOpenRadius - (kOpenRadius - kClosedRadius) * m_tween.m_value;
    else
        m_radius = kClosedRadius;

    const tbVector3 centre = m_shield->GetPosition();
    for (int32 d = 0; d < 2; ++d) {
        const f32 theta = f32(d) * kPi + m_angle;
        const f32 x = -std::sin(theta) * m_radius;
        const f32 y = std::cos(theta) * m_radius;
        tbAnimComponent* orbiter = m_orbiters[d];
        orbiter->SetPosition(tbVector3(centre.x + x, centre.y + y, centre.z + kOrbiterLift));
        const int32 heading = int32(std::atan2(x, y) * 180.0f / kPi);
        f32 turn = 0.0f;
        const char* pose = OrbiterPose(heading, &turn);
        if (!orbiter->IsPlaying(pose)) orbiter->PlaySequence(pose, -1, 1.0f, false);
        orbiter->SetAngle(turn);
        orbiter->Update(dt);
    }
}
