#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbEnv;
class CardGameCard;
class CardGameManager;

/// The second boss's transmutation on the board: a research spark flies in to the source card,
/// the source glows, an essence carries its design to the victim, the victim glows, and the
/// power then turns the victim into a copy. It checks both cards every frame: when either has
/// left the board and the hands, the power ends without a copy.
class CardTransmuteEffect : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_FlyIn = 0,
        kState_SourceGlow = 1,
        kState_Essence = 2,
        kState_VictimGlow = 3,
        kState_Done = 4,
    };
    static constexpr f32 kFlightTime = 1.5f;
    static constexpr f32 kSourceGlowTime = 0.8f;
    static constexpr f32 kVictimGlowTime = 1.2f;
    /// The value the essence is made with: its card flight.
    static constexpr int32 kEssenceValue = 388;

    CardTransmuteEffect(tbEnv* screen, CardGameManager* manager, CardGameCard* source, CardGameCard* victim);
    ~CardTransmuteEffect() override;

    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    tbActor* GetEssence() const { return m_essence.Get(); }
    CardGameCard* GetSource() const { return m_source; }
    CardGameCard* GetVictim() const { return m_victim; }
    /// Marks the effect and the essence it sent for removal.
    void Remove();

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    bool CardsPresent() const;
    void PlaySound(int32 event);

    CardGameManager* m_manager;
    CardGameCard* m_source;
    CardGameCard* m_victim;
    tbVector3 m_start;
    tbVector3 m_end;
    tbTween m_tween;
    f32 m_trailTimer = 0.0f;
    tbActorRef m_essence;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
};
