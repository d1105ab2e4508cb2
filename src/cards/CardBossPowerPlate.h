#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class FloatingCrown;

/// The portrait plate that slides in while a boss uses its power (kinds 1 to 5, from the
/// right, the portraits mirrored) or while the player's cheat card takes effect (kinds 6 to
/// 8: the hero's portrait from the left, with the crown where the hero wears one). It holds,
/// is shown, and goes again when sent away; the match waits for its states.
class CardBossPowerPlate : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardBossPowerPlate)

public:
    enum State : int32 { kState_ComingIn = 0, kState_Shown = 1, kState_GoingOut = 2, kState_Gone = 3 };
    static constexpr int32 kMaxExtras = 2;
    /// The hold before the plate counts as in: boss 1, the other bosses, the cheat cards.
    static constexpr f32 kHoldFirstBoss = 1.2f;
    static constexpr f32 kHoldBoss = 0.5f;
    static constexpr f32 kHoldCheat = 0.7f;
    /// The slide: from this far out to this far in, over half a second.
    static constexpr f32 kSlideFrom = 26.0f;
    static constexpr f32 kSlideTo = 13.4f;
    static constexpr f32 kSlideTime = 0.5f;
    static constexpr f32 kDepth = -8.0f;

    explicit CardBossPowerPlate(int32 kind);
    ~CardBossPowerPlate() override;
    CardBossPowerPlate(const CardBossPowerPlate&) = delete;
    CardBossPowerPlate& operator=(const CardBossPowerPlate&) = delete;

    void Update(float dt) override;
    /// Asks the plate to leave (state 2).
    void SendAway() { m_state.SetState(kState_GoingOut); }

    static bool IsBossKind(int32 kind) { return kind >= 1 && kind <= 5; }
    static bool IsCheatKind(int32 kind) { return kind >= 6 && kind <= 8; }
    /// The portrait bundle of a boss kind; null for any other kind.
    static const char* BossPortrait(int32 kind);

    int32 GetKind() const { return m_kind; }
    f32 GetHold() const { return m_hold; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetCurrent() const { return m_current; }
    tbAnimComponent* GetPlate() const { return m_plate; }
    tbAnimComponent* GetPortrait() const { return m_portrait; }
    tbAnimComponent* GetExtra(int32 index) const { return m_extras[index]; }
    FloatingCrown* GetCrown() const { return m_crown; }

    /// The screen the plate's particles go to; the state machine sets it after construction.
    tbEnv* m_boardEnv = nullptr;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    tbAnimComponent* MakeSprite(const char* bundle, const char* sequence, const tbVector3& offset, bool mirrored);
    void Play(tbAnimComponent* anim, const char* sequence, int32 loops = -1);
    void PlaySound(int32 event);
    /// d for kinds 1 to 5 is +, for the cheat kinds -.
    f32 Side() const { return IsCheatKind(m_kind) ? -1.0f : 1.0f; }

    int32 m_kind;
    f32 m_hold;
    tbVector3 m_from;
    tbVector3 m_to;
    tbVector3 m_current;
    tbTween m_slide;
    tbTransformComponent m_transform;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbAnimComponent* m_plate = nullptr;
    tbAnimComponent* m_portrait = nullptr;
    tbAnimComponent* m_extras[kMaxExtras] = {};
    /// Boss 2's research effect, hidden until the strike.
    tbAnimComponent* m_research = nullptr;
    FloatingCrown* m_crown = nullptr;
};
