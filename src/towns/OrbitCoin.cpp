#include "towns/OrbitCoin.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kOrbitCoinGatherCurve = 17, kOrbitCoinOrbitCurve = 0, kOrbitCoinSpiralCurve = 20;
constexpr f32 kOrbitCoinGatherTime = 1.0f, kOrbitCoinFlyTime = 0.7f, kOrbitCoinOrbitTime = 1.4f;
constexpr f32 kOrbitCoinSpiralTime = 1.3f;
constexpr int32 kOrbitCoinColumns = 4;
constexpr f32 kOrbitCoinGridStep = 1.2f, kOrbitCoinGridLeft = 1.6f, kOrbitCoinGridRaise = 0.2f;
constexpr f32 kOrbitCoinStagger = 0.25f, kOrbitCoinLift = 0.8f;
const tbVector3 kOrbitCoinCentreOffset(0.3f, 2.2f, 0.0f);
constexpr f32 kOrbitCoinScatter = 0.5f;
constexpr f32 kOrbitCoinOrbitRadius = 2.6f, kOrbitCoinOrbitGrow = 0.3f, kOrbitCoinFlatten = 0.7f;
constexpr f32 kOrbitCoinTurnFlip = 0.9f;
const tbVector3 kOrbitCoinSpiralCentre(0.4f, 1.2f, 0.0f);
constexpr f32 kOrbitCoinSpiralRadius = 11.2f, kOrbitCoinSpiralAngle = 2.1f, kOrbitCoinSpiralSpan = 5.0f;
constexpr f32 kOrbitCoinBiasSpan = 4.5f, kOrbitCoinBiasRange = 6.5f, kOrbitCoinBiasLow = 2.0f;

/// `v` turned about the z axis by `angle`.
tbVector3 OrbitCoinAboutZ(const tbVector3& v, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

/// `v` turned about the x axis by `angle`.
tbVector3 OrbitCoinAboutX(const tbVector3& v, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return tbVector3(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
}

}  // namespace

OrbitCoin::OrbitCoin(tbEnv* env, const tbVector3& position, tbActor* centre, int32 index, int32 count)
    : tbActor(env, nullptr), m_up(0.0f, 1.0f, 0.0f), m_centre(centre), m_state(this) {
    m_index = uint8(index);
    m_count = uint8(count);
    AddComponent(&m_state, false);
    SetCullMode(2);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kDepth));
    m_anim->PlaySequence("idle", -1, 0.0f, false);
    SetPosition(position);
    m_start = position;
    m_state.SetState(kState_Gather);
    SetTypeKey(kTypeKey);
}

OrbitCoin::~OrbitCoin() { RemoveComponent(&m_state); }

void OrbitCoin::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state != kState_Spiral) m_start = GetPosition();
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    switch (state) {
        case kState_Gather: {
            m_tween.Start(kOrbitCoinGatherCurve, kOrbitCoinGatherTime);
            const int32 column = m_index % kOrbitCoinColumns;
            const int32 row = m_index / kOrbitCoinColumns;
            const f32 stagger = (m_index & 1) ? kOrbitCoinStagger : -kOrbitCoinStagger;
            m_target = m_start + m_up * kOrbitCoinLift +
                       tbVector3(kOrbitCoinGridStep * f32(column) - kOrbitCoinGridLeft,
                                 kOrbitCoinGridStep * f32(row) + kOrbitCoinGridRaise + stagger, 0.0f);
            break;
        }
        case kState_Fly: {
            m_tween.Start(kOrbitCoinGatherCurve, kOrbitCoinFlyTime);
            tbVector3 disc;
            tbRandom::UnitCircle(disc);
            const tbVector3 centre = m_centre ? m_centre->GetPosition() : m_start;
            m_target = centre + kOrbitCoinCentreOffset + disc * tbRandom::Range(0.0f, kOrbitCoinScatter);
            break;
        }
        case kState_Orbit:
            m_angle = 0.2f * f32(m_index) - 1.0f;
            m_tween.Start(kOrbitCoinOrbitCurve, kOrbitCoinOrbitTime);
            break;
        case kState_Spiral: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera) {
                const tbVector3 at = camera->GetPosition();
                m_start = tbVector3(at.x - kOrbitCoinSpiralCentre.x, at.y - kOrbitCoinSpiralCentre.y, at.z);
            }
            m_tween.Start(kOrbitCoinSpiralCurve, kOrbitCoinSpiralTime);
            m_angle = kOrbitCoinSpiralAngle;
            break;
        }
        default: break;
    }
}

void OrbitCoin::MoveAlongTween(f32 dt) {
    m_tween.Update(dt);
    SetPosition(m_start + (m_target - m_start) * m_tween.m_value);
}

void OrbitCoin::UpdateState() {
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Gather: MoveAlongTween(dt); break;
        case kState_Fly:
            MoveAlongTween(dt);
            if (m_tween.m_progress == 1.0f) m_state.SetState(kState_Orbit);
            break;
        case kState_Orbit: {
            m_tween.Update(dt);
            if (m_anim) m_anim->SetSpeed(1.0f);
            const f32 turn = dt * (5.0f * m_tween.m_value + 3.0f);
            m_angle += (m_index & 1) ? turn : -turn;
            const f32 p = m_state.GetProgress(kOrbitCoinOrbitGrow, 0.0f);
            tbVector3 offset = OrbitCoinAboutZ(tbVector3(0.0f, kOrbitCoinOrbitRadius * p, 0.0f), m_angle);
            offset = OrbitCoinAboutX(offset, f32(m_index + 1) * m_angle * 0.1f);
            offset.y *= kOrbitCoinFlatten;
            SetPosition(tbVector3(m_start.x + offset.x, m_start.y + offset.y, 0.0f));
            const f32 s = std::sin(m_angle);
            if ((m_direction <= 0.0f && s > kOrbitCoinTurnFlip) || (m_direction >= 0.0f && s < -kOrbitCoinTurnFlip)) {
                m_direction = -m_direction;
                m_depth = m_depth == kDepthFront ? kDepthBack : kDepthFront;
                if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, m_depth));
            }
            break;
        }
        case kState_Spiral: {
            const f32 p = m_state.GetProgress(kOrbitCoinSpiralSpan, 0.0f);
            const tbVector3 offset =
                OrbitCoinAboutZ(tbVector3(0.0f, kOrbitCoinSpiralRadius * (1.0f - p), 0.0f), m_angle);
            m_angle -= (2.0f * p + 4.0f) * dt;
            SetPosition(tbVector3(m_start.x + offset.x, m_start.y + offset.y, 0.0f));
            if (m_anim) {
                const f32 bias =
                    kOrbitCoinBiasRange * m_state.GetProgress(kOrbitCoinBiasSpan, 0.0f) - kOrbitCoinBiasLow;
                m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, kDepth + bias));
            }
            if (m_state.GetTimeInState() >= kSpiralLife) {
                DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
                DebrisEffect::SpawnBurst(GetEnv(), GetPosition(), 0.0f, 0.0f, nullptr, true);
                Destroy();
            }
            break;
        }
        default: break;
    }
}
