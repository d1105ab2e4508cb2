#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class ChallengeList;
class MenuPlayerPortrait;
class PageArrows;
class tbShapeDraw;
class tbTextComponent;

/// The challenge screen: a tab per finished campaign with its challenges as a scrolling list
/// of medals, the counts of cleared challenges, and the start prompt of the chosen one. Every
/// attempt returns here; after a first clear it saves the game and plays the new medal.
class ChallengeEnv : public tbEnv {
public:
    static constexpr int32 kMaxTabs = 5;
    static constexpr int32 kRepeatInputs = 5;
    static constexpr f32 kRepeatFirst = 0.3f;
    static constexpr f32 kRepeatLater = 0.125f;
    static constexpr int32 kTabSound = 80;
    static constexpr int32 kMusicEvent = 47;
    static constexpr int32 kMusicScene = 2;
    static constexpr uint32 kTitleColour = 0xFF0000FFu;
    enum Input : int32 { kInput_Left, kInput_Right, kInput_Up, kInput_Down, kInput_Confirm };

    explicit ChallengeEnv(bool secondScreen);
    ~ChallengeEnv() override;

    void Update(float dt) override;
    void ShowTab(int32 tab, int32 enterState);
    /// One input's repeat: it counts on the frames that begin with its timer at 0; the timer
    /// restarts after 0.3 s the first time, 0.125 s later, and releasing starts over.
    bool FilterRepeat(int32 input, bool held, f32 dt);

    int32 GetTabCount() const { return m_tabCount; }
    int32 GetTabCampaign(int32 tab) const { return tab >= 0 && tab < m_tabCount ? m_tabCampaign[tab] : -1; }
    int32 GetCleared() const { return m_cleared; }
    int32 GetAvailable() const { return m_available; }
    ChallengeList* GetList() const { return m_list; }
    PageArrows* GetArrows() const { return m_arrows; }
    MenuPlayerPortrait* GetPortrait(int32 tab) const {
        return tab >= 0 && tab < m_tabCount ? m_portraits[tab] : nullptr;
    }
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetSubtitle() const { return m_subtitle; }
    tbTextComponent* GetTotal() const { return m_total; }
    /// The note shown instead of a list while no campaign is finished; null otherwise.
    tbTextComponent* GetEmptyNote() const { return m_emptyNote; }
    bool IsLeaving() const { return m_leaving != 0; }
    /// The co-op flag and input channels the session had when the screen was entered (all 0
    /// from the title).
    bool WasCoop() const { return m_coop != 0; }
    int32 GetKeptChannel(int32 player) const { return player == 0 || player == 1 ? m_channels[player] : 0; }
    f32 GetFrameTime() const { return m_dt; }

    static int32 GetSelectedTab();
    /// The percentage of the counts, 0 for an empty denominator.
    static int32 Percent(int32 part, int32 whole);

private:
    /// The construction's steps: the fresh session the screen plays challenges in, the rows
    /// counted and the campaigns' tabs opened, the counts' texts, and a clear just won saved.
    void StartSession(int32 previous);
    void CountRowsAndOpenTabs(int32 previous);
    void MakeCounts(bool cjk);
    void SaveNewClear();
    tbTextComponent* MakeText(const char* text, uint32 colour, uint32 align, const tbVector3& at);
    const char* String(const char* key) const;
    void PlaySound(int32 event, int32 scene);

    uint8 m_leaving = 0;
    uint8 m_secondScreen;
    uint8 m_coop = 0;
    int32 m_channels[2] = {};
    uint32 m_savedClear = 0;
    tbStringTable m_strings;
    tbSoundComponent m_sound;
    f32 m_repeatTimer[kRepeatInputs] = {};
    uint8 m_repeatFirst[kRepeatInputs] = {1, 1, 1, 1, 1};
    f32 m_dt = 0.0f;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_subtitle = nullptr;
    tbTextComponent* m_total = nullptr;
    tbTextComponent* m_emptyNote = nullptr;
    PageArrows* m_arrows = nullptr;
    int32 m_tabCount = 0;
    int32 m_tabCampaign[kMaxTabs] = {-1, -1, -1, -1, -1};
    int32 m_campaignTab[kMaxTabs] = {-1, -1, -1, -1, -1};
    MenuPlayerPortrait* m_portraits[kMaxTabs] = {};
    tbShapeDraw* m_shapes = nullptr;
    ChallengeList* m_list = nullptr;
    int32 m_cleared = 0;
    int32 m_available = 0;
};
