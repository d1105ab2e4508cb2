#pragma once

#include <cstddef>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "sound/tbSoundComponent.h"
#include "framework/MenuLevel.h"
#include "world/tbEnv.h"

class FloatingCrown;
class PlayerIndicator;
class TextColorCycle;
class TiledRectAnim;
class tbAnimComponent;
class tbComponent;
class tbTextComponent;

/// The screen after every versus match, target run and story battle. It stands the fighters in
/// columns, counts one result category after another (KOs, lives left, gold, or the score) and
/// raises each column with its count, names the winners, shows each fighter's statistics panel,
/// waits until every player has confirmed and leaves for the set-up (or the reveal of a waiting
/// unlock). It writes back only the win and auto-balance counters, the target high scores and
/// the story placings.
class BattleTallyScreen : public tbEnv {
public:
    static constexpr int32 kSlotCount = 8;
    static constexpr int32 kTallyCategoryCount = 4;
    static constexpr int32 kStatCount = 11;
    enum Category : int32 { kCategory_Score = 0, kCategory_KOs = 1, kCategory_Lives = 2, kCategory_Gold = 3 };
    enum Stat : int32 {
        kStat_KOs = 0,
        kStat_Deaths = 1,
        kStat_Damage = 2,
        kStat_Gems = 3,
        kStat_Food = 4,
        kStat_Powerups = 5,
        kStat_Time = 6,
        kStat_Score = 7,
        kStat_TargetsHit = 8,
        kStat_Chain = 9,
        kStat_Accuracy = 10,
    };
    enum State : int32 {
        kState_Opening = 0,
        kState_Counting = 1,
        kState_Pause = 2,
        kState_Spotlight = 3,
        kState_SlideOut = 4,
        kState_Results = 5,
    };
    static constexpr int32 kTotalCap = 99999;
    static constexpr f32 kReadyLock = 60.0f;
    static constexpr f32 kReadyLockAfterPress = 20.0f;
    /// The session flag of a demonstration run, and the tallies it shows before the demo ends.
    static constexpr int32 kDemoFlag = 233;
    static constexpr int32 kDemoTallies = 3;
    /// The sprites of one curtain set: pairs, the left one plain and the right one mirrored,
    /// stacked upward.
    static constexpr int32 kCurtainCount = 8;
    static constexpr int32 kHornCount = 6;
    static constexpr int32 kBackdropPaletteCount = 4;
    static constexpr int32 kMusicEvent = 846;

    /// The fighter (by slot character) whose moles celebrate beside it, and how the tally makes
    /// them: the game installs the factory; without one the fighter celebrates alone.
    static constexpr int32 kMoleCharacter = 7;
    using CelebrationFactory = tbComponent* (*)(tbAnimComponent* followed);
    static void SetCelebrationFactory(CelebrationFactory factory) { s_celebrationFactory = factory; }
    static CelebrationFactory GetCelebrationFactory() { return s_celebrationFactory; }
    /// The spotlight's black backdrop: a square of black tiles behind the winners' portraits.
    static constexpr int32 kBlackoutTiles = 19;

    BattleTallyScreen();
    ~BattleTallyScreen() override;

    void Update(float dt) override;

    /// The x of column `k` of `n` columns: only 2, 3 and 4 columns are spread out.
    static f32 GetColumnX(int32 k, int32 n);
    /// The statistics time text: minutes, seconds and hundredths below an hour, else hours,
    /// minutes and seconds; 0:00:00 for a negative or non-finite time.
    static void FormatStatTime(f32 seconds, char* out, int32 size);
    /// How a language's statistics rows stand: added to the first row's height, the step between
    /// rows, how far each value sits below its row and how far the labels move left.
    struct TallyStatLayout {
        f32 lift = 0.0f;
        f32 rowStep = 1.0f;
        f32 valueDrop = 0.0f;
        f32 labelShift = 0.0f;
    };
    static TallyStatLayout GetStatLayout(int32 language);
    /// The pulse colours of a best value: the player colour lightened toward white in thirds.
    static void GetBestColors(uint32 colour, uint32 out[3]);

    /// The raw value of a category for a slot, before its weight; a team's sum outside the
    /// target and story kinds.
    int32 GetCategoryValue(int32 slot, int32 category) const;
    int32 GetPlayerCategoryValue(int32 slot, int32 category) const;
    /// A statistic of the panel table (0 for an index outside it).
    int32 GetStat(int32 slot, int32 index) const;
    /// Fills a row's label and value and decides its best highlight.
    void SetStatRow(int32 slot, int32 index);
    void ShowStatPanels();
    /// Sets a column's height (0 to 1).
    void SetColumnHeight(int32 slot, f32 height);
    /// The exit: the next state after the tally.
    void Leave();

