#include "framework/gkPostTransformObject.h"

#include "framework/gkEnv.h"

gkPostTransformObject::gkPostTransformObject(tbActor* owner) : m_node(this), m_owner(owner) {}

gkPostTransformObject::~gkPostTransformObject() {
    if (m_env) m_env->RemovePostTransformObject(this);
    m_node.Unlink();
}
