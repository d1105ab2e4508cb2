#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class ChallengeListEntry;
class ChallengePrompt;
class MenuVScrollBar;
class tbAnimComponent;
class tbEnv;
class tbStringTable;
class tbTextComponent;

/// The challenges of one campaign on the challenge screen: a scrolling list of entries with
/// their medals, four rows in view, sliding in and out as the tabs change, opening the start
/// prompt on a chosen row and playing the medal of a first clear.
class ChallengeList : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Gone = 1,
        kState_LeaveLeft = 2,
        kState_LeaveRight = 3,
        kState_EnterFromLeft = 4,
        kState_EnterFromRight = 5,
        kState_ScrollDown = 6,
        kState_ScrollUp = 7,
        kState_NewClear = 8,
    };
    static constexpr int32 kMaxEntries = 50;
    static constexpr int32 kRowsInView = 4;
    static constexpr f32 kRowSpacing = 3.6f;
    static constexpr f32 kEntryX = -15.2f;
    static constexpr f32 kLeftOut = -55.2f;
    static constexpr f32 kRightOut = 20.0f;
    static constexpr f32 kSlideSpeed = 300.0f;
    static constexpr int32 kSparkles = 6;
    static constexpr int32 kCampaignSlots = 5;

    ChallengeList(tbEnv* screen, int32 tab, int32 campaign, const tbStringTable& strings, int32 enterState);
    ~ChallengeList() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    void HandleInput(bool up, bool down, bool confirm);
    /// A prompt is open, or the list is moving.
    bool IsBusy() const;
    /// Leaves toward the left (enter state 4 of the next list) or the right.
    void Leave(int32 state) { m_state.SetState(state); }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetTab() const { return m_tab; }
    int32 GetCampaign() const { return m_campaign; }
    int32 GetEntryCount() const { return m_entryCount; }
    int32 GetClearedCount() const { return m_clearedCount; }
    ChallengeListEntry* GetEntry(int32 i) const { return i >= 0 && i < m_entryCount ? m_entries[i] : nullptr; }
    ChallengePrompt* GetPrompt() const { return m_prompt; }
    MenuVScrollBar* GetScrollBar() const { return m_scrollBar; }
    tbTextComponent* GetHeader() const { return m_header; }
    uint32 GetHighlightColour() const { return m_highlight; }
    tbAnimComponent* GetSparkle(int32 i) const { return i >= 0 && i < kSparkles ? m_sparkles[i] : nullptr; }

    // The selection kept across visits of the screen.
    static int32 GetSelectedRow(int32 campaign);
    static int32 GetTopRow(int32 campaign);
    static void SetSelection(int32 campaign, int32 selected, int32 top);
    static void ResetSelection();

private:
    void PlaySound(int32 event);
    void MoveAll(f32 dx, f32 dy);
    void ShowRowsInView();
    void UpdateScrollBar();
    void StartScroll();
    void UpdateSparkles(f32 t);

    tbStateComponent m_state;
    int32 m_tab;
    int32 m_campaign;
    tbSoundComponent m_sound;
    ChallengePrompt* m_prompt = nullptr;
    ChallengeListEntry* m_entries[kMaxEntries] = {};
    int32 m_entryCount = 0;
    int32 m_clearedCount = 0;
    MenuVScrollBar* m_scrollBar = nullptr;
    tbTextComponent* m_header = nullptr;
    tbVector3 m_barOffset;
    tbVector3 m_headerOffset;
    uint32 m_highlight = 0xFF0000FFu;
    uint32 m_savedLight = 0;
    tbTween m_tween;
    tbAnimComponent* m_sparkles[kSparkles] = {};
};
