#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"
#include "scene/tbActorRef.h"

/// The two airship crew members who tag along behind the king inside a card house
/// ("cardHouseFollower"): the rooster (spawn name "rooster") and his partner. They keep between
/// the room's rails, follow the king closer and faster with each table he wins there, celebrate
/// each win, chat at two tables, and leave once the house is done or the crew met the king
/// outside.
class CardHouseFollowerBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(CardHouseFollowerBehavior)

public:
    enum State : int32 {
        kState_Start = 0,
        kState_Idle = 1,
        kState_Follow = 2,
        kState_ToPartner = 3,
        kState_Celebrate = 4,
        kState_Hidden = 5,
        kState_RunIn = 6,
    };
    static constexpr int32 kPalette_Rooster = 659;
    static constexpr int32 kPalette_Partner = 660;
    static constexpr uint32 kDialogue_CrewMetOutside = 0x8000000u;

    explicit CardHouseFollowerBehavior(const Context& context);
    ~CardHouseFollowerBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// After a card match: the NPC and its state machine take the new count at once.
    void RefreshNow();

    int32 GetTablesWon() const { return m_tablesWon; }
    bool IsPartner() const { return m_isPartner != 0; }
    f32 GetWalkSpeed() const { return m_walkSpeed; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetOffset() const { return m_offset; }
    bool IsChatting() const { return m_chatting; }

    /// The met requirements of the current card house.
    static int32 CountTablesWon();
    /// Speed and walk rate by tables won; idle time range by tables won.
    static f32 SpeedFor(int32 tables, bool partner);
    static f32 WalkRateFor(int32 tables);

private:
    CardHouseFollowerBehavior* Partner();
    tbActor* King() const;
    void DrawOffset();
    tbVector3 FollowTarget() const;
    void StartChat(CardHouseFollowerBehavior* other);
    void EndChat(CardHouseFollowerBehavior* other);
    void UpdateIdle(f32 dt, f32 x, const tbActor* king, CardHouseFollowerBehavior* other);
    /// The chatting follower turns with his partner and ends the chat once either looks away.
    void UpdateChat(f32 x, const tbActor* king, CardHouseFollowerBehavior* other);
    /// An idle follower stays while his idle time lasts or a player stands near, never with the king far off.
    bool StaysIdle(f32 x, const tbActor* king) const;
    void UpdateFollow(f32 t, f32 x);
    void UpdateToPartner(f32 t, f32 x, CardHouseFollowerBehavior* other);
    void Walk(f32 speed, f32 rate);
    void Stop() { m_walkSpeed = 0.0f; }
    void TurnToKing();
    void PlayIdlePose();

    f32 m_walkSpeed = 0.0f;
    f32 m_idleTime = 0.0f;
    int32 m_tablesWon = 0;
    int32 m_prevTablesWon = 0;
    int32 m_isPartner = 1;
    bool m_bottom = false;
    tbVector3 m_railLeft;
    tbVector3 m_railRight;
    tbVector3 m_railOffscreen;
    tbVector3 m_offset;
    tbVector3 m_target;
    /// The other follower's NPC, found once; watched, so a removed partner is no partner.
    tbActorRef m_partner;
    bool m_partnerLooked = false;
    bool m_chatPending = false;
    bool m_chatting = false;
    bool m_faceZova = false;
};
