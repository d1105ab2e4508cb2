#include "framework/SaveStorage.h"

#include <atomic>
#include <cstdio>

#include "core/tbAssert.h"
#include "core/tbMutex.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"

namespace {
SaveStorage s_engineStorage;
std::atomic<SaveStorage*> s_installed{nullptr};
}  // namespace

int32 SaveStorage::Read(tbFileSettings& settings, const char* name, int32 mode) { return settings.Read(name, mode); }

int32 SaveStorage::Write(tbFileSettings& settings, const char* name, int32 mode) {
    return settings.Write(name, mode, false);
}

bool SaveStorage::MoveAside(const char* name, const char* newName) {
    if (tbFileReader::AreSaveWritesOff()) return true;
    char from[4096];
    char to[4096];
    std::snprintf(from, sizeof(from), "%s%s", tbFileReader::GetSaveFolder(), name);
    std::snprintf(to, sizeof(to), "%s%s", tbFileReader::GetSaveFolder(), newName);
    tbScopedLock lock(tbFileReader::GetFileMutex());
    if (std::rename(from, to) != 0) {
        tbLog("SaveStorage: could not move \"%s\" aside\n", from);
        return false;
    }
    tbLog("SaveStorage: kept the unusable \"%s\" as \"%s\"\n", name, newName);
    return true;
}

SaveStorage& SaveStorage::Get() {
    SaveStorage* installed = s_installed.load();
    return installed ? *installed : s_engineStorage;
}

void SaveStorage::Install(SaveStorage* storage) { s_installed.store(storage); }
