#include "enemies/PauseModeRule.h"

PauseModeRule::Verdict PauseModeRule::Decide(int32 mode, f32 time, f32 absDx, f32 absDy, bool facingTarget,
                                             bool groundFree) const {
    if (time >= giveUpTime && (mode != kMode_Ground || giveUpInGroundMode)) return kVerdict_GiveUp;
    if (time < settleTime) return kVerdict_Wait;
    switch (mode) {
        case kMode_Near: return absDy <= nearDy && absDx <= nearDx ? kVerdict_Resume : kVerdict_Wait;
        case kMode_Far: return facingTarget && absDx > farDx && absDy <= farDy ? kVerdict_Resume : kVerdict_Wait;
        case kMode_Ground: return groundFree ? kVerdict_Resume : kVerdict_Wait;
        default: return kVerdict_Wait;
    }
}
