#pragma once

#include "core/tbTypes.h"

/// What a TouchInputComponent reports to its owner.
class TouchInputListener {
public:
    virtual ~TouchInputListener() = default;
    /// A touch lies in the area (on the press frame, or every frame held for a repeating one).
    virtual void OnTouchArea(int32 id) = 0;
    /// The touch that made the area active has gone.
    virtual void OnTouchEnd(int32 id) = 0;
};
