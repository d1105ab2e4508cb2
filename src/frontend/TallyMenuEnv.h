#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbController;
class tbTextComponent;

/// The stage tally after a stage played by two: on a theatre stage the curtains open, each
/// player's enemies defeated, deaths and gold collected count up category by category, the
/// pedestals rise with the scores, the winner is named and the game goes on to the level map
/// (the demo's end in demo mode).
class TallyMenuEnv : public tbEnv, public tbStateListener {
public:
    enum TallyState : int32 { kTallyState_Intro = 0, kTallyState_Count, kTallyState_Reveal, kTallyState_Winner };
    enum TallyCategory : int32 {
        kTallyCategory_Enemies = 0,
        kTallyCategory_Deaths,
        kTallyCategory_Gold,
        kTallyCategoryCount,
    };
    static constexpr int32 kPlayerCount = 2;
    static constexpr int32 kTrumpetCount = 6;
    static constexpr int32 kMinMaxScore = 5000;
    static constexpr int32 kMaxScore = 99999;
    static constexpr f32 kCountDelay = 0.4f;
    /// No category counts for longer than this.
    static constexpr f32 kCountBound = 3.0f;
    static constexpr f32 kSkipFrom = 0.25f;
    static constexpr f32 kStepTime = 2.0f;
    static constexpr f32 kWinnerSkipFrom = 1.0f;
    static constexpr f32 kWinnerLeave = 10.0f;
    static constexpr f32 kCurtainOpen = 13.6f;
    static constexpr const char* kBundle = "menus/tallyScreen.anb";
    static constexpr const char* kStrings = "loctext/menus.stb";

    /// Where a confetti trumpet was asked for; the screen keeps the places and makes no trumpet.
    struct TrumpetSpawn {
        tbVector3 position;
        bool facesLeft;
        int32 order;
        f32 delay;
        f32 depth;
    };

    TallyMenuEnv();
    ~TallyMenuEnv() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    void SetPedestalHeight(int32 player, f32 fraction, bool store);
    /// Once per screen: three trumpets on each side.
    void SpawnTrumpets();

    /// The session's figure of a player for a category; 0 for any other category.
    static int32 GetCategoryValue(int32 player, int32 category);
    static int32 GetWeight(int32 category);
    /// Figures counted per 1/60 s before the three-second bound takes over.
    static f32 GetCountRate(int32 category);
    /// The running sum of a player's weighted figures, never below 0 after a category.
    static int32 SumScore(const int32 values[kTallyCategoryCount]);
    /// The count shown `t` seconds into a category whose largest figure is `largest`.
    static f32 GetCountValue(f32 t, int32 category, int32 largest);
    /// 1 when player 1 scored more, else 0 (a tie names player 0 and both celebrate).
    static int32 PickWinner(int32 score0, int32 score1) { return score0 < score1 ? 1 : 0; }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetCategory() const { return m_currentCategory; }
    int32 GetMaxScore() const { return m_maxScore; }
    int32 GetScore(int32 player) const { return m_scores[player]; }
    int32 GetDisplayScore(int32 player) const { return m_displayScores[player]; }
    f32 GetPedestalFraction(int32 player) const { return m_pedestalFractions[player]; }
    int32 GetWinner() const { return m_winner; }
    bool IsPlayerDone(int32 player) const { return m_countDone[player] != 0; }
    tbTextComponent* GetCategoryText() const { return m_categoryText; }
    tbTextComponent* GetScoreText(int32 player) const { return m_scoreTexts[player]; }
    tbAnimComponent* GetHero(int32 player) const { return m_heroes[player]; }
    tbAnimComponent* GetPedestal(int32 player) const { return m_pedestals[player]; }
    const std::vector<TrumpetSpawn>& GetTrumpets() const { return m_trumpets; }
    const std::vector<int32>& GetSoundLog() const { return m_soundLog; }

private:
    void UpdateCount(bool skip);
    void UpdateReveal(bool skip);
    void EnterWinner();
    void UpdateWinner(bool skip);
    void StopCountSounds();
    void SetCurtains(f32 d);
    void Play(int32 event);
    bool ReadSkip();
    const char* Text(const char* key) const;

    tbStateComponent m_state;
    tbSoundComponent m_sounds;
    tbStringTable m_strings;
    tbVector3 m_loserOffsets[kPlayerCount];
    int32 m_maxScore = 0;
    f32 m_pedestalFractions[kPlayerCount] = {};
    f32 m_tickTimer = 0.0f;
    f32 m_frameDt = 0.0f;
    tbTween m_winnerTween;
    tbTween m_curtainTween;
    int32 m_winner = 0;
    uint8 m_countStarted[4] = {};
    uint8 m_countDone[4] = {};
    int32 m_displayScores[kPlayerCount] = {};
    int32 m_shown[kPlayerCount] = {};
    tbAnimComponent* m_roof = nullptr;
    tbAnimComponent* m_stage = nullptr;
    tbAnimComponent* m_curtains[4] = {};
    tbAnimComponent* m_heroes[kPlayerCount] = {};
    tbAnimComponent* m_pedestals[kPlayerCount] = {};
    tbTextComponent* m_titleText = nullptr;
    tbTextComponent* m_categoryText = nullptr;
    tbTextComponent* m_labels[kPlayerCount] = {};
    tbTextComponent* m_scoreTexts[kPlayerCount] = {};
    int32 m_currentCategory = 0;
    uint8 m_playerCount = kPlayerCount;
    f32 m_countValue = 0.0f;
    int32 m_scores[kPlayerCount] = {};
    bool m_deathSoundsPlayed = false;
    bool m_enemySoundPlayed = false;
    bool m_countFinished = false;
    bool m_revealPlayed = false;
    bool m_trumpetsSpawned = false;
    bool m_winnerSoundA = false;
    bool m_winnerSoundB = false;
    std::vector<TrumpetSpawn> m_trumpets;
    std::vector<int32> m_soundLog;
};
