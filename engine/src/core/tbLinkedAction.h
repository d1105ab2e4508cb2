#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// Base of game objects that are kept in lists and told to act.
class tbLinkedAction {
public:
    tbLinkedAction() : m_node(this) {}
    /// Unlinks the object from whatever list holds it.
    virtual ~tbLinkedAction();
    tbLinkedAction(const tbLinkedAction&) = delete;
    tbLinkedAction& operator=(const tbLinkedAction&) = delete;

    /// Performs the action; called by whoever walks the list.
    virtual void Invoke() = 0;

    tbListNode m_node;
    /// Free for the derived class's use; cleared at construction.
    uint32 m_words[7] = {};
};
