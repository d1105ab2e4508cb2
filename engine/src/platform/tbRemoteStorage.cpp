#include "platform/tbRemoteStorage.h"

#include <atomic>

namespace {
std::atomic<tbRemoteStorage*> s_storage{nullptr};
}

tbRemoteStorage* tbRemoteStorage::Get() { return s_storage.load(); }

void tbRemoteStorage::Set(tbRemoteStorage* storage) { s_storage.store(storage); }
