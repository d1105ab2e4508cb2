#include "cards/CardMeteor.h"

#include "anim/tbAnimComponent.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kMeteorStartOffset(30.0f, 30.0f, 0.0f);
const tbVector3 kMeteorSpriteOffset(0.0f, 0.0f, -0.3f);
constexpr int32 kMeteorExplosionType = 0;
constexpr f32 kMeteorShake = 8.0f;
constexpr f32 kMeteorShakeTime = 0.3f;
constexpr int32 kSound_MeteorImpact = 105;
constexpr int32 kSound_MeteorCrash = 200;

}  // namespace

CardMeteor::CardMeteor(tbEnv* screen, CardGameManager* manager, const tbVector3& target, f32 delay)
    : tbActor(screen, nullptr), m_manager(manager), m_target(target), m_start(target + kMeteorStartOffset),
      m_delay(delay), m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_sprite = MenuAnim::Make(&passWorld, "objects/meteor.anb", "meteor", kMeteorSpriteOffset);
    m_sprite->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_sprite->SetOffset(kMeteorSpriteOffset);
    m_sprite->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_sprite->SetVisible(false);
    AddComponent(m_sprite, true);
    SetPosition(m_start);
    m_state.SetState(kState_Waiting, true);
}

CardMeteor::~CardMeteor() = default;

void CardMeteor::Update(float dt) {
    if (IsDestroyPending()) return;
    if (!m_manager || !m_manager->IsBossPowerRunning()) {
        // The power was cut short: the carried card stays out of sight and the meteor goes.
        if (m_card) m_card->GetStateComponent().SetState(CardGameCard::kState_Gone);
        m_card = nullptr;
        Destroy();
        return;
    }
    tbActor::Update(dt);
}

void CardMeteor::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Falling:
            m_sprite->SetVisible(true);
            SetPosition(m_start);
            m_tween.Start(kTweenCurve_Linear, kFallTime);
            break;
        case kState_Impact: {
            tbEnv* screen = GetEnv();
            const tbVector3 at = GetPosition();
            ExplosionPatternDef burst(screen, at, kMeteorExplosionType);
            burst.hasAttack = false;
            burst.hitsEnemies = false;
            Explosion::SpawnCluster(burst);
            m_manager->ShakeBoard(kMeteorShake, kMeteorShakeTime);
            DebrisEffect::SpawnMeteorChunks(screen, at);
            MenuSound::Play(m_sound, kSound_MeteorImpact, MenuSound::kScene_Game);
            MenuSound::Play(m_sound, kSound_MeteorCrash, MenuSound::kScene_Game);
            Destroy();
            if (m_card) m_card->StartHit();
            m_card = nullptr;
            break;
        }
        default: break;
    }
}

void CardMeteor::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Waiting:
            m_sprite->SetVisible(false);
            if (m_state.GetTimeInState() > m_delay) m_state.SetState(kState_Falling);
            break;
        case kState_Falling:
            if (m_tween.IsDone()) {
                m_state.SetState(kState_Impact);
                break;
            }
            m_tween.Update(GetDeltaTime());
            SetPosition(m_start + (m_target - m_start) * m_tween.m_value);
            break;
        default: break;
    }
}
