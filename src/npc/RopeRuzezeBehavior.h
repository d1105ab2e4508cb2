#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

class tbAnimComponent;

/// The little knight on a long rope ("NPCs/miniGameRuzezeZova.anb"). Variant 0 hangs high above
/// the last card house's room and lets himself down when the king comes near; variant 1 waits
/// above the room after the king's win and drops in when the players come back to it; variants
/// 2 and 3 ride up with the king's rope balloon on its left or right; variant 4 starts down.
/// Once down he can be talked to; the card winner of his NPC hands him to the balloon.
class RopeRuzezeBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(RopeRuzezeBehavior)

public:
    enum State : int32 {
        kState_Hang = 0,
        kState_Descend = 1,
        kState_Rise = 2,
        kState_RiseHigh = 3,
        kState_Down = 4,
        kState_Idle = 5,
        kState_LiftLeft = 6,
        kState_LiftRight = 7,
        kState_DownStill = 8,
    };
    static constexpr int32 kRopePieces = 30;
    static constexpr const char* kBundle = "NPCs/miniGameRuzezeZova.anb";
    static constexpr f32 kHangLift = 1.6f;

    RopeRuzezeBehavior(const Context& context, int32 variant);
    ~RopeRuzezeBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// He can be talked to from afar once down.
    void Land();
    /// Joins the session's rope-balloon passengers and rises out of the room.
    void AddToBalloon();

    int32 GetVariant() const { return m_variant; }
    const tbVector3& GetHangPoint() const { return m_home; }
    tbAnimComponent* GetRope(int32 i) const { return (i >= 0 && i < kRopePieces) ? m_rope[i] : nullptr; }

    /// Builds the knight who rides the rope balloon as a passenger of its scene (variants 2 and
    /// 3): an NPC of the knight's look with this behaviour, added to the screen.
    static tbActor* CreateBalloonRider(tbEnv* env, const tbVector3& at, const char* bundle, int32 variant);

private:
    void LerpY();
    bool LeftmostBeyond(f32 fromRightEdge) const;
    bool LeftmostShortOf(f32 fromRightEdge) const;
    tbShape Bounds() const;

    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_tweenX;
    tbTween m_tweenY;
    int32 m_variant = 0;
    tbAnimComponent* m_rope[kRopePieces] = {};
};
