#pragma once

#include "objects/ConfettiPiece.h"

/// A confetti piece thrown by the king's fairy companion. Its flutter target is relative to the
/// camera; thrown at a target it flies there first and flutters close by. Entity type 356.
class FairyConfetti : public ConfettiPiece {
public:
    static constexpr int32 kTypeKey = 356;
    static constexpr const char* kBundle = "NPCs/zovaFairyA.anb";

    FairyConfetti(tbEnv* env, const tbVector3& position, const tbVector3& target, bool side, f32 delay,
                  bool removeAfterLaunch);

    /// Flies to the target, then flutters near it, first swinging right when asked.
    void SendToTarget(bool swingRight);

protected:
    bool AttacksIn(int32 state) const override;
};
