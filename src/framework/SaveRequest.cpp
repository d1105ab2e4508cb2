#include "framework/SaveRequest.h"

#include <cstring>

#include "core/tbAssert.h"
#include "data/tbFileFault.h"
#include "data/tbFileReader.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SaveStorage.h"
#include "platform/tbStoreClient.h"
#include "system/tbPlatform.h"

SaveRequest::SaveRequest(int32 kind, SaveManager* manager)
    : m_kind(kind), m_manager(manager), m_commit(manager->m_requestCommit),
      m_useCloud(tbPlatform::GetInstance().IsCloudStorageUsable()),
      m_hasRemoteStorage(tbStoreClient::Get().HasRemoteStorage()), m_snapshot(nullptr), m_fileName(nullptr) {
    m_input = manager->m_inputConfig;
    if (kind == kWriteAll) {
        m_snapshot = new SaveRecord;
        std::memcpy(static_cast<void*>(m_snapshot), &g_saveRecord, sizeof(SaveRecord));
        m_fileName = SaveManager::kSaveFileName;
    }
}

SaveRequest::~SaveRequest() { delete m_snapshot; }

bool SaveRequest::IsReplacedBy(tbJob* queued, void* manager) {
    // The save thread's queue also receives the engine's stop job at shutdown.
    if (queued->m_stop) return false;
    const SaveRequest* request = static_cast<const SaveRequest*>(queued);
    const SaveManager* owner = static_cast<const SaveManager*>(manager);
    if (request->m_kind != owner->m_requestKind) return false;
    if (request->m_kind == kWriteAll && request->m_commit && !owner->m_requestCommit) return false;
    return true;
}

void SaveRequest::Run() {
    switch (m_kind) {
        case kWriteAll: RunWriteAll(); break;
        case kReadAll: RunReadAll(); break;
        case kWriteInput: RunWriteInput(); break;
        default: break;
    }
}

void SaveRequest::RunWriteAll() {
    WriteSaveRecord(m_settings, *m_snapshot, nullptr);
    delete m_snapshot;
    m_snapshot = nullptr;
    SaveStorage& storage = SaveStorage::Get();
    const bool cloud = m_useCloud && m_hasRemoteStorage;
    if (!cloud && m_manager->m_keepUnusableSave) {
        // The file on disk could not be used: keep it for the player instead of replacing it.
        // While it cannot be moved aside the write fails, so the player hears of it and the
        // next save tries again.
        if (!storage.MoveAside(m_fileName, SaveManager::kUnusableSaveFileName)) {
            m_manager->OnWriteDone(tbFileSettings::kWrite_Failed);
            return;
        }
        m_manager->m_keepUnusableSave = false;
    }
    const int32 result =
        storage.Write(m_settings, m_fileName, cloud ? tbFileReader::kMode_WriteRemote : tbFileReader::kMode_WriteSave);
    m_manager->OnWriteDone(result);
}

void SaveRequest::RunWriteInput() {
    m_input.Write(m_settings);
    m_settings.Seal(SaveManager::kInputCheckKey);
    const int32 result =
        SaveStorage::Get().Write(m_settings, SaveManager::kInputFileName, tbFileReader::kMode_WriteSave);
    m_manager->OnWriteDone(result);
}

bool SaveRequest::IsWhole(const char* source) {
    // A file that is no settings text at all (zeros, another file, cut in its first line) was
    // refused by the read; what reads must match its seal and name the save it is.
    // Without a check line (cut before it, lost, or written before saves carried one) nothing
    // tells an edited or half-written value from the player's own: such a file is unusable too.
    const char* fault = nullptr;
    const SaveTextCheck check = CheckSaveText(m_settings);
    if (check == kSaveText_Damaged) {
        fault = "it does not match its check line, or has lost it";
    } else if (check == kSaveText_Unsealed && m_settings.Find(kSaveIDKey)) {
        fault = "it has no check line";
    } else if (!m_settings.Find(kSaveIDKey)) {
        fault = "it holds no save id";
    }
    if (!fault) return true;
    tbFileFault::Report(SaveManager::kSaveFileName, "is damaged: %s (%s copy)", fault, source);
    tbLog("Bad Save Read: %s \"%s\" is damaged (%s)\n", source, SaveManager::kSaveFileName, fault);
    m_settings.Clear();
    return false;
}

int32 SaveRequest::ReadInput(tbFileSettings& settings) {
    SaveStorage& storage = SaveStorage::Get();
    settings.SetRepairLog(SaveManager::kInputFileName);
    int32 result = storage.Read(settings, SaveManager::kInputFileName, tbFileReader::kMode_ReadSave);
    if (result == tbFileSettings::kRead_Ok &&
        settings.CheckSeal(SaveManager::kInputCheckKey) == tbFileSettings::kSeal_Damaged) {
        result = tbFileSettings::kRead_Failed;
    }
    if (result == tbFileSettings::kRead_Ok || result == tbFileSettings::kRead_NotOpen) return result;
    // The bindings start from the defaults, and the next write of them would replace the
    // player's file: it is kept first.
    tbFileFault::Report(SaveManager::kInputFileName, "is damaged (read result %d); the default bindings are used",
                        result);
    settings.Clear();
    storage.MoveAside(SaveManager::kInputFileName, SaveManager::kUnusableInputFileName);
    return result;
}

void SaveRequest::RunReadAll() {
    SaveStorage& storage = SaveStorage::Get();
    int32 saveResult = tbFileSettings::kRead_NotOpen;
    bool fromSaveFolder = true;
    if (m_useCloud) {
        saveResult = storage.Read(m_settings, SaveManager::kSaveFileName, tbFileReader::kMode_ReadRemote);
        // A damaged cloud copy is a failed cloud read: the save folder's copy is tried.
        if (saveResult == tbFileSettings::kRead_Ok && !IsWhole("the cloud's")) {
            saveResult = tbFileSettings::kRead_Failed;
        }
        if (saveResult == tbFileSettings::kRead_Ok) {
            fromSaveFolder = false;
        } else if (!m_hasRemoteStorage) {
            m_manager->m_cloudFailed.store(true);
        }
    }
    if (fromSaveFolder) {
        saveResult = storage.Read(m_settings, SaveManager::kSaveFileName, tbFileReader::kMode_ReadSave);
        // Read as it stands, a damaged file would lose every key past the damage without a
        // word, and the next save would make the loss for good: it is unusable instead.
        if (saveResult == tbFileSettings::kRead_Ok && !IsWhole("the save folder's")) {
            saveResult = tbFileSettings::kRead_Failed;
        } else if (saveResult == tbFileSettings::kRead_EmptyOrNoMemory || saveResult == tbFileSettings::kRead_Failed ||
                   saveResult == tbFileSettings::kRead_NotSettings) {
            tbFileFault::Report(SaveManager::kSaveFileName, "is damaged: it %s",
                                saveResult == tbFileSettings::kRead_NotSettings ? "does not begin as a settings file"
                                : saveResult == tbFileSettings::kRead_Failed    ? "could not be read"
                                                                                : "is empty");
        }
    }
    if (saveResult == tbFileSettings::kRead_Ok) {
        m_settings.SetRepairLog(SaveManager::kSaveFileName);
        ReadSaveRecord(m_settings, g_saveRecord, nullptr);
    }

    tbFileSettings inputSettings;
    const int32 inputResult = ReadInput(inputSettings);
    if (inputResult == tbFileSettings::kRead_Ok) m_manager->m_inputConfig.Read(inputSettings);

    m_manager->OnLoaded(saveResult, inputResult, fromSaveFolder);
}
