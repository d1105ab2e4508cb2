#include "npc/VevavuzuCreditsZVKBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/BushPopupBehavior.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/ItemPickup.h"
#include "world/tbSpawnManager.h"

namespace {

/// The rise and the sink each take this long.
constexpr f32 kVevavuzuCreditsMoveSeconds = 3.0f;
constexpr f32 kVevavuzuCreditsSplashSeconds = 0.3f, kVevavuzuCreditsTreasureSeconds = 0.4f;
constexpr f32 kVevavuzuCreditsSideSeconds = 2.0f, kVevavuzuCreditsSplashStateSeconds = 2.5f;
constexpr f32 kVevavuzuCreditsBlinkSeconds = 1.7f;
constexpr f32 kVevavuzuCreditsSurface = 3.2f, kVevavuzuCreditsSink = 16.0f;
constexpr f32 kVevavuzuCreditsSplashLeft = 7.68f, kVevavuzuCreditsSplashStep = 3.0f;
constexpr f32 kVevavuzuCreditsBurstAbove = 2.0f;
constexpr f32 kVevavuzuCreditsTreasureLeft = 11.52f;
constexpr int32 kVevavuzuCreditsSplashKind = 34;
bool s_vevavuzuCreditsNoMarkerTold = false;

}  // namespace

VevavuzuCreditsZVKBehavior::VevavuzuCreditsZVKBehavior(const Context& context) : NPCBehavior(context), m_state(this) {
    NPCEntity* npc = context.npc;
    if (npc) {
        m_body = BushPopupBehavior::EnsureBody(npc, context.anim, context.env);
        // His rise and sink are tweened, and between them he floats at the surface.
        if (m_body) m_body->m_acceleration = tbVector3();
        m_mover = new tbActorComponent(npc, context.anim, m_body);
        npc->AddComponent(m_mover, true);
    }
    for (f32& due : m_splashDue) due = -1.0f;
    m_state.SetState(kState_Wait);
}

VevavuzuCreditsZVKBehavior::~VevavuzuCreditsZVKBehavior() = default;

void VevavuzuCreditsZVKBehavior::Update(float dt) { m_state.Update(dt); }

void VevavuzuCreditsZVKBehavior::StartTween(uint32 curve, const tbVector3& to) {
    m_from = m_context.npc->GetPosition();
    m_to = to;
    m_tween.Start(curve, kVevavuzuCreditsMoveSeconds);
}

void VevavuzuCreditsZVKBehavior::OnEnterState() {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    if (!npc) return;
    switch (m_state.GetState()) {
        case kState_Rise: {
            if (anim) anim->PlaySequence("splash", -1, 1.0f, true);
            tbVector3 to = npc->GetPosition();
            auto* level = dynamic_cast<gkEnv*>(m_context.env);
            const tbSpawnManager* spawns = level ? level->GetSpawnManager() : nullptr;
            if (spawns && spawns->FindMarker("water_land")) {
                to = spawns->GetMarkerPosition("water_land");
            } else {
                tbLogOnce(s_vevavuzuCreditsNoMarkerTold,
                          "VevavuzuCreditsZVKBehavior: the level has no \"water_land\" marker; he rises where he is\n");
            }
            to.x = npc->GetPosition().x;
            StartTween(kTweenCurve_OutElastic, to);
            break;
        }
        case kState_Splash:
            if (anim) anim->PlaySequence("splash", -1, 1.0f, true);
            if (m_body) {
                tbVector3 v = m_body->GetVelocity();
                v.y = 0.0f;
                m_body->SetVelocity(v);
            }
            break;
        case kState_Blink:
            if (anim) anim->PlaySequence("blink", 1, 1.0f, true);
            break;
        case kState_Sink:
            if (anim) anim->PlaySequence("rise", -1, 1.0f, true);
            StartTween(kTweenCurve_InQuad, npc->GetPosition() - tbVector3(0.0f, kVevavuzuCreditsSink, 0.0f));
            LevelObjectUtil::ShakeCamera(m_context.env, 2.0f, 3.0f);
            break;
        default: break;
    }
}

