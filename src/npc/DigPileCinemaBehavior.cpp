#include "npc/DigPileCinemaBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "math/tbMathUtil.h"
#include "npc/BushPopupBehavior.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"

namespace {

constexpr f32 kDigPileSink = 1.6f;
constexpr f32 kDigPileSetOff = 1.8f, kDigPileFirstRun = 48.0f, kDigPileFirstSpeed = 7.4f;
constexpr f32 kDigPileRiseFrom = 3.3333333f, kDigPileRiseStart = 3.6666667f, kDigPileRiseSeconds = 3.3333333f;
constexpr f32 kDigPileRumbleSeconds = 4.0f;
constexpr f32 kDigPileObserveSeconds = 2.5f;
constexpr f32 kDigPileSecondRun = 6.4f, kDigPileSecondSpeed = 10.0f;

}  // namespace

DigPileCinemaBehavior::DigPileCinemaBehavior(tbActor* actor, tbAnimComponent* anim)
    : m_actor(actor), m_anim(anim), m_state(this), m_env(actor ? actor->GetEnv() : nullptr) {
    m_body = BushPopupBehavior::EnsureBody(m_actor, m_anim, m_env);
    if (m_actor) {
        // The mover walks the actor itself; the body is kept on it every frame. A mover that
        // pushed the character body would add to a velocity the body keeps, and overshoot.
        m_mover = new tbActorComponent(m_actor, m_anim, nullptr);
        m_actor->AddComponent(m_mover, true);
    }
    m_state.SetState(kState_Rumble);
}

DigPileCinemaBehavior::~DigPileCinemaBehavior() = default;

void DigPileCinemaBehavior::Update(float dt) {
    m_state.Update(dt);
    if (m_body && m_actor) {
        m_body->SetPosition(m_actor->GetPosition());
        m_body->SetVelocity(tbVector3());
    }
}

void DigPileCinemaBehavior::OnEnterState() {
    if (!m_actor) return;
    const tbVector3 at = m_actor->GetPosition();
    switch (m_state.GetState()) {
        case kState_Rumble:
            if (m_anim) {
                m_anim->PlaySequence("digPileRumbleSFKidle", -1, 1.0f, true);
                tbVector3 offset = m_anim->GetOffset();
                m_savedOffsetY = offset.y;
                offset.y -= kDigPileSink;
                m_anim->SetOffset(offset);
            }
            break;
        case kState_Observe:
            DebrisEffect::SpawnSpread(m_env, DebrisSpreadDef(at, 4).Toward(-1.0f).Rise(12.0f, 14.5f));
            if (m_anim) m_anim->PlaySequence("digPileObserving", 2, 1.0f, true);
            break;
        case kState_Travel:
            if (m_anim) m_anim->PlaySequence("digPileRumbleSFKidle", -1, 1.0f, true);
            DebrisEffect::SpawnSpread(m_env, DebrisSpreadDef(at, 4).Rise(12.0f, 14.5f));
            if (m_mover) {
                m_mover->SetSpeed(kDigPileSecondSpeed);
                m_mover->MoveTo(at.x + kDigPileSecondRun, at.y, at.z);
            }
            break;
        case kState_PopOut:
            if (m_anim) m_anim->PlaySequence("buttWiggle", 1, 1.0f, true);
            break;
        default: break;
    }
}

void DigPileCinemaBehavior::UpdateState() {
    if (!m_actor) return;
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Rumble:
            if (m_state.PassedTime(kDigPileSetOff) && m_mover) {
                const tbVector3 at = m_actor->GetPosition();
                m_mover->SetSpeed(kDigPileFirstSpeed);
                m_mover->MoveTo(at.x + kDigPileFirstRun, at.y, at.z);
            }
            if (t > kDigPileRiseFrom && m_anim) {
                const f32 p = Clamp01((t - kDigPileRiseStart) / kDigPileRiseSeconds);
                tbVector3 offset = m_anim->GetOffset();
                offset.y = m_savedOffsetY - (1.0f - p) * kDigPileSink;
                m_anim->SetOffset(offset);
            }
            if (t > kDigPileRumbleSeconds && m_mover && m_mover->IsStopped()) m_state.SetState(kState_Observe);
            break;
        case kState_Observe:
            if (m_anim && m_anim->IsPlaying("digPileObserving") && m_anim->GetLoopsRemaining() == 0) {
                m_actor->FaceLeft();
                m_anim->PlaySequence("digPileIdle", -1, 1.0f, true);
            }
            if (t > kDigPileObserveSeconds) m_state.SetState(kState_Travel);
            break;
        case kState_Travel:
            if (m_mover && m_mover->IsStopped()) m_state.SetState(kState_PopOut);
            break;
        case kState_PopOut:
            if (!m_anim) break;
            if (m_anim->IsPlaying("buttWiggle") && m_anim->HasFrameChanged() && m_anim->HasBoolNode("popOut")) {
                DebrisEffect::SpawnSpread(
                    m_env, DebrisSpreadDef(m_actor->GetPosition() - tbVector3(0.0f, 0.4f, 0.0f), 5).Rise(8.0f, 12.0f));
            }
            if (m_anim->IsPlaying("buttWiggle") && m_anim->GetLoopsRemaining() == 0)
                m_anim->PlaySequence("idleBack", -1, 1.0f, true);
            break;
        default: break;
    }
}
