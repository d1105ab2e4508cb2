#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbComponent;

/// An object that owns components, kept in insertion order and updated in that order.
class tbComponentContainer {
public:
    tbComponentContainer() = default;
    virtual ~tbComponentContainer();
    tbComponentContainer(const tbComponentContainer&) = delete;
    tbComponentContainer& operator=(const tbComponentContainer&) = delete;

    virtual void AddComponent(tbComponent* c, bool owned);
    virtual void InsertComponent(tbComponent* c, tbComponent* before, bool owned);

    void RemoveComponent(tbComponent* c);
    tbComponent* FindComponent(int32 typeId) const;
    template <typename T>
    T* FindComponent() const {
        return static_cast<T*>(FindComponent(T::GetStaticTypeId()));
    }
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