void VevavuzuCreditsZVKBehavior::ThrowPickups() {
    tbEnv* env = m_context.env;
    if (!env) return;
    for (int32 i = 0; i < kPickupCount; ++i) {
        const f32 x = m_to.x - kVevavuzuCreditsTreasureLeft + f32(i) * f32(1 + tbRandom::Next() % 3u);
        const f32 y = m_to.y - kVevavuzuCreditsSurface;
        const f32 f1 = tbRandom::UnitF(), f2 = tbRandom::UnitF(), f3 = tbRandom::UnitF(), f4 = tbRandom::UnitF();
        auto* pickup = new ItemPickup(env, nullptr, tbVector3(x, y, 0.0f), kPickupKind);
        env->AddActor(pickup);
        // Thrown up out of the water: up to its height, where half the pickups hover a moment.
        pickup->LaunchToHeight(tbVector3(30.0f * f2 - 15.0f, 30.0f * f3 + 20.0f, 0.0f), y + 7.0f * f1 - 2.0f,
                               9.0f * f4 - 4.5f);
        ++m_pickupsThrown;
    }
}

void VevavuzuCreditsZVKBehavior::UpdateState() {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    tbEnv* env = m_context.env;
    if (!npc) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Wait:
            if (m_state.PassedTime(kWaitSeconds)) m_state.SetState(kState_Rise);
            break;
        case kState_Rise:
            m_tween.Update(dt);
            npc->SetPosition(m_from + (m_to - m_from) * m_tween.m_value);
            if (m_state.PassedTime(kVevavuzuCreditsSplashSeconds)) {
                LevelObjectUtil::ShakeCamera(env, 16.0f, 1.5f);
                for (int32 i = 0; i < kSplashCount && env; ++i) {
                    const f32 delay = 3.0f * std::fabs(f32(i - 3)) / 60.0f;
                    const tbVector3 at(m_to.x - kVevavuzuCreditsSplashLeft + kVevavuzuCreditsSplashStep * f32(i),
                                       m_to.y - kVevavuzuCreditsSurface, 0.0f);
                    auto* splash = new AnimEffect(env, at, kVevavuzuCreditsSplashKind, false);
                    splash->SetDelay(delay);
                    env->AddActor(splash);
                    m_splashDue[i] = t + delay;
                }
            }
            for (int32 i = 0; i < kSplashCount; ++i) {
                if (m_splashDue[i] < 0.0f || t < m_splashDue[i]) continue;
                m_splashDue[i] = -1.0f;
                ++m_splashesMade;
                DebrisEffect::SpawnSplashDrops(
                    env, tbVector3(m_to.x - kVevavuzuCreditsSplashLeft + kVevavuzuCreditsSplashStep * f32(i),
                                   m_to.y - kVevavuzuCreditsSurface + kVevavuzuCreditsBurstAbove, 0.0f));
            }
            if (m_state.PassedTime(kVevavuzuCreditsTreasureSeconds)) ThrowPickups();
            if (m_state.PassedTime(kVevavuzuCreditsSideSeconds) && anim) anim->PlaySequence("idleSide", -1, 1.0f, true);
            if (m_tween.IsDone()) m_state.SetState(kState_Blink);
            break;
        case kState_Splash:
            if (t > kVevavuzuCreditsSplashStateSeconds) m_state.SetState(kState_Blink);
            break;
        case kState_Blink:
            if (anim && anim->GetLoopsRemaining() == 0 && !anim->IsPlaying("idleSide"))
                anim->PlaySequence("idleSide", -1, 1.0f, true);
            if (t > kVevavuzuCreditsBlinkSeconds) m_state.SetState(kState_Sink);
            break;
        case kState_Sink:
            m_tween.Update(dt);
            npc->SetPosition(m_from + (m_to - m_from) * m_tween.m_value);
            break;
        default: break;
    }
}
