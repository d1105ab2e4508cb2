#include "framework/SaveManager.h"

#include <cstring>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbCommandLine.h"
#include "core/tbJobQueue.h"
#include "core/tbThread.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbStringTable.h"
#include "core/tbReferenceHash.h"
#include "data/tbStringTableFormat.h"
#include "framework/NetworkService.h"
#include "framework/SaveHooks.h"
#include "framework/SaveRequest.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "system/tbStorageErrorReporter.h"
#include "text/tbTextComponent.h"

SaveData g_saveSlot;
bool g_battleDataOverride = false;
SaveManager g_saveManager;

namespace {

constexpr int32 kSaveThreadPriority = 2;
constexpr uint32 kSaveThreadStack = 65536;
constexpr int32 kNoInputUpgrade = -1;

// Guards only the pending-write count, the last write error and the load result; nothing
// else is done while it is held.
tbMutex& SaveLock() {
    static tbMutex s_lock;
    return s_lock;
}

int32 WriteResultCode(int32 engineResult) {
    switch (engineResult) {
        case tbFileSettings::kWrite_NotOpen: return kSaveResult_OpenFailed;
        case tbFileSettings::kWrite_Failed: return kSaveResult_WriteFailed;
        default: return kSaveResult_Ok;
    }
}

// Languages the pixel font has no glyphs for: the alternative font shows the text and the
// animation holds still.
bool UsesAlternativeFont(int32 language) { return language >= 9 && language <= 11; }
constexpr int32 kLanguageLowPixelText = 7;

bool IsUnreadable(int32 readResult) {
    return readResult == 3 || readResult == tbFileSettings::kRead_EmptyOrNoMemory ||
           readResult == tbFileSettings::kRead_Failed;
}

}  // namespace

SaveManager::SaveManager()
    : m_requestKind(SaveRequest::kNoOp), m_requestCommit(false), m_uActiveSlotIndex(kNoActiveSlot),
      m_loadPending(false), m_loadDone(false), m_thread(nullptr), m_iconTimer(0.0f), m_iconShown(false),
      m_iconStrings(nullptr), m_iconText(nullptr), m_iconAltText(nullptr), m_iconAnim(nullptr), m_pendingWrites(0),
      m_lastWriteError(0), m_loadResult(0), m_inputUpgradeFrom(kNoInputUpgrade), m_cardsGranted(0),
      m_cloudFailed(false), m_keepUnusableSave(false) {
    Register(this);
    g_saveSlot.Reset(false);
    m_inputConfig.Reset();
    SetSaveDefaults(g_saveRecord, false);
    std::memcpy(m_battleBackup, reinterpret_cast<const uint8*>(&g_saveRecord) + kBattleBlockOffset, kBattleBlockSize);
}

SaveManager::~SaveManager() {
    if (s_singleton == this) s_singleton = nullptr;
}

void SaveManager::Init() {
    tbLog("SaveManager::Init()\n");
    tbFileReader::InitSaveFolder();
    if (m_thread) return;
    tbThreadDescription description;
    description.name = "Save Thread";
    description.priority = kSaveThreadPriority;
    description.stackSize = kSaveThreadStack;
    description.queue = tbJobQueue::Create();
    m_thread = tbThread::CreateThread(description);
}

void SaveManager::ApplyLoadedData() {
    FinishLoad();
    if (tbCommandLine::HasSwitch("clearsave")) ResetAll();
    ApplyInputConfigAll();
}

void SaveManager::Shutdown() {
    DestroySavingIcon();
    m_iconShown = false;
    m_iconTimer = 0.0f;
    // The engine stops the thread with its others; it is not ours to use afterwards.
    m_thread = nullptr;
    // A manager started again reads the save folder again, as a new run does.
    m_loadDone.store(false);
    m_keepUnusableSave = false;
    tbScopedLock lock(SaveLock());
    m_loadResult = 0;
}

SaveData& SaveManager::GetSaveSlot() { return g_saveSlot; }

SaveRecord& SaveManager::GetSaveData() { return g_saveRecord; }

namespace {

struct LinkedCardBattles {
    uint32 first;
    uint32 second;
};
std::vector<LinkedCardBattles> s_linkedCardBattles;

}  // namespace

void SaveManager::AddLinkedCardBattles(uint32 first, uint32 second) {
    if (first < 64 && second < 64) s_linkedCardBattles.push_back({first, second});
}

