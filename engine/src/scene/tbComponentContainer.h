#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbComponent;

/// An object that owns components, kept in insertion order and updated in that order.
class tbComponentContainer {
public:
    tbComponentContainer() = default;
    /// Deletes the owned components; the others are only unlinked.
    virtual ~tbComponentContainer();
    tbComponentContainer(const tbComponentContainer&) = delete;
    tbComponentContainer& operator=(const tbComponentContainer&) = delete;

    /// Appends a component, updated after those already there; an `owned` one is deleted with the container.
    virtual void AddComponent(tbComponent* c, bool owned);
    /// The same, placed before `before` (last when it is null).
    virtual void InsertComponent(tbComponent* c, tbComponent* before, bool owned);

    /// Takes a component out without deleting it.
    void RemoveComponent(tbComponent* c);
    /// The first component of the type or of one derived from it, or null.
    tbComponent* FindComponent(int32 typeId) const;
    template <typename T>
    T* FindComponent() const {
        return static_cast<T*>(FindComponent(T::GetStaticTypeId()));
    }
    /// The first `count` components of the type into `out`; returns how many.
    uint32 FindComponents(uint32 count, tbComponent** out, int32 typeId) const;
    /// Deletes the first component of the type, owned or not.
    void DestroyComponentOfType(int32 typeId);
    /// Updates every component in list order; components may remove or delete themselves
    /// or others during the pass.
    void UpdateComponents(float dt);

    const tbList& GetComponentList() const { return m_components; }

protected:
    tbList m_components;
};
