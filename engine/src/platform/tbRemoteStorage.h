#pragma once

#include "core/tbTypes.h"

/// The store's cloud file interface as the file reader uses it. The store layer installs its
/// implementation while the store client runs; with none installed, cloud reads fail and
/// cloud writes report success, as they do when the store is missing.
class tbRemoteStorage {
public:
    virtual ~tbRemoteStorage() = default;
    /// Whether the cloud holds the file.
    virtual bool FileExists(const char* name) = 0;
    /// Bytes read, at most `size`.
    virtual int32 FileRead(const char* name, void* data, int32 size) = 0;
    /// Replaces the cloud file with size bytes; false when it was not stored.
    virtual bool FileWrite(const char* name, const void* data, int32 size) = 0;
    /// Bytes of the cloud file; 0 when missing.
    virtual int32 GetFileSize(const char* name) = 0;

    /// The installed interface, null when the store is not running.
    static tbRemoteStorage* Get();
    /// Installs (null: removes) the interface; not owned.
    static void Set(tbRemoteStorage* storage);
};
