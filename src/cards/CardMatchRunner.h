#pragma once

#include <string>

#include "cards/CardBoardModel.h"
#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CardGameEnv;
class tbRandomStream;
class tbTextComponent;
struct CardAIRecord;
struct CardMatchParams;

/// The developer's screen for trying card matches and balancing the computer opponent: a page
/// of option lines; one round starts a real match on its screen, more rounds are played at
/// once, computer against computer, on the opponent's board model, and tallied by how they
/// ended. It can also deal random decks under limits on arrows and card features. Its
/// settings outlive it, so a match started from it comes back to the same page.
class CardMatchRunner : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardMatchRunner)

public:
    static constexpr int32 kLineCount = 38;
    static constexpr int32 kMaxRounds = 524288;
    static constexpr int32 kMaxArrows = 48;
    static constexpr int32 kStartArrowsMax = 64;
    /// Gems with rocks, and gems with pits, stay below this many.
    static constexpr int32 kObstacleLimit = 8;
    /// The first of the two sides' twelve deck lines.
    static constexpr int32 kFirstDeckLine = 14;
    static constexpr int32 kDeckLinesPerSide = 12;

    /// The card features a generated deck can ask for.
    enum Feature : int32 {
        kFeature_Double,
        kFeature_Bomb,
        kFeature_Blocker,
        kFeature_Countdown,
        kFeature_Switch,
        kFeature_Conveyor,
        kFeature_Slammer,
        kFeature_GraveWalker,
        kFeature_Fan,
        kFeatureCount,
    };
    struct Features {
        int32 arrows = 0;
        int32 counts[kFeatureCount] = {};
    };

    /// How a simulated round ended.
    enum EndReason : int32 {
        kEnd_Unknown,
        kEnd_AIWinner,
        kEnd_Blocked,
        kEnd_GemsLocked,
        kEnd_OutOfCards,
        kEnd_CenterFull,
        kEnd_NoValidMoves,
        kEndReasonCount,
    };

    struct Settings {
        int32 ai[2] = {0, 0};
        int32 battle = 0;
        int32 board = 0;
        int32 rounds = 1;
        int32 deckMode[2] = {0, 0};
        int32 logLevel = 0;
        int32 gems = 3;
        int32 rocks = 0;
        int32 pits = 0;
        int32 boardSize = 3;
        bool autoAI = true;
        bool fastAI = false;
        int32 arrowsMin[2] = {16, 16};
        int32 arrowsMax[2] = {kStartArrowsMax, kStartArrowsMax};
        int32 balance[2] = {0, 0};
        int32 quota[2][kFeatureCount] = {};
    };

    struct Tally {
        int32 wins[2] = {0, 0};
        int32 draws = 0;
        int32 reasons[kEndReasonCount] = {};
    };

    /// `owner` may be null: the runner then only simulates.
    explicit CardMatchRunner(CardGameEnv* owner);
    ~CardMatchRunner() override;

    void Update(float dt) override;

    /// The process-wide settings.
    static Settings& GetSettings();
    static void ResetSettings();

    void ChangeOption(int32 line, int32 step);
    std::string FormatOption(int32 line) const;
    int32 GetSelection() const { return m_selection; }
    const std::string& GetResultText() const { return m_resultText; }

    /// The confirm input: the self-test, then a simulation or a match.
    void Confirm();
    /// A side's 16 cards by its deck mode; a generated deck leaves 0 where nothing fits.
    static void BuildDeck(int32 side, int32 out[kCardDeckSize]);
    static uint32 CardRecordCellWord(const CardRecord& card);
    static Features CountCardFeatures(uint32 cellWord);
    /// Plays a position of the computer opponent and says what it saw; false without board 10.
    static bool RunSelfTest();
    /// Plays the set number of rounds on the board model and reports them.
    Tally Simulate();
    CardMatchParams BuildMatchParams() const;

protected:
    void UpdateState() override;

private:
    static void LayoutOfBoard(const CardBoardRecord& record, CardBoardModel& model);
    static void DrawObstacles(CardBoardModel& model, const CardBattleRecord* battle, tbRandomStream& stream);
    static int32 PlayRound(const CardBoardModel& start, const CardAIRecord* profiles[2], const CardBattleRecord* battle,
                           int32 round, int32* reason);
    struct RoundPlay;
    /// The first side's deck by its mode; the second's is the battle's opponent deck if one is set.
    static void BuildRoundDecks(const CardBattleRecord* battle, int32 decks[2][kCardDeckSize]);
    static void DealHands(RoundPlay& play);
    /// One move of the mover; the round's end reason, or kEnd_Unknown while it goes on.
    static int32 PlayTurn(RoundPlay& play, const CardAIRecord& profile, tbRandomStream& stream);
    static int32 ApplyTurnMove(RoundPlay& play, const CardBoardModel& view, const CardAIMove& move);
    void Report(const Tally& tally);
    void RefreshLines();
    tbTextComponent* MakeText(const char* text, f32 x, f32 y, f32 scale);

    CardGameEnv* m_owner;
    tbStateComponent m_state;
    int32 m_selection = 0;
    std::string m_resultText;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_result = nullptr;
    tbTextComponent* m_lines[kLineCount] = {};
};
