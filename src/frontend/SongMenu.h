#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "data/tbStringTable.h"
#include "ui/tbMenuImplementor.h"

class BlinkingCursor;
class tbAnimComponent;
class tbMenuManager;
class tbTextComponent;

/// The music sheet a song-collecting NPC opens over a paused level: the save slot's song
/// scrolls in pages of eight, any available song to listen to as the level's music, and a song
/// to ask the NPC to perform, after which the sheet opens again. The first, reaper and king
/// campaigns share the regular list and its special songs; the alchemist campaign has its own
/// fifteen songs that unlock by the number of scrolls turned in.
class SongMenu : public tbMenuImplementor, public tbComponent, public tbComponentContainer, public tbStateListener {
public:
    enum State : int32 {
        kState_Closed = 0,
        kState_Open = 1,
        kState_Opening = 3,
        kState_Closing = 4,
        kState_Perform = 5,
    };
    static constexpr int32 kRegularSongCount = 46;
    static constexpr int32 kSpecialSongCount = 5;
    static constexpr int32 kAlchemistSongCount = 15;
    static constexpr int32 kSlotsPerPage = 8;
    static constexpr int32 kColumns = 4;
    static constexpr int32 kPauseState = 7;
    static constexpr uint32 kSpecialSongsFlag = 0x8000000u;

    /// The regular songs' music events, song 1 first.
    static constexpr int32 s_songEvents[kRegularSongCount] = {
        52, 36, 30, 47, 61, 62, 63, 66, 67, 59, 69, 37, 21, 28, 27, 16, 17, 33, 34, 40, 14, 15, 42,
        32, 20, 48, 31, 57, 10, 39, 35, 38, 18, 51, 50, 49, 41, 26, 43, 53, 54, 55, 23, 22, 25, 19};
    /// The special songs, one event neither list reads, then the alchemist campaign's songs.
    static constexpr int32 s_specialSongEvents[kSpecialSongCount + 1 + kAlchemistSongCount] = {
        596, 589, 590, 591, 592, 608, 36, 47, 61, 537, 543, 10, 534, 533, 541, 549, 39, 539, 538, 544, 542};
    static constexpr int32 kFirstAlchemistEvent = kSpecialSongCount + 1;
    /// Scrolls turned in that unlock alchemist songs 1 to 15.
    static constexpr int32 s_alchemistSongThresholds[kAlchemistSongCount] = {0,  0,  0,  0,  3,  6,  10, 16,
                                                                             22, 28, 32, 36, 39, 40, 41};

    SongMenu();
    ~SongMenu() override;

    void Update(float dt) override;

    // For the owner.
    void Open();
    bool IsClosed() const { return m_state.GetState() == kState_Closed && !m_state.IsStatePending(); }
    bool WasSongPlayed() const { return m_songPlayed; }
    void ClearSongPlayed();
    /// A song chosen to listen to plays as the level's music.
    bool IsSongPlaying() const { return m_songPlayed; }
    /// The number (from 1) of the song chosen last to listen to; 0 while none plays.
    int32 GetPlayingSong() const { return m_songPlayed ? m_lastPlayedIndex + 1 : 0; }
    /// The owner stopped the chosen song: none counts as playing any more.
    void StopSong() { ClearSongPlayed(); }
    /// The list again from the save slot (a new unlock of the special songs shows at once).
    void RefreshSongList();
    bool IsPerformRequested() const { return m_state.GetState() == kState_Perform; }
    const char* GetPerformPrefix() const { return m_requestedSpecial ? "brakkle_" : ""; }
    void ClearPerformRequest();
    /// The name of regular song `number` as the dialogue's level-state name text.
    void SetSongNameText(int32 number);
    int32 GetRequestedSong() const { return m_requestedSong; }
    bool IsRequestedSpecial() const { return m_requestedSpecial; }

