#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

class FollowerHangBehavior;
class RopeRuzezeBehavior;

/// The figures who wait in a card house's rooms after the king won his match there ("cardZovaWin",
/// and the main behaviour of "cardZavodoWin"), told apart by spawn name: the airship crew
/// ("rooster", "bard"), the knight ("fnk"), the wolves ("wolf"), Zavodo ("zavodo") and anyone
/// else. The knight talks and walks off, and the crew walks in behind him with its rope intro;
/// the followers walk to "win_offscreen" when the players leave and come back with them; once
/// the king's rope balloon is ready each walks to it and hangs on, and Zavodo's rope knight joins
/// the balloon's passengers. Without a won match nobody shows.
class CardWinnerBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(CardWinnerBehavior)

public:
    enum State : int32 {
        kState_Wait = 0,
        kState_Talk = 1,
        kState_WalkOff = 2,
        kState_WalkIn = 3,
        kState_Hidden = 4,
        kState_Return = 5,
        kState_Leave = 6,
        kState_Away = 7,
        kState_Hold = 8,
    };
    enum Kind : int32 { kKind_Other = 0, kKind_Crew = 1, kKind_Knight = 2, kKind_Wolf = 3, kKind_Zavodo = 4 };
    /// uDialogueFlags: the crew's rope intro was seen.
    static constexpr uint32 kDialogue_CrewRopeIntro = 0x8000000u;
    static constexpr const char* kCrewIntroLine = "NPC_BardIRopentro_01";
    /// The second value of a crew NPC whose walk-in carried the intro.
    static constexpr f32 kCrewIntroValue = 3.0f;
    static constexpr f32 kBalloonWait = 2.5f;
    static constexpr f32 kCrewCallTime = 0.2f;

    explicit CardWinnerBehavior(const Context& context);
    ~CardWinnerBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    bool FollowsZova() const { return m_followZova; }
    bool HasCrewIntro() const { return m_crewIntro; }
    bool IsCardPromptPending() const { return m_cardPromptPending; }
    f32 GetRopeTimer() const { return m_ropeTimer; }
    const tbVector3& GetExit() const { return m_exit; }
    const tbVector3& GetSpawnPos() const { return m_spawnPos; }
    FollowerHangBehavior* GetWalker() const { return m_walker; }
    RopeRuzezeBehavior* GetRopeKnight() const;

private:
    void UpdateWait(f32 dt, f32 x, bool players, const tbVector3& leftmost);
    void UpdateWalkOff(f32 x);
    void UpdateWalkIn();
    bool WalkerReady() const;
    void WalkToward(f32 x);
    void WaitByIndex(f32 x);
    void DepthByPosition();
    void UpdateLayerDepth();
    void StandAt(const tbVector3& at);
    void CallCrew();
    f32 HalfHeight() const;
    bool OnGround() const;
    void SetBodySpeedX(f32 x);

    tbVector3 m_exit;
    tbVector3 m_spawnPos;
    FollowerHangBehavior* m_walker = nullptr;
    bool m_followZova = true;
    int32 m_kind = kKind_Other;
    bool m_hurry = false;
    bool m_crewIntro = false;
    bool m_faceRightPending = false;
    bool m_crewIntroPending = false;
    bool m_cardPromptPending = true;
    int32 m_wolfIndex = 0;
    f32 m_ropeTimer = 0.0f;
    const char* m_walkAnim = "walk";
    f32 m_hurryRate = 1.5f;
    f32 m_walkRate = 1.0f;
    f32 m_layerDepth = 0.0f;
    f32 m_velocityY = 0.0f;
};
