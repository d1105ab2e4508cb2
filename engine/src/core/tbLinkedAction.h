#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// Base of game objects that are kept in lists and told to act.
class tbLinkedAction {
public:
    tbLinkedAction() : m_node(this) {}
    virtual ~tbLinkedAction();
    tbLinkedAction(const tbLinkedAction&) = delete;
    tbLinkedAction& operator=(const tbLinkedAction&) = delete;

    virtual void Invoke() = 0;

    tbListNode m_node;
    /// Free for the derived class's use; cleared at construction.
    uint32 m_words[7] = {};
};
