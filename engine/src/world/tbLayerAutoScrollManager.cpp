#include "world/tbLayerAutoScrollManager.h"

tbLayerAutoScrollManager::tbLayerAutoScrollManager() { Register(this); }

tbLayerAutoScrollManager::~tbLayerAutoScrollManager() {
    m_entities.Clear();
    if (!s_singleton) tbAssert("s_singleton", __FILE__, __LINE__, "");
    s_singleton = nullptr;
}

tbActor* tbLayerAutoScrollManager::GetFirst() const { return static_cast<tbActor*>(m_entities.Front()); }

tbActor* tbLayerAutoScrollManager::GetNext(const tbListNode* entityNode) const {
    if (!entityNode || entityNode->GetList() != &m_entities || !entityNode->GetNext()) return nullptr;
    return static_cast<tbActor*>(entityNode->GetNext()->GetPayload());
}