void SaveManager::ClearLinkedCardBattles() { s_linkedCardBattles.clear(); }

uint64 SaveManager::GetLinkedCardBattles(uint32 index) {
    uint64 mask = 0;
    for (const LinkedCardBattles& pair : s_linkedCardBattles) {
        if (pair.first == index) mask |= uint64(1) << pair.second;
        if (pair.second == index) mask |= uint64(1) << pair.first;
    }
    return mask;
}

SaveData& SaveManager::GetSlot(uint32 uSlotIndex) {
    TB_ASSERT(uSlotIndex < (kSaveSlot_Count + DEBUG_SLOT_COUNT), "uSlotIndex < (kSaveSlot_Count+DEBUG_SLOT_COUNT)");
    return g_saveRecord.rSaveSlots[uSlotIndex < uint32(kNoActiveSlot) ? uSlotIndex : 0];
}

void SaveManager::Queue(int32 kind, bool commit, f32 iconTime) {
    if (!m_thread) {
        tbLog("SaveManager: no save thread, request %i dropped\n", kind);
        return;
    }
    m_requestKind = kind;
    m_requestCommit = commit;
    // The queue's lock and the save lock are taken one after the other, never together.
    const int32 replaced = m_thread->RemoveMatchingJobs(&SaveRequest::IsReplacedBy, this);
    {
        tbScopedLock lock(SaveLock());
        m_pendingWrites += 1 - replaced;
    }
    m_thread->PushJob(new SaveRequest(kind, this));
    m_iconTimer = iconTime;
}

void SaveManager::Save(bool commit) {
    if (commit) {
        if (HasActiveSlot()) {
            SaveData& stored = g_saveRecord.rSaveSlots[m_uActiveSlotIndex];
            std::memcpy(static_cast<void*>(&stored), &g_saveSlot, sizeof(SaveData));
            if (FixZovaCardRewards(stored) > 0 && SaveHooks::Get().onCardsGranted) SaveHooks::Get().onCardsGranted();
        } else {
            tbLog("SaveManager::Save: no active slot, nothing to commit\n");
        }
    }
    if (g_battleDataOverride) SwapBattleBlock();
    if (tbPlatform::GetInstance().IsSavingEnabled()) Queue(SaveRequest::kWriteAll, commit, kSaveIconTime);
    if (g_battleDataOverride) SwapBattleBlock();
}

void SaveManager::SaveInput() { Queue(SaveRequest::kWriteInput, false, kInputIconTime); }

void SaveManager::Load(bool force) {
    if (!force && (m_loadPending.load() || m_loadDone.load())) return;
    if (!m_thread) {
        tbLog("SaveManager: no save thread, load dropped\n");
        return;
    }
    m_loadPending.store(true);
    m_loadDone.store(false);
    m_requestKind = SaveRequest::kReadAll;
    m_requestCommit = false;
    m_thread->PushJob(new SaveRequest(SaveRequest::kReadAll, this));
}

void SaveManager::SwapBattleBlock() {
    uint8* live = reinterpret_cast<uint8*>(&g_saveRecord) + kBattleBlockOffset;
    uint8 temporary[kBattleBlockSize];
    std::memcpy(temporary, live, kBattleBlockSize);
    std::memcpy(live, m_battleBackup, kBattleBlockSize);
    std::memcpy(m_battleBackup, temporary, kBattleBlockSize);
}

void SaveManager::CreateSavingIcon() {
    if (m_iconAnim || !tbRenderDevice::Exists()) return;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_iconStrings = new tbStringTable();
    // The game's texts are loaded at boot; without them the icon goes without its text
    // rather than stopping on a missing file.
    if (tbStringTableFormat::GetCache().Find(kIconStringsPath) || tbFileReader::IsAvailable(kIconStringsPath)) {
        m_iconStrings->Load(kIconStringsPath, language);
    } else {
        tbLog("SaveManager: no \"%s\"; the saving icon shows no text\n", kIconStringsPath);
    }
    const char* text = IconText();
    m_iconText = new tbTextComponent();
    m_iconText->Init(tbTextDef(&passSaving, kIconPixelFont).Content(text));
    m_iconText->SetVisible(false);
    m_iconAltText = new tbTextComponent();
    m_iconAltText->Init(tbTextDef(&passSaving, kIconAlternativeFont).Content(text));
    m_iconAltText->SetVisible(false);
    m_iconAnim = new tbAnimComponent(&passSaving);
    m_iconAnim->SetAnimResource(kIconBundle);
    m_iconAnim->PlaySequence(kIconSequence, -1, 1.0f);
    m_iconAnim->SetVisible(false);
    PlaceSavingIcon();
}

