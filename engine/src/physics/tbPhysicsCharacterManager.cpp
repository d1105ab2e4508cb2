#include "physics/tbPhysicsCharacterManager.h"

#include "core/tbAssert.h"
#include "physics/tbPhysicsCharacterBox2D.h"

tbPhysicsCharacterManager::~tbPhysicsCharacterManager() {
    for (tbList& list : m_lists) list.Clear();
}

void tbPhysicsCharacterManager::Add(tbPhysicsCharacterBox2D* character, uint32 priority) {
    TB_ASSERT(character && priority < kMaxPriority);
    if (!character || priority >= kMaxPriority) return;
    m_lists[priority].PushBack(&character->GetManagerNode());
}

void tbPhysicsCharacterManager::Remove(tbPhysicsCharacterBox2D* character) {
    if (!character || !character->m_managerNode.IsLinked()) {
        TB_ASSERT_TEXT("character && character->m_managerNode.m_list");
        return;
    }
    character->m_managerNode.Unlink();
}

int32 tbPhysicsCharacterManager::GetCount() const {
    int32 count = 0;
    for (const tbList& list : m_lists) count += list.GetSize();
    return count;
}

void tbPhysicsCharacterManager::Update() {
    tbPhysicsCharacterBox2D::ResetPushQueue();
    for (tbList& list : m_lists)
        list.ForEach<tbPhysicsCharacterBox2D>([](tbPhysicsCharacterBox2D* c) { c->BeginStep(); });
    for (tbList& list : m_lists)
        list.ForEach<tbPhysicsCharacterBox2D>([](tbPhysicsCharacterBox2D* c) { c->MoveStep(); });
}
