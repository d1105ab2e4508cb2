#pragma once

#include "math/tbVector3.h"

/// The screen-wrap bookkeeping of a companion that hovers beside its owner: while one of the two
/// has been carried across the arena's wrap and the other not yet, the companion keeps steering
/// by where the owner (or it itself) would be on its own side, so that it does not fly the whole
/// arena across. The owner offset applies to the owner's position, the self offset to the
/// companion's; `follow` is the companion's smoothed hover point.
class FollowerWrap {
public:
    /// Before the frame: offsets that no longer shorten the way to the owner are dropped (and
    /// the hover point starts again from the companion).
    void Settle(const tbVector3& ownerAt, const tbVector3& selfAt, tbVector3* follow);
    /// After the frame: an owner at a place the wrap would move takes the wrap's way back as its
    /// offset (unless the companion's own offset is set), and the companion's is dropped.
    void FollowOwner(const tbVector3& ownerAt, const tbVector3& selfAt, tbVector3* follow);
    /// The wrap moved the companion itself by `offset` (its stored points have moved already).
    void OnSelfWrapped(const tbVector3& offset, const tbVector3& selfAt, tbVector3* follow);

    tbVector3 owner;
    tbVector3 self;
};
