#pragma once

#include "scene/tbActorRef.h"

class tbActor;

/// Watches an actor a test made. A screen deletes the actors destroyed in a frame before the
/// frame ends, so a test asks the watch, never the actor, whether it is on its way out.
class tbActorWatch {
public:
    explicit tbActorWatch(tbActor* actor) : m_ref(actor) {}

    /// Destroy-pending, or deleted already.
    bool IsLeaving() const;
    bool IsDeleted() const { return !m_ref; }
    /// The actor, null once it is deleted.
    tbActor* Get() const { return m_ref.Get(); }

private:
    tbActorRef m_ref;
};
