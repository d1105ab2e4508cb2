#pragma once

#include "core/tbTypes.h"

struct SaveRecord;

/// The network service that keeps a copy of the whole save data on a server, and the save
/// manager's transfer hooks that the file transfer screen calls. This machine has no server
/// behind it: the status stays 0, the service is never available, no server copy exists and
/// the hooks do nothing (each says so once in the log). A back end derives from it and is
/// installed in its place.
class NetworkService {
public:
    enum Status : int32 {
        kStatus_Idle = 0,
        kStatus_Working = 1,
        kStatus_Done = 2,
        kStatus_SignInRequired = 3,
        kStatus_NoData = 6,
        kStatus_AgeRestricted = 8,
        kStatus_UpdateRequired = 9,
    };

    NetworkService() = default;
    virtual ~NetworkService() = default;
    NetworkService(const NetworkService&) = delete;
    NetworkService& operator=(const NetworkService&) = delete;

    /// The service in use: the local one unless a back end is installed.
    static NetworkService& GetInstance();
    /// Makes `service` the one in use (not owned); null puts the local one back.
    static void Install(NetworkService* service);

    virtual int32 GetStatus() const;
    virtual bool IsAvailable() const;
    /// The server copy of the save data, null when there is none.
    virtual const SaveRecord* GetServerSaveData() const;

    /// Entering the transfer screen's refresh state: ask for the server copy's information.
    virtual void OnTransferRefresh();
    /// An upload of this machine's save data starts.
    virtual void OnUploadStart();
    /// Per frame while an upload runs.
    virtual void UpdateTransfer();
    /// The downloading state is left.
    virtual void OnDownloadEnd();

    bool IsTransferDone() const { return GetStatus() == kStatus_Done; }
    bool HasTransferFailed() const { return GetStatus() > kStatus_Done; }
    int32 GetTransferStatus() const { return GetStatus(); }

private:
    static NetworkService* s_singleton;
};
