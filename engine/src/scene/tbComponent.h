#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbComponentContainer;

/// Base of every component. A class that wants its own type id puts
/// TB_COMPONENT_TYPE(ClassName) in its body; ids are handed out on first request.
class tbComponent {
public:
    tbComponent();
    virtual ~tbComponent();
    tbComponent(const tbComponent&) = delete;
    tbComponent& operator=(const tbComponent&) = delete;

    virtual void Update(float dt) = 0;
    virtual int32 GetTypeId() const { return 0; }
    virtual bool IsType(int32 id) const { return id != 0 && id == GetTypeId(); }

    tbComponentContainer* GetOwner() const { return m_owner; }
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
