#pragma once

#include <atomic>

#include "core/tbMutex.h"
#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "framework/InputConfig.h"
#include "framework/SaveData.h"
#include "framework/SaveRecord.h"

class tbAnimComponent;
class tbStringTable;
class tbTextComponent;
class tbThread;

/// Result codes of saves and loads; 6 and up raise the storage-error prompt.
enum SaveResult : int32 {
    kSaveResult_Ok = 0,
    kSaveResult_WriteFailed = 6,
    kSaveResult_OpenFailed = 7,
    kSaveResult_LoadFailed = 8,  ///< the save file exists but could not be read or is of another format
};

/// The one owner of the save data: the working copy of the active slot, slot selection and
/// commits, and all file traffic, which runs as jobs on the "Save Thread".
class SaveManager : public tbSingleton<SaveManager> {
public:
    static constexpr uint8 kNoActiveSlot = kSaveSlot_Count + DEBUG_SLOT_COUNT;
    static constexpr const char* kSaveFileName = "saveData.bin";
    static constexpr const char* kInputFileName = "input.bin";
    /// Where an unreadable or foreign save file is kept before the next write replaces it;
    /// later ones get a number after it ("saveData.bin.bad1", ...), none is ever replaced.
    static constexpr const char* kUnusableSaveFileName = "saveData.bin.bad";
    /// The same for the bindings file; it is kept as soon as it is found unusable.
    static constexpr const char* kUnusableInputFileName = "input.bin.bad";
    /// The seal of the bindings file (tbFileSettings::Seal).
    static constexpr const char* kInputCheckKey = "uInputCheck";
    static constexpr f32 kSaveIconTime = 0.75f;
    static constexpr f32 kInputIconTime = 1.0f;
    static constexpr const char* kIconStringsPath = "loctext/menus.stb";
    static constexpr const char* kIconStringKey = "save_display_small";
    static constexpr const char* kIconBundle = "HUD/savingIcon.anb";
    static constexpr const char* kIconSequence = "saving";
    static constexpr const char* kIconPixelFont = "fonts/04b_03_10.fnt";
    static constexpr const char* kIconAlternativeFont = "fonts/pressStart_8.fnt";

    SaveManager();
    ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    /// Boot: the save folder (with its "nosavewrite" switch) and the save thread.
    void Init();
    /// Boot, once the first load is done: "clearsave", then the controls on every channel.
    void ApplyLoadedData();
    /// Per frame on the main thread.
    void Update(f32 dt);
    void Shutdown();

    void Load(bool force);
    /// With commit, the working slot becomes the stored slot first.
    void Save(bool commit);
    void SaveInput();

    static SaveData& GetSaveSlot();
    static SaveRecord& GetSaveData();

    /// Battles won together: winning either marks both (the card data names the pairs).
    static void AddLinkedCardBattles(uint32 first, uint32 second);
    static void ClearLinkedCardBattles();
    /// The battles linked with `index`, as a mask; 0 for none.
    static uint64 GetLinkedCardBattles(uint32 index);

    // The save data's copy on the network service, and the transfer the file transfer screen
    // runs through it.
    static const SaveRecord* GetServerSaveData();
    static bool IsTransferDone();
    static bool HasTransferFailed();
    static int32 GetTransferStatus();
    static void OnTransferRefresh();
    static void OnUploadStart();
    static void UpdateTransfer();
    static void OnDownloadEnd();
    SaveData& GetSlot(uint32 uSlotIndex);
    uint32 GetActiveSlotIndex() const { return m_uActiveSlotIndex; }
    bool HasActiveSlot() const { return m_uActiveSlotIndex < kNoActiveSlot; }
    InputConfig& GetInputConfig() { return m_inputConfig; }

    void SetActiveSlot(uint32 index);
    /// Leaves no slot active, with a fresh working slot; no stored slot changes.
    void ClearActiveSlot();
    /// Drops every change since the last committing save but the play time and body types.
    void RevertSlot();
    void CommitBodySettings();
    void CopySlotOut(SaveData* buffer) const;
    /// Keeps the working slot's own play time.
    void CopySlotIn(const SaveData& record);

    void ResetAll();
    void ResetBattleData();
    void BackupBattleSettings();

    bool ApplyInputConfig(int32 channel);
    void ApplyInputConfigAll();

    bool IsLoadPending() const { return m_loadPending.load(); }
    bool HasLoaded() const { return m_loadDone.load(); }
    int32 GetLastWriteError();
    int32 GetLoadResult();
    void ClearLoadResult();
    int32 GetPendingWrites();
    /// Whether the saving icon shows: while writes are pending and shortly after each one
    /// was queued, whichever of its two texts the language uses.
    bool IsSavingIconShown() const { return m_iconShown; }

    /// The icon in the top-right corner of the screen: an animation and the "saving" text in
    /// a pixel font and in an alternative font for the languages the pixel font lacks. Made
    /// only while a render device exists; Update makes it when it is missing.
    void CreateSavingIcon();
    void DestroySavingIcon();
    bool HasSavingIcon() const { return m_iconAnim != nullptr; }
    const tbAnimComponent* GetIconAnim() const { return m_iconAnim; }
    const tbTextComponent* GetIconText() const { return m_iconText; }
    const tbTextComponent* GetIconAlternativeText() const { return m_iconAltText; }

private:
    friend class SaveRequest;

    void Queue(int32 kind, bool commit, f32 iconTime);
    void PlaceSavingIcon();
    void ShowSavingIcon(bool shown);
    const char* IconText() const;
    void SwapBattleBlock();
    void OnSlotActivated();
    /// Main-thread follow-ups of a load that ran on the save thread.
    void FinishLoad();

    // Save thread.
    void OnLoaded(int32 saveResult, int32 inputResult, bool fromSaveFolder);
    void OnWriteDone(int32 engineResult);

    int32 m_requestKind;
    bool m_requestCommit;
    uint8 m_battleBackup[kBattleBlockSize];
    uint8 m_uActiveSlotIndex;
    InputConfig m_inputConfig;
    std::atomic<bool> m_loadPending;
    std::atomic<bool> m_loadDone;
    tbThread* m_thread;
    f32 m_iconTimer;
    bool m_iconShown;
    tbStringTable* m_iconStrings;
    tbTextComponent* m_iconText;
    tbTextComponent* m_iconAltText;
    tbAnimComponent* m_iconAnim;

    // Guarded by the save lock.
    int32 m_pendingWrites;
    int32 m_lastWriteError;
    int32 m_loadResult;

    // Handed from the load on the save thread to the main thread.
    std::atomic<int32> m_inputUpgradeFrom;
    std::atomic<int32> m_cardsGranted;
    std::atomic<bool> m_cloudFailed;

    // Save thread only: the file in the save folder could not be used, so the next write
    // keeps it aside instead of replacing it.
    bool m_keepUnusableSave;
};

extern SaveManager g_saveManager;
/// The working copy of the active slot: gameplay reads and changes only this copy.
extern SaveData g_saveSlot;
/// Set while the versus title screen has put temporary versus data in the live record.
extern bool g_battleDataOverride;
