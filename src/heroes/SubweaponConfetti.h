#pragma once

#include "objects/ConfettiPiece.h"

/// One piece of the king's confetti sub-weapon: shot out from a horn, then fluttering down from
/// its target (relative to the camera) and striking what it touches. The pieces of one volley
/// share one attack id, so together they strike a target once per damage timeout. Gathered, it
/// flies to a point and flutters down close by. Entity type 356.
class SubweaponConfetti : public ConfettiPiece {
public:
    static constexpr int32 kTypeKey = 356;
    static constexpr const char* kBundle = "playerZova/confetti.anb";
    static constexpr f32 kStrikeTimeout = 44.0f / 60.0f;

    /// `flight`'s removal after launch ends it after the drift; `swingRight` sends its first
    /// swing to +x; `attackId` -1 gives it an id of its own.
    SubweaponConfetti(tbEnv* env, const Flight& flight, bool swingRight, int32 playerIndex, int32 attackId);

    /// Flies to its target, then flutters near it, first swinging right when asked.
    void Gather(bool swingRight);

    int32 GetPlayerIndex() const { return m_playerIndex; }
    int32 GetSharedAttackId() const { return m_attackId; }
    /// The piece's attack (its strike is armed with it).
    static const AttackDef kAttack;

protected:
    bool AttacksIn(int32 state) const override;
    void OnStrikeArmed(CombatCore& core) override;

private:
    int32 m_playerIndex;
    int32 m_attackId;
};
