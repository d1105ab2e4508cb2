#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class OxygenBubbleComponent;
class tbAnimComponent;
class tbSoundComponent;

/// The shady merchant who springs out of a treasure chest, spins through the air in quarter
/// turns and lands in front of it, ready to trade; the ending scenes make him take a bow. Code
/// creates him (a talking chest, the endings), never level data. Under water he bubbles.
class ChestMerchant : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "NPCs/shadyMerchant.anb";
    enum State : int32 { kState_Jump = 0, kState_Idle = 1, kState_Bow = 2 };
    static constexpr f32 kJumpSpeed = 26.0f;
    static constexpr f32 kHighJumpSpeed = 28.0f;
    static constexpr f32 kGravity = 64.0f;
    static constexpr f32 kHighGravity = 80.0f;
    static constexpr f32 kMaxFallSpeed = -32.0f;
    /// The high jump lands this much higher.
    static constexpr f32 kHighJumpRaise = 1.6f;
    /// He stands this far below the landing point once down.
    static constexpr f32 kLandingDrop = 1.6f;
    /// A quarter turn every four frames while in the air.
    static constexpr f32 kSpinInterval = 4.0f / 60.0f;
    static constexpr f32 kQuarterTurn = 1.5707964f;

    /// `skipIntro` starts him standing; `highJump` is the ending scenes' leap.
    ChestMerchant(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool skipIntro, bool highJump);
    ~ChestMerchant() override;

    void Bow();
    /// The chest's merchant leaves once a purchase ended the trade.
    void SendAway();

    int32 GetState() const { return m_state.GetState(); }
    f32 GetVerticalSpeed() const { return m_verticalSpeed; }
    const tbVector3& GetLandingPoint() const { return m_landing; }
    bool IsHighJump() const { return m_highJump != 0; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    OxygenBubbleComponent* GetBubbles() const { return m_bubbles; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    void UpdateJump();

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    f32 m_verticalSpeed = 0.0f;
    tbVector3 m_landing;
    f32 m_spinTimer = kSpinInterval;
    uint8 m_highJump = 0;
    tbSoundComponent* m_sound = nullptr;
    OxygenBubbleComponent* m_bubbles = nullptr;
};