    int32 GetState() const { return m_state; }
    f32 GetStateTime() const { return m_stateTime; }
    int32 GetCurrentCategory() const { return m_currentCategory; }
    int32 GetColumnCount() const { return m_columnCount; }
    bool IsPresent(int32 slot) const { return IsSlot(slot) && m_column[slot] >= 0; }
    f32 GetColumnXOf(int32 slot) const { return IsSlot(slot) ? m_columnX[slot] : 0.0f; }
    f32 GetColumnHeight(int32 slot) const { return IsSlot(slot) ? m_height[slot] : 0.0f; }
    int32 GetShown(int32 slot) const { return IsSlot(slot) ? m_shown[slot] : 0; }
    int32 GetWeighted(int32 slot, int32 category) const;
    f32 GetWeight(int32 category) const;
    int32 GetTotal(int32 slot) const { return IsSlot(slot) ? m_total[slot] : 0; }
    int32 GetLargestTotal() const { return m_largestTotal; }
    bool IsOut(int32 slot) const { return IsSlot(slot) && m_out[slot]; }
    bool IsReady(int32 slot) const { return IsSlot(slot) && m_ready[slot]; }
    int32 GetWinnerCount() const { return m_winnerCount; }
    int32 GetWinner(int32 i) const { return (i >= 0 && i < m_winnerCount) ? m_winners[i] : -1; }
    int32 GetSingleWinner() const { return m_singleWinner; }
    /// The winner who speaks in the spotlight (-1 before it) and the victory line it was given
    /// (null when none).
    int32 GetSpeaker() const { return m_speaker; }
    const char* GetVictoryLine() const { return m_victoryLine; }
    /// The spotlight waits this long for its victory line to be read.
    static constexpr f32 kSpotlightLineTime = 2.0f, kSpotlightMaxTime = 10.0f;
    /// A pad gone this long counts as lost: its player is made ready once the results have run
    /// kLostPadReadyTime, and it no longer blinks in the spotlight.
    static constexpr f32 kLostPadTime = 0.5f, kLostPadReadyTime = 3.0f;
    /// How long the human slot's pad has been gone (0 while it is there, for the keyboard, a
    /// computer and a slot without a channel).
    f32 GetLostPadTime(int32 slot) const { return IsSlot(slot) ? m_padLostTime[slot] : 0.0f; }
    /// The speaker's pad blinked in its colour this frame (the winners alone may then read the
    /// victory line on).
    bool IsSpeakerBlinking() const { return m_speakerBlinking; }
    bool IsStatShown(int32 slot, int32 index) const;
    bool IsStatBest(int32 slot, int32 index) const;
    tbTextComponent* GetStatValue(int32 slot, int32 index) const;
    tbTextComponent* GetStatLabel(int32 slot, int32 index) const;
    tbTextComponent* GetResultText() const { return m_resultText; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    tbTextComponent* GetCategoryText() const { return m_categoryText; }
    tbAnimComponent* GetFighterSprite(int32 slot) const { return IsSlot(slot) ? m_fighter[slot] : nullptr; }
    /// The crown floating over the slot's fighter (the king in his crown costume); null otherwise.
    FloatingCrown* GetFighterCrown(int32 slot) const { return IsSlot(slot) ? m_crown[slot] : nullptr; }
    tbTextComponent* GetPlacingText(int32 slot) const { return IsSlot(slot) ? m_placingText[slot] : nullptr; }
    /// The call that names the key a player presses to be ready, shown until he is.
    tbTextComponent* GetPressText(int32 slot) const { return IsSlot(slot) ? m_pressText[slot] : nullptr; }
    tbTextComponent* GetCountText(int32 slot) const { return IsSlot(slot) ? m_valueText[slot] : nullptr; }
    int32 GetLeaveCount() const { return m_leaveCount; }
    /// The sequence the slot's fighter plays (empty without one).
    const char* GetFighterPose(int32 slot) const { return IsSlot(slot) ? m_pose[slot] : ""; }
    /// The staging: curtain set 0 opens over the stage, set 1 closes and opens again around the
    /// spotlight.
    tbAnimComponent* GetCurtain(int32 set, int32 i) const;
    /// The stage's level, its layers and the camera that sees them.
    const MenuLevel& GetStage() const { return m_stage; }
    tbAnimComponent* GetRoof() const { return m_roof; }
    tbAnimComponent* GetPedestal(int32 slot) const { return IsSlot(slot) ? m_pedestal[slot] : nullptr; }
    tbAnimComponent* GetFlag(int32 slot) const { return IsSlot(slot) ? m_flag[slot] : nullptr; }
    tbAnimComponent* GetPortrait(int32 slot) const { return IsSlot(slot) ? m_portrait[slot] : nullptr; }
    tbAnimComponent* GetBackdrop(int32 i) const { return (i >= 0 && i < 2) ? m_backdrop[i] : nullptr; }
    TiledRectAnim* GetBlackout() const { return m_blackout; }
    /// The palette phase of the cycling spotlight backdrop (the first backdrop sprite).
    f32 GetBackdropPhase() const { return m_backdropPhase; }
    /// The moles celebrating beside the slot's fighter (null for every other fighter).
    tbComponent* GetCelebration(int32 slot) const { return IsSlot(slot) ? m_celebration[slot] : nullptr; }
    /// The palette entry (0 to 3) the backdrops show while the portraits slide out.
    int32 GetBackdropPaletteEntry() const { return m_backdropEntry; }
    /// Where a winner's portrait stands in the spotlight, and which way it faces (+1 right).
    tbVector3 GetPortraitPlace(int32 i) const;
    int32 GetPortraitFacing(int32 i) const;
    int32 GetHornCount() const { return m_hornCount; }
    TiledRectAnim* GetPanelFrame(int32 slot) const { return IsSlot(slot) ? m_panelFrame[slot] : nullptr; }
    PlayerIndicator* GetIndicator(int32 slot) const { return IsSlot(slot) ? m_indicator[slot] : nullptr; }
    /// The tag that rides above a slot's column while the totals count.
    tbTextComponent* GetNameText(int32 slot) const { return IsSlot(slot) ? m_nameText[slot] : nullptr; }
    /// The pulse of a best value's text (null when it does not pulse).
    TextColorCycle* GetStatPulse(int32 slot, int32 index, bool value) const;

private:
    MenuLevel m_stage;
    static bool IsSlot(int32 slot) { return slot >= 0 && slot < kSlotCount; }
    const char* String(const char* key) const;
    tbTextComponent* MakeText(const char* text, f32 x, f32 y, f32 z, uint32 colour, bool visible);
    void Build();
    void BuildColumns();
    void BuildTitle();
    void BuildStatRows(int32 slot);
    void ComputeValues();
    void SetState(int32 state);
    void EnterState(int32 state);
    void UpdateState(f32 dt);
    void UpdateCounting(bool pressed);
    void NextCategory();
    /// The sound of a frame whose shown numbers changed, by category.
    void PlayCountSound(int32 category);
    void EnterSpotlight();
    /// The speaking winner's pad blinks between its colour and white while it is there.
    void UpdateSpeakerLight(f32 t);
    void EnterResults();
    /// A story match's winners are the slots with the best total.
    void PickStoryWinners();
    void CollectWinners(bool story);
    void ShowPlacings();
    /// The targets mode's line: the players' summed score against the stage's high score, kept when beaten.
    void ComposeTargetsResult(char* text, size_t size);
    /// The winners' line; returns its colour (the winner's, or the mixed teams' one).
    uint32 ComposeWinnersResult(char* text, size_t size);
    void PoseResults();
    void UpdateReady(f32 dt);
    void ShowCategory();
    /// The slot's fighter plays `pose` `loops` times (-1 endless) when its bundle has it.
    void SetPose(int32 slot, const char* pose, int32 loops);
    /// The slot's fighter as the character rules number it (its character entry); -1 without one.
    int32 GetSlotCharacter(int32 slot) const;
    void UpdatePoses();
    bool HumanPressed(const char* action) const;
    bool SlotPressed(int32 slot, const char* action) const;
    bool IsStoryKind() const;
    bool IsTargetsMode() const;
    bool IsWideLayout() const;
    /// Makes a sprite follow the screen's root, so that its offset places it.
    /// Places the texts over a column's fighter.
    void PlaceOverHead(int32 slot);
    /// How far a column's fighter reaches above where it stands.
    f32 FighterHeight(int32 slot) const;
    void Anchor(tbAnimComponent* sprite);
    tbAnimComponent* MakeSprite(const char* bundle, const char* sequence, f32 x, f32 y, f32 z, bool visible);
    void BuildStaging();
    void BuildPortrait(int32 slot);
    void BuildPanel(int32 slot);
    void PlaceCurtains(int32 set, f32 x);
    void UpdateSpotlight(f32 before, f32 t);
    void UpdateSlideOut(f32 before, f32 t);
    /// The cycling backdrop runs down its palette while the spotlight and the slide-out last.
    void CycleBackdrop(f32 dt);
    void ExitState(int32 state);
    void FireConfetti();
    void PulseBest(int32 slot, int32 index);

    tbStringTable m_strings;
    tbSoundComponent m_sound;
    int32 m_state = -1;
    int32 m_requested = kState_Opening;
    f32 m_stateTime = 0.0f;
    int32 m_column[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    f32 m_columnX[kSlotCount] = {};
    f32 m_height[kSlotCount] = {};
    int32 m_total[kSlotCount] = {};
    int32 m_shown[kSlotCount] = {};
    bool m_out[kSlotCount] = {};
    bool m_ready[kSlotCount] = {};
    f32 m_readyTime[kSlotCount] = {};
    bool m_finished[kSlotCount] = {};
    /// Each fighter's two count sounds, once a category: still counting, and done.
    bool m_countingSoundPlayed[kSlotCount] = {};
    bool m_doneSoundPlayed[kSlotCount] = {};
    bool m_allCounted = false;
    const char* m_pose[kSlotCount] = {"", "", "", "", "", "", "", ""};
    int32 m_columnCount = 0;
    int32 m_weighted[kSlotCount][kTallyCategoryCount] = {};
    int32 m_largest[kTallyCategoryCount] = {};
    int32 m_largestTotal = 0;
    int32 m_currentCategory = kCategory_KOs;
    int32 m_winners[kSlotCount] = {};
    int32 m_winnerCount = 0;
    int32 m_singleWinner = -1;
    int32 m_speaker = -1;
    bool m_speakerBlinking = false;
    f32 m_padLostTime[kSlotCount] = {};
    void UpdateLostPads(f32 dt);
    const char* m_victoryLine = nullptr;
    bool m_anyOut = false;
    bool m_locked = false;
    bool m_humanPressed = false;
    f32 m_lastKoSound = -1.0f;
    int32 m_leaveCount = 0;
    tbAnimComponent* m_fighter[kSlotCount] = {};
    FloatingCrown* m_crown[kSlotCount] = {};
    tbTextComponent* m_titleText = nullptr;
    tbTextComponent* m_resultText = nullptr;
    tbTextComponent* m_categoryText = nullptr;
    tbTextComponent* m_placingText[kSlotCount] = {};
    tbTextComponent* m_readyText[kSlotCount] = {};
    tbTextComponent* m_pressText[kSlotCount] = {};
    tbTextComponent* m_nameText[kSlotCount] = {};
    tbTextComponent* m_valueText[kSlotCount] = {};
    tbTextComponent* m_statLabel[kSlotCount][kStatCount] = {};
    tbTextComponent* m_statValue[kSlotCount][kStatCount] = {};
    bool m_statBest[kSlotCount][kStatCount] = {};
    TextColorCycle* m_statPulse[kSlotCount][kStatCount][2] = {};

    tbTween m_curtainTween;
    tbTween m_resultsTween;
    tbTween m_fallTween;
    tbTween m_portraitTween[kSlotCount];
    bool m_falling = false;
    f32 m_fallFrom[kSlotCount] = {};
    f32 m_sinkFrom[kSlotCount] = {};
    tbAnimComponent* m_curtain[2][kCurtainCount] = {};
    tbAnimComponent* m_roof = nullptr;
    tbAnimComponent* m_backdrop[2] = {};
    TiledRectAnim* m_blackout = nullptr;
    tbComponent* m_celebration[kSlotCount] = {};
    static CelebrationFactory s_celebrationFactory;
    tbAnimComponent* m_pedestal[kSlotCount] = {};
    tbAnimComponent* m_flag[kSlotCount] = {};
    tbAnimComponent* m_portrait[kSlotCount] = {};
    TiledRectAnim* m_panelFrame[kSlotCount] = {};
    PlayerIndicator* m_indicator[kSlotCount] = {};
    int32 m_backdropEntry = 0;
    f32 m_backdropPhase = 0.0f;
    int32 m_hornCount = 0;
    f32 m_defeatShift[kSlotCount] = {};
    f32 m_bob[kSlotCount] = {};
    f32 m_clock = 0.0f;
};
