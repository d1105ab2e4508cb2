#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

/// Base of every GPU object the device must be able to rebuild after the context is
/// re-created. Each keeps a CPU copy of its data, so Release drops only the GL objects and
/// Restore re-creates them from that copy.
class tbRenderResource {
public:
    tbRenderResource();
    /// Leaves the device's registry (through its node); GL objects are the derived class's to free.
    virtual ~tbRenderResource();
    tbRenderResource(const tbRenderResource&) = delete;
    tbRenderResource& operator=(const tbRenderResource&) = delete;

    /// Frees the GL objects and the CPU copy.
    virtual void Destroy() {}
    /// Deletes the GL objects only, keeping the CPU copy.
    virtual void Release() {}
    /// Re-creates the GL objects from the CPU copy.
    virtual void Restore() {}

    /// Whether the device's registry holds the resource (it will be released and restored).
    bool IsRegistered() const { return m_listNode.IsLinked(); }

private:
    friend class tbRenderDevice;
    tbListNode m_listNode;
    tbRenderResource* m_freeNext = nullptr;
    int32 m_freeKind = 0;
};
