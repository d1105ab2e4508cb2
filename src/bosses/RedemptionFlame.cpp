#include "bosses/RedemptionFlame.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaRirirBoss.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kRedemptionFlameCurve_InQuad = 0, kRedemptionFlameCurve_OutQuad = 1,
                 kRedemptionFlameCurve_InOutQuad = 2, kRedemptionFlameCurve_InQuart = 8,
                 kRedemptionFlameCurve_Linear = 40;
constexpr int32 kRedemptionFlameDissipate = 31;
constexpr int32 kRedemptionFlameSound_Join = 399, kRedemptionFlameSound_Fly = 229, kRedemptionFlameSound_Land = 419;

void RedemptionFlameStart(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

void RedemptionFlameShake(tbEnv* env, f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

}  // namespace

RedemptionFlame::RedemptionFlame(tbEnv* env, tbSpawnPoint* spawnRecord, const Def& def)
    : tbActor(env, spawnRecord), m_p0(def.start), m_p1(def.orbitPoint), m_p2(def.end), m_state(this), m_wait(def.wait),
      m_orbitTime(def.orbitTime), m_angle(def.angle) {
    SetCullMode(kCull_Never);
    SetPosition(def.start);
    m_state.SetState(kState_Wait);
    AddComponent(&m_state, false);
    m_sprite = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, -1.5f));
    if (m_sprite) m_sprite->PlaySequence("fireball", -1, 1.0f, true);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    RedemptionFlameStart(m_tweenA, kRedemptionFlameCurve_InOutQuad, 0.7f);
}

RedemptionFlame::~RedemptionFlame() { RemoveComponent(&m_state); }

void RedemptionFlame::Orbit(f32 oldAngle) {
    m_p1 +=
        tbVector3(std::cos(m_angle) - std::cos(oldAngle), std::sin(m_angle) - std::sin(oldAngle), 0.0f) * kOrbitRadius;
}

void RedemptionFlame::Flight() {
    const f32 a = m_tweenA.m_value, b = m_tweenB.m_value;
    SetPosition(
        tbVector3(m_p0.x + (m_p1.x - m_p0.x) * a, m_p0.y + (m_p1.y - m_p0.y) * b, m_p0.z + (m_p1.z - m_p0.z) * b));
}

void RedemptionFlame::OnEnterState() {
    tbEnv* env = GetEnv();
    switch (m_state.GetState()) {
        case kState_Wait:
            if (m_sprite) m_sprite->SetVisible(false);
            break;
        case kState_Circle:
            if (m_sprite) {
                m_sprite->PlaySequence("fireball", -1, 1.0f, false);
                m_sprite->SetVisible(true);
            }
            RedemptionFlameStart(m_tweenA, kRedemptionFlameCurve_OutQuad, 0.2f);
            RedemptionFlameShake(env, 4.0f, 0.2f);
            PickupUtil::PlaySound(m_sound, kRedemptionFlameSound_Join, 0.4f);
            break;
        case kState_Fly:
            if (m_sprite) m_sprite->PlaySequence("fireball", -1, 1.0f, false);
            RedemptionFlameStart(m_tweenA, kRedemptionFlameCurve_Linear, 0.7f);
            RedemptionFlameStart(m_tweenB, kRedemptionFlameCurve_InQuart, 0.7f);
            m_p0 = GetPosition();
            m_p1 = m_p2;
            PickupUtil::PlaySound(m_sound, kRedemptionFlameSound_Fly, 0.4f);
            break;
        case kState_Burn:
            if (m_sprite) m_sprite->PlaySequence("intro", 1, 1.0f, true);
            RedemptionFlameShake(env, 8.0f, 0.2f);
            PickupUtil::PlaySound(m_sound, kRedemptionFlameSound_Land, 0.6f);
            break;
        case kState_Burst:
            if (!env) break;
            for (int32 i = 0; i < 4; ++i) {
                const tbVector3 at = GetPosition() + tbVector3(0.0f, 1.6f * f32(i), 0.0f);
                auto* puff = new (std::nothrow) AnimEffect(env, at, kRedemptionFlameDissipate, false);
                if (!puff) continue;
                if (tbAnimComponent* anim = puff->GetAnim()) anim->SetSpeed(0.3f + 0.9f * tbRandom::UnitF());
                env->AddActor(puff);
            }
            break;
        case kState_Spark: {
            const f32 d = tbRandom::Range(0.2f, 0.4f);
            RedemptionFlameStart(m_tweenA, kRedemptionFlameCurve_Linear, d);
            const bool arcs = tbRandom::Next() % 3u == 0u;
            RedemptionFlameStart(m_tweenB, arcs ? kRedemptionFlameCurve_InQuad : kRedemptionFlameCurve_Linear, d);
            m_p0 = GetPosition();
            m_p1 = m_p2;
            if (m_sprite) {
                m_sprite->SetVisible(true);
                if (tbRandom::Next() % 3u == 0u) m_sprite->PlaySequence("sparks", -1, 1.0f, true);
            }
            break;
        }
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void RedemptionFlame::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    // The spin speeds up the longer the flame lives.
    const f32 oldAngle = m_angle;
    m_angle += dt * (5.0f + GetClock() / 4.0f);
    switch (m_state.GetState()) {
        case kState_Wait:
            Orbit(oldAngle);
            if (t > m_wait) m_state.SetState(kState_Circle);
            break;
        case kState_Circle:
            Orbit(oldAngle);
            m_tweenA.Update(dt);
            SetPosition(m_p0 + (m_p1 - m_p0) * m_tweenA.m_value);
            if (t > m_orbitTime) m_state.SetState(kState_Fly);
            break;
        case kState_Fly:
            m_tweenA.Update(dt);
            m_tweenB.Update(dt);
            Flight();
            if (m_tweenA.m_progress == 1.0f) m_state.SetState(kState_Burn);
            break;
        case kState_Burn:
            if (!m_sprite) break;
            if (m_sprite->IsPlaying("intro") && m_sprite->GetLoopsRemaining() == 0)
                m_sprite->PlaySequence("idle", -1, 0.0f, true);
            if (m_sprite->IsPlaying("idle")) {
                if (const GigaRirirBoss* boss = GigaRirirBoss::GetInstance()) {
                    m_sprite->SetFrame(boss->GetFrameCounter());
                    m_sprite->SetFrameTimeLeft(boss->GetFrameTimer());
                }
            }
            break;
        case kState_Burst: m_state.SetState(kState_Gone); break;
        case kState_Spark:
            m_tweenA.Update(dt);
            m_tweenB.Update(dt);
            Flight();
            if (m_tweenA.m_progress == 1.0f && m_tweenB.IsDone()) m_state.SetState(kState_Gone);
            break;
        default: break;
    }
}
