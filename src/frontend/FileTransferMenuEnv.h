#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class CornerCursor;
class GameDataDisplay;
class tbAnimComponent;
class tbMenuManager;
class tbTextComponent;
struct SaveRecord;

/// The file transfer screen: moves the whole save data between this machine and the copy the
/// network service keeps on a server, shows both copies' play time and feats side by side,
/// warns before a copy with more play time is overwritten and walks the hero's map marker
/// along a bar while data moves.
class FileTransferMenuEnv : public tbEnv, public tbMenuImplementor, public tbStateListener {
public:
    enum TransferState : int32 {
        kTransferState_Refresh = 1,
        kTransferState_Main = 2,
        kTransferState_UploadConfirm = 3,
        kTransferState_UploadWarning = 4,
        kTransferState_Uploading = 5,
        kTransferState_DownloadConfirm = 6,
        kTransferState_DownloadWarning = 7,
        kTransferState_DownloadVersion = 8,
        kTransferState_Downloading = 9,
        kTransferState_Complete = 10,
        kTransferState_Fatal = 11,
        kTransferState_RefreshError = 12,
        kTransferState_UploadError = 13,
    };
    enum Item : uint32 {
        kItem_BackPrompt = 3,
        kItem_ConfirmPrompt = 4,
        kItem_Status = 5,
        kItem_Upload = 6,
        kItem_Download = 7,
        kItem_Description = 8,
        kItem_DownloadCancel = 11,
        kItem_DownloadAccept = 12,
        kItem_UploadCancel = 15,
        kItem_UploadAccept = 16,
        kItem_DownloadWarningCancel = 19,
        kItem_DownloadWarningAccept = 20,
        kItem_UploadWarningCancel = 23,
        kItem_UploadWarningAccept = 24,
        kItem_VersionCancel = 27,
        kItem_VersionAccept = 28,
    };
    static constexpr const char* kLayout = "menus/fileTransfer.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr f32 kRefreshWait = 1.5f;
    static constexpr f32 kBackAllowedAfter = 5.0f;
    static constexpr f32 kWalkTime = 2.75f;
    static constexpr int32 kStatusTextSize = 512;

    FileTransferMenuEnv();
    ~FileTransferMenuEnv() override;

    void Update(float dt) override;

    /// The number of feats earned in `data`, over the running edition's range of them.
    static uint32 CountUnlockedAchievements(const SaveRecord& data);

    // The menu manager's implementor.
    bool CanChangeSelection(uint32 fromId, uint32 toId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    // The state listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsLocked() const { return m_bLocked; }
    uint32 GetLastChoice() const { return m_lastChoice; }
    tbMenuManager* GetMenu() const { return m_pMenuManager; }
    tbAnimComponent* GetMarker() const { return m_pMarker; }
    tbAnimComponent* GetArrow() const { return m_pArrow; }
    CornerCursor* GetCursor() const { return m_pCursor; }
    GameDataDisplay* GetDataDisplay(int32 i) const { return m_rDataDisplays[i]; }
    /// The text component of a layout item, null when the item or its text is absent.
    tbTextComponent* GetItemText(uint32 id) const;

private:
    void ShowPrompts(bool visible);
    void ShowBackPromptOnly();
    void ShowConfirmPromptOnly();
    void SetItemTextVisible(uint32 id, bool visible);
    void SetItemText(uint32 id, const char* text);
    void OffsetItemForChinese(uint32 id);
    void RefreshDataDisplays();
    void RequestVersionStep();
    void Leave();
    void Play(int32 event);
    const char* Text(const char* key) const;
    static const char* AccountTextKey(int32 code);

    tbMenuManager* m_pMenuManager = nullptr;
    tbSoundComponent m_sound;
    tbStateComponent m_state;
    CornerCursor* m_pCursor = nullptr;
    bool m_bLocked = false;
    uint32 m_lastChoice = 0;
    tbAnimComponent* m_pArrow = nullptr;
    tbAnimComponent* m_pMarker = nullptr;
    tbVector3 m_markerStart;
    tbVector3 m_markerEnd;
    GameDataDisplay* m_rDataDisplays[2] = {};
};