const char* SaveManager::IconText() const {
    const char* text = m_iconStrings->GetString(kIconStringKey);
    return text ? text : "";
}

void SaveManager::DestroySavingIcon() {
    delete m_iconAnim;
    delete m_iconText;
    delete m_iconAltText;
    if (m_iconStrings) m_iconStrings->Release();
    delete m_iconStrings;
    m_iconAnim = nullptr;
    m_iconText = m_iconAltText = nullptr;
    m_iconStrings = nullptr;
}

void SaveManager::PlaceSavingIcon() {
    int32 w = tbRenderDevice::kBaseWidth, h = tbRenderDevice::kBaseHeight;
    tbVector3 offset;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
        tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    }
    // The top-right corner of the screen.
    const tbVector3 anchor = tbVector3(f32(w) * 0.5f * 0.1f - 4.7f, f32(h) * 0.5f * 0.1f - 0.7f, 0.0f) + offset;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_iconAnim->SetPosition(anchor + tbVector3(-0.6f, -0.9f, -0.1f));
    const f32 pixelY = m_iconStrings->GetLanguage() == kLanguageLowPixelText ? 0.0f : -0.1f;
    m_iconText->SetPosition(anchor + tbVector3(1.8f, pixelY, -0.2f));
    m_iconAltText->SetPosition(
        anchor + (UsesAlternativeFont(language) ? tbVector3(1.9f, -0.1f, -0.2f) : tbVector3(1.8f, 0.0f, -0.2f)));
}

void SaveManager::ShowSavingIcon(bool shown) {
    m_iconShown = shown;
    if (!m_iconAnim) return;
    if (!shown) {
        m_iconAnim->SetVisible(false);
        m_iconText->SetVisible(false);
        m_iconAltText->SetVisible(false);
        return;
    }
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool alternative = UsesAlternativeFont(language);
    m_iconAltText->SetVisible(alternative);
    m_iconText->SetVisible(!alternative);
    if (!m_iconAnim->IsVisible()) {
        m_iconAnim->SetVisible(true);
        m_iconAnim->PlaySequence(kIconSequence, -1, alternative ? 0.0f : 1.0f, true);
        m_iconAnim->Update(0.0f);
    }
}

void SaveManager::Update(f32 dt) {
    FinishLoad();
    CreateSavingIcon();
    if (m_iconAnim) {
        PlaceSavingIcon();
        const int32 language = tbPlatform::GetInstance().GetLanguage();
        if (!m_iconStrings->IsCurrentLanguage(language)) {
            m_iconStrings->RefreshLanguage(language);
            const char* text = IconText();
            m_iconText->SetText(text);
            m_iconAltText->SetText(text);
        }
        m_iconText->Update(dt);
        m_iconAltText->Update(dt);
        if (m_iconAnim->IsVisible()) m_iconAnim->Update(dt);
    }
    m_iconTimer -= dt;
    if (m_iconTimer < 0.0f) m_iconTimer = 0.0f;
    int32 pending, error;
    {
        tbScopedLock lock(SaveLock());
        pending = m_pendingWrites;
        error = m_lastWriteError;
    }
    if (pending > 0 || m_iconTimer > 0.0f) {
        ShowSavingIcon(true);
        return;
    }
    ShowSavingIcon(false);
    if (pending == 0 && error != 0) {
        tbStorageErrorReporter::GetInstance().Report(error);
        tbScopedLock lock(SaveLock());
        m_lastWriteError = 0;
    }
}

void SaveManager::FinishLoad() {
    if (m_loadPending.load()) return;
    if (m_cloudFailed.exchange(false)) tbPlatform::GetInstance().SetCloudStorageAllowed(false);
    const int32 upgradeFrom = m_inputUpgradeFrom.exchange(kNoInputUpgrade);
    if (upgradeFrom != kNoInputUpgrade) {
        m_inputConfig.Upgrade(uint32(upgradeFrom));
        m_inputConfig.uVersion = InputConfig::kVersion;
        SaveInput();
    }
    if (m_cardsGranted.exchange(0) > 0 && SaveHooks::Get().onCardsGranted) SaveHooks::Get().onCardsGranted();
}

