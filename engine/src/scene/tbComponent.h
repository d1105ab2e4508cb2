#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbComponentContainer;

/// Base of every component. A class that wants its own type id puts
/// TB_COMPONENT_TYPE(ClassName) in its body; ids are handed out on first request.
class tbComponent {
public:
    tbComponent();
    /// Leaves the owner's list, so a component may be deleted while its owner lives.
    virtual ~tbComponent();
    tbComponent(const tbComponent&) = delete;
    tbComponent& operator=(const tbComponent&) = delete;

    /// One step of the owner's update, in the owner's list order.
    virtual void Update(float dt) = 0;
    /// The class's id from TB_COMPONENT_TYPE; 0 for a class without one.
    virtual int32 GetTypeId() const { return 0; }
    /// Whether the component is of the class `id` names (a class with a base of its own also answers for the base).
    virtual bool IsType(int32 id) const { return id != 0 && id == GetTypeId(); }

    /// The container the component was added to, or null.
    tbComponentContainer* GetOwner() const { return m_owner; }
    /// Whether the owner deletes it with itself.
    bool IsOwned() const { return m_owned != 0; }
    tbListNode& GetNode() { return m_node; }

    /// The next id of the engine-wide counter (starts at 1).
    static int32 AllocateTypeId();

private:
    friend class tbComponentContainer;
    tbListNode m_node;
    tbComponentContainer* m_owner = nullptr;
    int32 m_owned = 0;
};

#define TB_COMPONENT_TYPE(ClassName)                                 \
public:                                                              \
    static int32 GetStaticTypeId() {                                 \
        static const int32 s_typeId = tbComponent::AllocateTypeId(); \
        return s_typeId;                                             \
    }                                                                \
    int32 GetTypeId() const override { return GetStaticTypeId(); }   \
                                                                     \
private:
