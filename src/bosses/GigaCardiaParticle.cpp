#include "bosses/GigaCardiaParticle.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kGigaCardiaParticleDepth = -0.9f;
constexpr uint32 kGigaCardiaParticleCurveX = 0, kGigaCardiaParticleCurveY = 2;
constexpr f32 kGigaCardiaParticleCellTime = 0.2f, kGigaCardiaParticleOutTime = 0.7f;
constexpr f32 kGigaCardiaParticleCellSpread = 0.2f, kGigaCardiaParticleOutSpread = 0.4f;
constexpr f32 kGigaCardiaParticleIdle = 2.5f, kGigaCardiaParticleIdleSpread = 0.7f;

void GigaCardiaParticleStart(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

GigaCardiaParticle::GigaCardiaParticle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                       const tbVector3& direction, const tbVector3& target)
    : tbActor(env, spawnPoint), m_state(this), m_start(position), m_end(position) {
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaCardiaParticleDepth));
    if (m_pAnim) m_pAnim->PlaySequence("transformGigaParticle", -1, 1.0f, true);
    AddComponent(&m_sound, false);
    SetPosition(position);
    m_hasTarget = target.x != 0.0f || target.y != 0.0f || target.z != 0.0f;
    if (m_hasTarget) {
        m_end = target;
        GigaCardiaParticleStart(m_x, kGigaCardiaParticleCurveX,
                                kGigaCardiaParticleCellTime + tbRandom::RangeF(0.0f, kGigaCardiaParticleCellSpread));
        GigaCardiaParticleStart(m_y, kGigaCardiaParticleCurveY,
                                kGigaCardiaParticleCellTime + tbRandom::RangeF(0.0f, kGigaCardiaParticleCellSpread));
    } else {
        m_end = position + direction * kReach;
        GigaCardiaParticleStart(m_x, kGigaCardiaParticleCurveX,
                                kGigaCardiaParticleOutTime + tbRandom::RangeF(0.0f, kGigaCardiaParticleOutSpread));
        GigaCardiaParticleStart(m_y, kGigaCardiaParticleCurveY,
                                kGigaCardiaParticleOutTime + tbRandom::RangeF(0.0f, kGigaCardiaParticleOutSpread));
    }
    m_idleTime = kGigaCardiaParticleIdle + tbRandom::RangeF(0.0f, kGigaCardiaParticleIdleSpread);
    m_state.SetState(kState_Fly);
}

GigaCardiaParticle::~GigaCardiaParticle() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void GigaCardiaParticle::OnEnterState() {
    if (!m_pAnim) return;
    switch (m_state.GetState()) {
        case kState_Smoke:
            AnimEffect::PlayOrEnd(m_pAnim, AnimEffect::LoadBundle(m_pAnim, kSmokeBundle), "intro", 1);
            break;
        case kState_Outro: m_pAnim->PlaySequence("outro", 1, 1.0f, true); break;
        default: break;
    }
}

void GigaCardiaParticle::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const bool done = !m_pAnim || m_pAnim->GetLoopsRemaining() == 0;
    switch (m_state.GetState()) {
        case kState_Fly: {
            tbVector3 p = GetPosition();
            p.x = m_start.x + (m_end.x - m_start.x) * m_x.m_value;
            p.y = m_start.y + (m_end.y - m_start.y) * m_y.m_value;
            SetPosition(p);
            m_x.Update(dt);
            m_y.Update(dt);
            if (m_x.IsDone() && m_y.IsDone()) {
                if (m_hasTarget) {
                    m_state.SetState(kState_Smoke);
                } else {
                    SetFlag(kFlag_DestroyPending);
                }
            }
            break;
        }
        case kState_Smoke:
            if (m_pAnim && m_pAnim->IsPlaying("intro") && done) m_pAnim->PlaySequence("idle", -1, 1.0f, true);
            if (m_state.GetTimeInState() >= m_idleTime) m_state.SetState(kState_Outro);
            break;
        case kState_Outro:
            if (done) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
