#pragma once

#include "anim/tbTween.h"
#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbComponent.h"

/// The pass master of the PassBy arena ("passbyGuard"). Back from the arena he announces how the
/// run went: a fight's draw, win or loss is counted in the slot and a win pays 200 gold; after
/// a fight, when both recorded runs are there, he offers the arena once more. Chosen in his
/// dialogue (the talk's triggers set the gate mode), the trap door under the hero opens, the
/// hero walks on and falls, and the arena level starts in the mode chosen.
class ArenaGuardBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(ArenaGuardBehavior)

public:
    /// The gate modes the talk sets: the arena, a battle, a viewing.
    enum GateMode : int32 { kGate_None = 0, kGate_Arena = 1, kGate_Battle = 2, kGate_View = 3 };
    /// The session's arena modes.
    enum ArenaMode : int32 { kArena_None = 0, kArena_Run = 1, kArena_View = 2, kArena_Fight = 3 };
    enum ArenaResult : int32 { kResult_Draw = 0, kResult_Won = 1, kResult_Lost = 2 };
    static constexpr f32 kFallTime = 1.5f;
    static constexpr f32 kTrapDrop = 6.4f;
    static constexpr f32 kShakeMagnitude = 3.0f;
    static constexpr f32 kGreetX = -5.0f, kGreetY = 1.40075f;
    static constexpr int32 kWinGold = 200;
    static constexpr int32 kSound_Paid = 287;
    static constexpr int32 kArenaState = 123;
    static constexpr int32 kFadeOut = kTransition_BoxOpen, kFadeIn = kTransition_BoxClose;
    static constexpr const char* kOfferKey = "SPArena_Passmaster_10";

    explicit ArenaGuardBehavior(const Context& context);
    ~ArenaGuardBehavior() override;

    void Update(float dt) override;

    /// The arena mode a gate mode leads to; kArena_None for a mode that leads nowhere.
    static int32 ArenaModeFor(int32 gateMode);

    void SetGateMode(int32 mode) { m_gateMode = mode; }
    int32 GetGateMode() const { return m_gateMode; }
    f32 GetFallTime() const { return m_fallTime; }
    bool IsWaitingForResult() const { return m_waitResult != 0; }
    bool WasOfferShown() const { return m_offerShown != 0; }
    bool IsWinPending() const { return m_wonPending != 0; }

private:
    void ShowResult();
    void UpdateResultTalk();
    void OpenTrapDoor(f32 dt);

    tbTween m_tween;
    int32 m_trapDoorLayer = -1;
    int32 m_collisionLayer = -1;
    f32 m_fallTime = 0.0f;
    int32 m_gateMode = kGate_None;
    uint8 m_waitResult = 0;
    uint8 m_resultShown = 0;
    uint8 m_offerShown = 0;
    uint8 m_wasFight = 0;
    uint8 m_wonPending = 0;
    uint8 m_arenaStarted = 0;
};
