#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "frontend/SoundTestQueue.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class BlinkingCursor;
class tbAnimComponent;
class tbMenuManager;
class tbTextComponent;

/// The sound test: the music of every campaign the player has cleared, one tab per campaign
/// plus a versus tab and an all tab, any song played with its progress, six play modes, and a
/// bard and a dancer who perform while music plays.
class SoundTestEnv : public tbEnv, public tbMenuImplementor {
public:
    enum Tab : int32 {
        kTab_First = 0,
        kTab_Alchemist = 1,
        kTab_Reaper = 2,
        kTab_King = 3,
        kTab_Versus = 4,
        kTab_All = 5,
        kTabCount = 6,
    };
    static constexpr int32 kSlotsPerPage = 18;
    static constexpr int32 kColumns = 6;
    static constexpr int32 kRows = 3;
    static constexpr int32 kMusicScene = 2;
    static constexpr const char* kArchive = "sound_test.pak";

    struct Song {
        int32 tab;
        int32 index;
    };

    SoundTestEnv();
    ~SoundTestEnv() override;

    void Update(float dt) override;

    /// The tabs the save record and the edition offer, in display order; their count.
    static int32 BuildTabs(int32* tabs);
    /// The songs of a campaign or versus tab (the first campaign's with its special songs).
    static int32 GetCampaignSongCount(int32 tab);
    /// The music event of a campaign tab's song and its name key; -1 outside the list.
    static int32 GetCampaignSong(int32 tab, int32 index, char* nameKey, int32 size);
    /// The share of the song heard: position P within length L, then within the loop S..E.
    static f32 ComputeProgress(f32 position, f32 length, f32 loopStart, f32 loopEnd);

    int32 GetTabCount() const { return m_tabCount; }
    int32 GetTab(int32 i) const { return (i >= 0 && i < m_tabCount) ? m_tabs[i] : -1; }
    int32 GetShownTab() const { return m_tab; }
    int32 GetPlayTab() const { return m_playTab; }
    bool IsTabMode() const { return m_tabMode; }
    int32 GetChosenMode() const { return m_chosenMode; }
    const SoundTestQueue& GetQueue() const { return m_queue; }
    int32 GetSongCount() const { return m_songCount; }
    int32 GetPage() const { return m_page; }
    int32 GetPageCount() const { return m_pageCount; }
    int32 GetSelectedSlot() const { return m_selected; }
    int32 GetAllSongCount() const { return m_allCount; }
    const Song& GetAllSong(int32 i) const { return m_allSongs[i]; }
    /// The event of song `index` of `tab`, -1 outside its list.
    int32 GetSongEvent(int32 tab, int32 index) const;
    int32 GetPlayingEvent() const { return m_song.IsEmpty() ? -1 : m_playingEvent; }
    bool IsPaused() const;
    f32 GetProgress() const { return m_progress; }
    const char* GetSlotLabel(int32 slot) const;
    bool IsSlotShown(int32 slot) const;
    tbTextComponent* GetPlayControlText() const { return m_pPlayControl; }
    tbTextComponent* GetNowPlayingText() const { return m_pNowPlaying; }
    tbTextComponent* GetModeText() const { return m_pMode; }
    tbTextComponent* GetTitleText() const { return m_pTitle; }
    tbAnimComponent* GetBard() const { return m_pBard; }
    tbAnimComponent* GetDancer() const { return m_pDancer; }

    // The menu manager's implementor.
    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    void OnCancelAction(uint32 id) override;

private:
    void SelectTab(int32 tabIndex);
    void BuildSlots();
    void RefreshPage();
    void EnterList();
    void LeaveList();
    void PlaySong(int32 tab, int32 index);
    void StopSong();
    void RefreshPlayControl();
    void RefreshNextText();
    void ShowSongTexts(int32 slot);
    void UpdatePerformers(f32 dt);
    void UpdateInput(f32 dt);
    void Leave();
    void PlaySound(int32 event);
    int32 SlotOf(uint32 id) const;
    int32 TabCount(int32 tab) const;
    const char* Text(const char* key) const;
    const char* TabName(int32 tab) const;

    int32 m_tabs[kTabCount] = {};
    int32 m_tabCount = 0;
    int32 m_tabIndex = 0;
    Song m_allSongs[SoundTestQueue::kMaxSongs] = {};
    int32 m_allCount = 0;
    SoundTestQueue m_queue;
    int32 m_tab = kTab_First;
    int32 m_playTab = kTab_First;
    int32 m_chosenMode = SoundTestQueue::kMode_LoopSingle;
    bool m_tabMode = true;
    int32 m_playingEvent = -1;
    tbSoundHandle m_song;
    f32 m_progress = 0.0f;
    f32 m_musicClock = 0.0f;

    tbMenuManager* m_pMenu = nullptr;
    uint32 m_slotIds[kSlotsPerPage] = {};
    tbAnimComponent* m_pSlotScrolls[kSlotsPerPage] = {};
    tbTextComponent* m_pSlotLabels[kSlotsPerPage] = {};
    char m_labels[kSlotsPerPage][16] = {};
    int32 m_songCount = 0;
    int32 m_page = 0;
    int32 m_pageCount = 1;
    int32 m_selected = 0;

    tbTextComponent* m_pTitle = nullptr;
    tbTextComponent* m_pNowPlaying = nullptr;
    tbTextComponent* m_pSongNumber = nullptr;
    tbTextComponent* m_pSongName = nullptr;
    tbTextComponent* m_pPlayControl = nullptr;
    tbTextComponent* m_pMode = nullptr;
    tbTextComponent* m_pNext = nullptr;
    tbTextComponent* m_pHintChoose = nullptr;
    tbTextComponent* m_pHintSelect = nullptr;
    tbTextComponent* m_pProgress = nullptr;
    tbTextComponent* m_pMarkers[kTabCount] = {};
    tbAnimComponent* m_pBard = nullptr;
    tbAnimComponent* m_pDancer = nullptr;
    tbAnimComponent* m_pArrows[2] = {};
    BlinkingCursor* m_pCursor = nullptr;
    tbSoundComponent m_sound;
    tbSoundComponent m_music;
    tbStringTable m_strings;
};
