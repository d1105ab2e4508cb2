#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

class tbAnimComponent;

/// The travelling card champion of the airship hub ("cardRival"). She summons her card table out
/// of thin air for the match her talk's card trigger starts (a first match, and a rematch once
/// the four houses are cleared); after the rematch she teleports away in a show that switches to
/// the hub's closing match, and when the king comes back from it won she has a last word and
/// leaves for good.
class CardRivalBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(CardRivalBehavior)

public:
    enum State : int32 {
        kState_Idle = 0,
        kState_BackFromMatch = 1,
        kState_Summon = 2,
        kState_TeleportOut = 3,
        kState_Hover = 4,
        kState_FlyAway = 5,
        kState_StartMatch = 6,
        kState_TableSummon = 7,
        kState_WalkKing = 8,
        kState_MatchTalk = 9,
    };
    static constexpr int32 kMatchState = 114;
    static constexpr int32 kAchievement = 91;
    static constexpr const char* kTableBundle = "objects/cardiaTable.anb";

    explicit CardRivalBehavior(const Context& context);
    ~CardRivalBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    bool IsRematch() const { return m_rematch; }
    bool WantsAttention() const { return m_attention; }
    tbAnimComponent* GetTableAnim() const { return m_tableAnim; }
    const tbVector3& GetFlightHome() const { return m_home; }

    /// The named card battle has been won in the slot (false without card data).
    static bool IsBattleWon(const char* name);

private:
    void Hover();
    void FlyAway();
    void Lerp();

    tbAnimComponent* m_tableAnim = nullptr;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbVector3 m_from;
    tbVector3 m_to;
    bool m_attention = false;
    bool m_rematch = false;
};