void SaveManager::OnWriteDone(int32 engineResult) {
    const int32 code = WriteResultCode(engineResult);
    tbScopedLock lock(SaveLock());
    --m_pendingWrites;
    // A later success does not hide an earlier failure: the prompt reports it once.
    if (code != kSaveResult_Ok) m_lastWriteError = code;
}

void SaveManager::OnLoaded(int32 saveResult, int32 inputResult, bool fromSaveFolder) {
    if (inputResult != tbFileSettings::kRead_Ok) {
        tbLog("Bad Save Read: Invalidating input save data!\n");
        m_inputConfig.bValid = 0;
    }
    if (m_inputConfig.uInputID != InputConfig::kInputID) {
        tbLog("Input ID mismatch!\n");
        tbLog("Input ID %i\nCurrent Version: %i\n", int32(InputConfig::kInputID), int32(m_inputConfig.uInputID));
        tbLog("Invalidating input save data.\n");
        m_inputConfig.bValid = 0;
    }

    // A file that exists but cannot be used, unreadable or of another format, is kept aside at
    // the next write and the player is told, as the game then starts from the defaults.
    bool unusable = false;
    if (saveResult != tbFileSettings::kRead_Ok) {
        tbLog("Bad Save Read: Clearing save data!\n");
        SetSaveDefaults(g_saveRecord, false);
        unusable = IsUnreadable(saveResult);
    }
    if (g_saveRecord.uSaveID != kSaveID) {
        tbLog("Save ID mismatch: loaded %i - actual %i!\n", int32(g_saveRecord.uSaveID), int32(kSaveID));
        tbLog("Clearing save data!\n");
        SetSaveDefaults(g_saveRecord, false);
        unusable = true;
    }
    if (fromSaveFolder) m_keepUnusableSave = unusable;
    // A bindings file that did not read was kept aside by the read: the player hears of it
    // as of a save that did not.
    const bool inputUnusable = IsUnreadable(inputResult);
    if (g_saveRecord.uSaveVersion != kSaveVersion) {
        UpgradeSaveRecord(g_saveRecord, g_saveRecord.uSaveVersion);
        g_saveRecord.uSaveVersion = kSaveVersion;
    }
    if (m_inputConfig.uVersion != InputConfig::kVersion) {
        tbLog("Input Version mismatch.\nUpgrading Input Version: %i -> %i\n", int32(m_inputConfig.uVersion),
              int32(InputConfig::kVersion));
        // Upgrading reads the controllers and the rewrite queues a job: both on the main thread.
        m_inputUpgradeFrom.store(int32(m_inputConfig.uVersion));
    }
    m_cardsGranted.store(ValidateSaveRecord(g_saveRecord));

    const int32 code = unusable || inputUnusable ? kSaveResult_LoadFailed : kSaveResult_Ok;
    {
        tbScopedLock lock(SaveLock());
        m_loadResult = code;
    }
    // The result is in place before the pending flag falls: a waiting boot never reads a
    // stale one.
    m_loadPending.store(false);
    m_loadDone.store(true);
}

int32 SaveManager::GetLastWriteError() {
    tbScopedLock lock(SaveLock());
    return m_lastWriteError;
}

int32 SaveManager::GetLoadResult() {
    tbScopedLock lock(SaveLock());
    return m_loadResult;
}

void SaveManager::ClearLoadResult() {
    tbScopedLock lock(SaveLock());
    m_loadResult = 0;
}

int32 SaveManager::GetPendingWrites() {
    tbScopedLock lock(SaveLock());
    return m_pendingWrites;
}

void SaveManager::OnSlotActivated() {
    if (SaveHooks::Get().onSlotActivated) SaveHooks::Get().onSlotActivated(g_saveSlot);
}

void SaveManager::SetActiveSlot(uint32 index) {
    TB_ASSERT(index < uint32(kSaveSlot_Count + DEBUG_SLOT_COUNT),
              "m_uActiveSlotIndex < (kSaveSlot_Count+DEBUG_SLOT_COUNT)");
    if (index >= uint32(kNoActiveSlot)) return;
    m_uActiveSlotIndex = uint8(index);
    std::memcpy(static_cast<void*>(&g_saveSlot), &g_saveRecord.rSaveSlots[index], sizeof(SaveData));
    OnSlotActivated();
}

void SaveManager::ClearActiveSlot() {
    // No slot at all rather than slot 0: a later committing save must not overwrite slot 0.
    m_uActiveSlotIndex = kNoActiveSlot;
    g_saveSlot.Reset(false);
    OnSlotActivated();
}

