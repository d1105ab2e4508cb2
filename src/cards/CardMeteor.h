#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class CardGameCard;
class CardGameManager;

/// One meteor of the first boss's shower: it waits its delay, falls from the upper right onto
/// a board cell and bursts there, knocking the card it carries off. When the power sequence
/// ends before it lands, it vanishes and its card is hidden.
class CardMeteor : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Waiting = 0, kState_Falling = 1, kState_Impact = 2 };
    static constexpr f32 kFallTime = 0.6f;

    CardMeteor(tbEnv* screen, CardGameManager* manager, const tbVector3& target, f32 delay);
    ~CardMeteor() override;

    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetSprite() const { return m_sprite; }
    const tbVector3& GetTarget() const { return m_target; }

    /// The card the meteor knocks off, or null.
    CardGameCard* m_card = nullptr;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    CardGameManager* m_manager;
    tbVector3 m_target;
    tbVector3 m_start;
    f32 m_delay;
    tbTween m_tween;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbAnimComponent* m_sprite = nullptr;
};
