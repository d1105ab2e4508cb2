#include "platform/tbStoreClient.h"

namespace {
tbStoreClient s_absent;
tbStoreClient* s_installed = nullptr;
}  // namespace

tbStoreClient& tbStoreClient::Get() { return s_installed ? *s_installed : s_absent; }

void tbStoreClient::Install(tbStoreClient* client) { s_installed = client; }