    // The page, for the owner's tests.
    int32 GetState() const { return m_state.GetState(); }
    int32 GetPage() const { return m_page; }
    int32 GetPageCount() const { return m_pageCount; }
    int32 GetSongCount() const { return m_songCount; }
    int32 GetRegularCount() const { return m_regularCount; }
    bool IsAlchemistMode() const { return m_alchemistMode; }
    int32 GetLastPlayedIndex() const { return m_lastPlayedIndex; }
    int32 GetLastSlot() const { return m_lastSlot; }
    bool IsSongAvailable(int32 number) const;
    int32 CountCollectedSongs() const;
    /// The label of slot `slot` on the shown page ("No.%i", "Sp.%i" or empty past the list).
    const char* GetSlotLabel(int32 slot) const;
    /// Whether slot `slot` shows a scroll (a playable or special song), a question mark (-1 for
    /// neither: past the list).
    int32 GetSlotLook(int32 slot) const;
    /// The music event slot `slot` plays when chosen, -1 for none.
    int32 GetSlotEvent(int32 slot) const;
    const char* GetCountText() const;
    const char* GetTitleText() const;
    const char* GetDescriptionText() const;
    tbMenuManager* GetMenuManager() const { return m_pMenu; }

    // The menu manager's implementor.
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    void OnCancelAction(uint32 id) override;
    void OnPageAction(int32 direction) override;

    // The state machine's listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    enum SlotLook : int32 { kLook_None = -1, kLook_Question = 0, kLook_Scroll = 1 };

private:
    void ConfigureForCampaign();
    void CreateWindows();
    void DestroyWindows();
    void BuildPage();
    void DestroyPage();
    void RefreshPage();
    void TurnPage(int32 direction);
    int32 SlotOf(uint32 id) const;
    int32 SongIndex(int32 slot) const { return slot + kSlotsPerPage * m_page; }
    bool IsRegular(int32 index) const { return index < m_regularCount; }
    bool IsSpecial(int32 index) const { return index >= m_regularCount && index < m_songCount; }
    void SetTexts(int32 slot);
    void PlaySound(int32 event);
    const char* Text(const char* key) const;
    template <class T>
    void RemoveOwned(T*& component) {
        if (!component) return;
        RemoveComponent(component);
        delete component;
        component = nullptr;
    }

    tbMenuManager* m_pMenu = nullptr;
    BlinkingCursor* m_pCursor = nullptr;
    tbTextComponent* m_pTitle = nullptr;
    tbTextComponent* m_pDescription = nullptr;
    tbTextComponent* m_pCount = nullptr;
    tbTextComponent* m_pSpeaker = nullptr;
    tbAnimComponent* m_pLargeScroll = nullptr;
    tbAnimComponent* m_pArrows[2] = {};
    tbAnimComponent* m_pSlotScrolls[kSlotsPerPage] = {};
    tbTextComponent* m_pSlotLabels[kSlotsPerPage] = {};
    uint32 m_slotIds[kSlotsPerPage] = {};
    char m_labels[kSlotsPerPage][16] = {};
    char m_countText[16] = {};
    char m_titleText[256] = {};
    char m_descriptionText[512] = {};
    int32 m_savedSelection = 0;
    tbSoundComponent m_sound;
    tbStateComponent m_state;
    tbStringTable m_strings;
    int32 m_playedPalette = 151;
    int32 m_unplayedPalette = 154;
    int32 m_page = 0;
    int32 m_lastSlot = 0;
    int32 m_regularCount = kRegularSongCount;
    int32 m_songCount = kRegularSongCount;
    int32 m_pageCount = 1;
    bool m_songPlayed = false;
    int32 m_lastPlayedIndex = -1;
    int32 m_requestedSong = -1;
    bool m_silentSelection = true;
    bool m_alchemistMode = false;
    bool m_requestedSpecial = false;
    bool m_pageBuilt = false;
    f32 m_blinkTime = 0.0f;
    const int32* m_events = s_songEvents;
    const char* m_nameFormat = "songscroll_brakkle_%i_name";
    const char* m_descriptionFormat = "songscroll_brakkle_%i_desc";
};
