#pragma once

#include "core/tbList.h"
#include "core/tbSingleton.h"

class tbActor;

/// Lists the layer auto-scroll entities of the current world. Each entity carries a list node
/// whose payload is the entity itself; the manager never destroys them.
class tbLayerAutoScrollManager : public tbSingleton<tbLayerAutoScrollManager> {
public:
    tbLayerAutoScrollManager();
    ~tbLayerAutoScrollManager();

    /// Lists an entity by its own node, whose payload is the entity; the node must be in no other list.
    void Add(tbListNode& entityNode) { m_entities.PushBack(&entityNode); }
    /// The first listed entity; null when there is none.
    tbActor* GetFirst() const;
    /// The entity after `entity`; null at the end, for a null entity or one not listed here.
    tbActor* GetNext(const tbListNode* entityNode) const;

private:
    tbList m_entities;
};