void SaveManager::RevertSlot() {
    if (!HasActiveSlot()) return;
    SaveData& stored = g_saveRecord.rSaveSlots[m_uActiveSlotIndex];
    stored.fPlayTime = g_saveSlot.fPlayTime;
    stored.uBodyType = g_saveSlot.uBodyType;
    stored.uBodyTypeP2 = g_saveSlot.uBodyTypeP2;
    stored.uBodyTextType = g_saveSlot.uBodyTextType;
    stored.uBodyTextTypeNeutral = g_saveSlot.uBodyTextTypeNeutral;
    SetActiveSlot(m_uActiveSlotIndex);
}

void SaveManager::CommitBodySettings() {
    if (!HasActiveSlot()) return;
    SaveData& stored = g_saveRecord.rSaveSlots[m_uActiveSlotIndex];
    stored.uBodyType = g_saveSlot.uBodyType;
    stored.uBodyTextType = g_saveSlot.uBodyTextType;
    stored.uBodyTextTypeNeutral = g_saveSlot.uBodyTextTypeNeutral;
}

void SaveManager::CopySlotOut(SaveData* buffer) const {
    std::memcpy(static_cast<void*>(buffer), &g_saveSlot, sizeof(SaveData));
}

void SaveManager::CopySlotIn(const SaveData& record) {
    const f64 playTime = g_saveSlot.fPlayTime;
    std::memcpy(static_cast<void*>(&g_saveSlot), &record, sizeof(SaveData));
    g_saveSlot.fPlayTime = playTime;
}

void SaveManager::ResetAll() {
    SetSaveDefaults(g_saveRecord, false);
    ValidateSaveRecord(g_saveRecord);
}

void SaveManager::ResetBattleData() {
    ResetBattleSettings(g_saveRecord);
    ValidateSaveRecord(g_saveRecord);
}

void SaveManager::BackupBattleSettings() {
    std::memcpy(m_battleBackup, reinterpret_cast<const uint8*>(&g_saveRecord) + kBattleBlockOffset, kBattleBlockSize);
}

bool SaveManager::ApplyInputConfig(int32 channel) {
    FinishLoad();
    tbController* controller = tbInput::Exists() ? tbInput::GetController(channel) : nullptr;
    if (!controller) return false;
    controller->LoadActionMap(tbInput::kActionMapFile);
    InputConfig& config = m_inputConfig;
    for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
        const char* action = InputConfig::kActionNames[j];
        if (config.bValid) {
            controller->SetBinding(action, int32(config.uInputGamepad[j]), false, 0, false);
            controller->SetBinding(action, int32(config.uInputGamepadAlt[j]), false, 1, false);
        } else {
            config.uInputGamepadAlt[j] = InputConfig::kNoPadInput;
        }
        if (config.bValidKeyboard) {
            controller->SetBinding(action, int32(config.uInputKeyboard[j]), true, 0, false);
            controller->SetBinding(action, int32(config.uInputKeyboardAlt[j]), true, 1, false);
        } else {
            config.uInputKeyboardAlt[j] = InputConfig::kNoKey;
        }
    }
    // The keyboard channel never reads a game pad, whatever the setting.
    controller->SetKeyboardOnly(config.bControllerEnabled == 0 || channel == tbInput::kKeyboardChannel);
    return true;
}

void SaveManager::ApplyInputConfigAll() {
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) ApplyInputConfig(channel);
}

// --- The network copy ---------------------------------------------------------------------------

const SaveRecord* SaveManager::GetServerSaveData() { return NetworkService::GetInstance().GetServerSaveData(); }
bool SaveManager::IsTransferDone() { return NetworkService::GetInstance().IsTransferDone(); }
bool SaveManager::HasTransferFailed() { return NetworkService::GetInstance().HasTransferFailed(); }
int32 SaveManager::GetTransferStatus() { return NetworkService::GetInstance().GetTransferStatus(); }
void SaveManager::OnTransferRefresh() { NetworkService::GetInstance().OnTransferRefresh(); }
void SaveManager::OnUploadStart() { NetworkService::GetInstance().OnUploadStart(); }
void SaveManager::UpdateTransfer() { NetworkService::GetInstance().UpdateTransfer(); }
void SaveManager::OnDownloadEnd() { NetworkService::GetInstance().OnDownloadEnd(); }
