#include "framework/SaveStorage.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "core/tbAssert.h"
#include "core/tbMutex.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"

namespace {
SaveStorage s_engineStorage;
std::atomic<SaveStorage*> s_installed{nullptr};

// Far more than a player collects; past it the file stays where it is rather than replace one.
constexpr uint32 kMaxKeptFiles = 100000;

bool PathTaken(const char* path) {
    struct stat info;
    return ::lstat(path, &info) == 0 || errno != ENOENT;
}
}  // namespace

int32 SaveStorage::Read(tbFileSettings& settings, const char* name, int32 mode) { return settings.Read(name, mode); }

int32 SaveStorage::Write(tbFileSettings& settings, const char* name, int32 mode) {
    return settings.Write(name, mode, false);
}

bool SaveStorage::MoveAside(const char* name, const char* newName) {
    if (tbFileReader::AreSaveWritesOff()) return true;
    const char* folder = tbFileReader::GetSaveFolder();
    char from[4096];
    char kept[1024];
    char to[4096];
    std::snprintf(from, sizeof(from), "%s%s", folder, name);
    tbScopedLock lock(tbFileReader::GetFileMutex());
    if (!PathTaken(from)) return true;
    // Every unusable file is kept: one kept earlier is never replaced by a later one.
    std::snprintf(kept, sizeof(kept), "%s", newName);
    std::snprintf(to, sizeof(to), "%s%s", folder, kept);
    for (uint32 number = 1; PathTaken(to); ++number) {
        if (number >= kMaxKeptFiles) {
            tbLog("SaveStorage: no free name to keep \"%s\" under\n", from);
            return false;
        }
        std::snprintf(kept, sizeof(kept), "%s%u", newName, number);
        std::snprintf(to, sizeof(to), "%s%s", folder, kept);
    }
    if (std::rename(from, to) != 0) {
        if (errno == ENOENT) return true;
        tbLog("SaveStorage: could not move \"%s\" aside\n", from);
        return false;
    }
    tbLog("SaveStorage: kept the unusable \"%s\" as \"%s\"\n", name, kept);
    return true;
}

SaveStorage& SaveStorage::Get() {
    SaveStorage* installed = s_installed.load();
    return installed ? *installed : s_engineStorage;
}

void SaveStorage::Install(SaveStorage* storage) { s_installed.store(storage); }
