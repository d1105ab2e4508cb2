#pragma once

#include "core/tbList.h"

class tbActor;

/// A weak reference to an actor: it reads null once the actor has been deleted.
class tbActorRef {
public:
    tbActorRef() : m_node(this) {}
    /// Refers to target (null for none) until the actor is deleted.
    explicit tbActorRef(tbActor* target) : m_node(this) { Set(target); }
    tbActorRef(const tbActorRef& other) : m_node(this) { Set(other.m_target); }
    tbActorRef& operator=(const tbActorRef& other) {
        Assign(other);
        return *this;
    }
    ~tbActorRef() { m_node.Unlink(); }

    /// Points at target (null clears), registering with it so its deletion clears this reference.
    void Set(tbActor* target);
    void Assign(const tbActorRef& other) { Set(other.m_target); }
    /// The target, or null once it has been deleted.
    tbActor* Get() const { return m_target; }
    tbActor* operator->() const { return m_target; }
    explicit operator bool() const { return m_target != nullptr; }

    /// Called by the dying target.
    void OnTargetDeleted() {
        m_node.Unlink();
        m_target = nullptr;
    }

private:
    tbListNode m_node;
    tbActor* m_target = nullptr;
};
