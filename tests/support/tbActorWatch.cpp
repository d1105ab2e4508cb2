#include "tbActorWatch.h"

#include "scene/tbActor.h"

bool tbActorWatch::IsLeaving() const { return !m_ref || m_ref.Get()->IsDestroyPending(); }
