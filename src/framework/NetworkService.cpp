#include "framework/NetworkService.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

namespace {

NetworkService s_localService;

}  // namespace

NetworkService* NetworkService::s_singleton = &s_localService;

NetworkService& NetworkService::GetInstance() {
    TB_ASSERT(s_singleton);
    return *s_singleton;
}

void NetworkService::Install(NetworkService* service) { s_singleton = service ? service : &s_localService; }

int32 NetworkService::GetStatus() const { return kStatus_Idle; }

bool NetworkService::IsAvailable() const { return false; }

const SaveRecord* NetworkService::GetServerSaveData() const { return nullptr; }

void NetworkService::OnTransferRefresh() {
    static bool s_told = false;
    tbLogOnce(s_told, "NetworkService: no server on this machine; the refresh waits for nothing\n");
}

void NetworkService::OnUploadStart() {
    static bool s_told = false;
    tbLogOnce(s_told, "NetworkService: no server on this machine; nothing is uploaded\n");
}

void NetworkService::UpdateTransfer() {}

void NetworkService::OnDownloadEnd() {
    static bool s_told = false;
    tbLogOnce(s_told, "NetworkService: no server on this machine; nothing was downloaded\n");
}
