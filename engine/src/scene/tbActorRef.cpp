#include "scene/tbActorRef.h"

#include "scene/tbActor.h"

void tbActorRef::Set(tbActor* target) {
    m_node.Unlink();
    if (target) target->GetReferences().PushBack(&m_node);
    m_target = target;
}
