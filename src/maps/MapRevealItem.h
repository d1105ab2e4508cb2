#pragma once

#include "core/tbTypes.h"

struct tbVector3;

/// Something a map screen reveals in turn: it starts the reveal, waits for it to end and may
/// pan the camera to it first.
class MapRevealItem {
public:
    enum Kind : int32 { kKind_Node = 1, kKind_Entity = 2, kKind_Path = 3, kKind_Cloud = 4 };

    virtual ~MapRevealItem() = default;
    virtual void StartReveal() = 0;
    virtual bool IsRevealing() const = 0;
    /// The world point a camera pan aims at.
    virtual void GetRevealPosition(tbVector3& out) const;
    virtual int32 GetRevealKind() const = 0;
};
