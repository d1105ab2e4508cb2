#pragma once

#include "core/tbTypes.h"

class tbFileSettings;

/// The file operations of the save thread: settings files in the save folder or the store's
/// cloud, through the engine's file reader. Tests put a blocking or failing one in its place.
class SaveStorage {
public:
    virtual ~SaveStorage() = default;
    /// A tbFileSettings read result (0 read, 1 missing, 4 empty, 5 read error).
    virtual int32 Read(tbFileSettings& settings, const char* name, int32 mode);
    /// A tbFileSettings write result (0 written, 1 not opened, 2 write failed).
    virtual int32 Write(tbFileSettings& settings, const char* name, int32 mode);
    /// Renames a save-folder file out of the way under the first free name of newName,
    /// newName1, newName2, ...; never replaces a file. True when the file is kept so or is no
    /// longer there; false when it is still in the way.
    virtual bool MoveAside(const char* name, const char* newName);

    /// The storage the save thread uses: the engine's unless one was installed.
    static SaveStorage& Get();
    /// Null restores the engine's. The caller keeps ownership.
    static void Install(SaveStorage* storage);
};
