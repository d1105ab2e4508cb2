#include "framework/SaveStorage.h"

#include <atomic>

#include "core/tbAssert.h"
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

bool SaveStorage::MoveAside(const char* name, const char* newName) { return tbFileReader::MoveAside(name, newName); }

SaveStorage& SaveStorage::Get() {
    SaveStorage* installed = s_installed.load();
    return installed ? *installed : s_engineStorage;
}

void SaveStorage::Install(SaveStorage* storage) { s_installed.store(storage); }
