#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// What a fishing line shows and strikes with, made by the areas that draw and fight: the rod,
/// the line's twenty pieces, the bite's exclamation and the hook's attack. The line drives them;
/// without them it fishes unseen and harmless.
class FishingLineParts {
public:
    static constexpr int32 kSegmentCount = 20;
    /// The pieces hang this far apart below the rod tip.
    static constexpr f32 kSegmentSpacing = 1.6f;

    virtual ~FishingLineParts() = default;

    /// The half size of the hook's body; 0 when the rod's art does not say.
    virtual f32 GetHookHalfSize() const = 0;
    virtual void ShowRod() = 0;
    /// The rod and the pieces take the hero's colour.
    virtual void CopyColour() = 0;
    /// The pieces hang straight down from the tip, one spacing apart.
    virtual void PlaceSegments(const tbVector3& tip) = 0;
    /// Pieces at or above `top` appear with their end running into the one above; those below
    /// it go.
    virtual void UpdateSegments(f32 top) = 0;
    /// Reeling in: every piece runs backwards, and those at or below `bottom` go.
    virtual void ReelSegments() = 0;
    virtual void HideSegmentsBelow(f32 bottom) = 0;
    virtual void ShowExclamation(bool shown) = 0;
    /// The exclamation's height above the hero.
    virtual void SetExclamationHeight(f32 height) = 0;

    // The hook's attack.
    virtual void SetAttackOn(bool on) = 0;
    virtual void SetAttackMask(uint32 mask) = 0;
    virtual void AddHitFlags(uint32 flags) = 0;
};
