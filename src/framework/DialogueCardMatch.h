#pragma once

#include "core/tbTypes.h"

/// A card match that a dialogue trigger starts: the dialogue manager owns it, runs it after the
/// lines end and, once it is done, starts the dialogue its result names.
class DialogueCardMatch {
public:
    virtual ~DialogueCardMatch() = default;

    virtual void Start() = 0;
    virtual void Update(f32 dt) = 0;
    virtual bool IsDone() const = 0;
    /// The dialogue to start next; null or empty for none.
    virtual const char* GetResultKey() const = 0;
};
