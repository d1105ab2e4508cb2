#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "anim/tbTween.h"
#include "cards/CardBoardAction.h"
#include "cards/CardBoardModel.h"
#include "cards/CardDataFormat.h"
#include "cards/CardMatchParams.h"
#include "cards/CardPiece.h"
#include "core/tbList.h"
#include "core/tbRandomStream.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbController;
class tbGameCamera;
class tbGameFlowTransitionFade;
class tbLayerManager;
class tbTextComponent;
class tbTexture;
class tbParticleEffectComponent;
class CardBossPowerPlate;
class CardButtonCallout;
class CardCursor;
class CardDeckManager;
class CardGameCard;
class CardInfoPanel;
class CardInfoPlate;
class CardMatchSetup;
class CardResultsPrompt;
class CardRoundPlate;
class CardTutorialArrow;
class PauseMenu;
class TextColorCycle;

/// Why a placement or a push is refused; 0 is a legal move.
enum CardPlaceResult : int32 {
    kPlaceOk = 0,
    kPlaceOccupied = 1,
    kPlaceGemSlot = 2,
    kPlaceNoArrow = 3,
    kPlaceBlocked = 4,
    kPlaceEdgeHorizontal = 5,
    kPlaceEdgeVertical = 6,
    kPlaceInvalidCell = 7,
    kPlaceRock = 8,
    kPlaceWall = 9,
};

/// Push directions on the board; the opposite of d is (d + 2) % 4.
enum CardDirection : int32 {
    kCardDirUp = 0,
    kCardDirLeft = 1,
    kCardDirDown = 2,
    kCardDirRight = 3,
};
constexpr int32 kCardDirCount = 4;

/// One card match: the board with its gems, rocks and pits, both sides' decks, draw piles and
/// hands, the table picture and every sprite of the match, the push rules, and the moves
/// played on the board as timed actions. Its owner adds it to a screen as a component.
class CardGameManager : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardGameManager)

public:
    /// The fixed match states; other parts of the card game test and set them directly.
    /// The stages a move plays in order (ExecuteMove): laying out the placed card's push, playing
    /// it, the slammers, the conveyors across and then up and down, the countdowns, their pause.
    enum MoveStage : int32 {
        kMoveStage_Start = 0,
        kMoveStage_Placement = 1,
        kMoveStage_Slammers = 2,
        kMoveStage_ConveyorsAcross = 3,
        kMoveStage_ConveyorsUpDown = 4,
        kMoveStage_Countdowns = 5,
        kMoveStage_Pause = 6,
        kMoveStage_Done = 7,
    };
    enum MatchState : int32 {
        kMatchStateDeal = 0,
        kMatchStateIntro = 1,
        kMatchStateTurnStart = 2,
        kMatchStateTutorialLine = 3,
        kMatchStatePause = 4,
        kMatchStateNextSide = 5,
        kMatchStateComputerThinking = 6,
        kMatchStateChooseCard = 7,
        kMatchStateChooseCell = 9,
        kMatchStateTutorialHint = 10,
        kMatchStateInspect = 11,
        kMatchStateCheatCard = 12,
        kMatchStateExtraMoves = 13,
        kMatchStateGemFlip = 14,
        kMatchStateTransmuteHand = 15,
        kMatchStateBossPowerIntro = 16,
        kMatchStateBossPowerStrike = 17,
        kMatchStateBossPowerEnd = 18,
        kMatchStateMove = 19,
        kMatchStateResult = 20,
        kMatchStateResultBanner = 21,
        kMatchStateEndPlate = 22,
        kMatchStateClearBoard = 23,
        kMatchStateChoosePrize = 24,
        kMatchStateAward = 25,
        kMatchStateFade = 26,
        kMatchStateDeckEdit = 27,
        kMatchStateLeave = 28,
    };
    /// The kinds of table a match is played on.
    enum Table : int32 {
        kTable_Wood = 0,
        kTable_CinderCitadel = 1,
        kTable_Hawfel = 2,
        kTable_Tower = 3,
        kTable_Cardia = 4,
    };
    static constexpr int32 kSides = 2;
    static constexpr int32 kHandSlots = 3;
    static constexpr int32 kCheatSlots = 3;
    static constexpr int32 kMaxGems = 8;
    static constexpr int32 kMaxRocks = 8;
    static constexpr int32 kMaxPits = kCardBoardCells;
    static constexpr int32 kDeckCapacity = 32;
    static constexpr int32 kRibbonPieces = 16;
    static constexpr int32 kSparkleCount = 20;
    static constexpr int32 kTableStarSlots = 144;
    static constexpr int32 kTableStarCount = 81;
    static constexpr int32 kPegs = 4;
    static constexpr int32 kStrips = 4;
    static constexpr f32 kCardDepth = 8.0f;
    /// The save slot's statistic of cards the player pushed.
    static constexpr int32 kStatPushedCards = 15;
    /// The deal's lead before the banner: 2.75 s plus half of a card's 1.3 s deal timing.
    static const f32 kDealLeadTime;

    struct CellPos {
        int32 x = -1;
        int32 y = -1;
    };
    struct GemSlot {
        int32 x = -1;
        int32 y = -1;
        tbAnimComponent* object = nullptr;
    };
    struct Pit {
        int32 x = -1;
        int32 y = -1;
        tbAnimComponent* object = nullptr;
        bool covered = false;
        bool coveredAtSnapshot = false;
    };
    /// The frame pieces of one cell: its graveyard or play piece, pegs and strips.
    struct CellFrame {
        tbAnimComponent* piece = nullptr;
        tbAnimComponent* pegs[kPegs] = {};
        tbAnimComponent* strips[kStrips] = {};
    };
    /// The move being carried out on the board.
    struct CardMove {
        CardGameCard* card = nullptr;
        int32 x = -1;
        int32 y = -1;
        int32 dx = 0;
        int32 dy = 0;
    };
    using ActionList = std::vector<CardBoardAction>;

    /// The boss powers, as `m_bossAttack` names them.
    enum BossPower : int32 {
        kBossPower_None = 0,
        kBossPower_Meteor = 1,
        kBossPower_Transmute = 2,
        kBossPower_Scratch = 3,
        kBossPower_Lightning = 4,
    };
    static constexpr int32 kBossMarkers = 5;
    static constexpr int32 kBossEffects = 5;
    static constexpr int32 kStormBoltCount = 40;
    /// One announcement sprite of a boss power, a turn ahead of the strike.
    struct BossAttackMarker {
        CardGameManager* owner = nullptr;
        f32 time = 0.0f;
        /// Seconds until every marker is reset; 0 = not ending.
        f32 endTimer = 0.0f;
        f32 emitTimer = 0.0f;
        f32 phaseA = 0.0f;
        f32 phaseB = 0.0f;
        int32 row = 0;
        int32 column = 0;
        /// -1 after a reset, 0 shown, 2 going away.
        int32 phase = -1;
        CardGameCard* card = nullptr;
        tbAnimComponent* flame = nullptr;
        /// Counts the marker's time; true on the frame its end timer runs out.
        bool Advance(f32 dt) {
            time += dt;
            if (endTimer <= 0.0f) return false;
            endTimer -= dt;
            return endTimer <= 0.0f;
        }
    };
    /// What the turn schedule of a power sees: both sides' turn starts, the offset that a
    /// cancelled transmutation adds, the boss and whose turn begins.
    struct BossSchedule {
        int32 bossId;
        int32 attack;
        int32 t0;
        int32 t1;
        int32 transmuteOffset;
        int32 currentPlayer;
        int32 markerCount;
    };
    /// The power is announced at this turn start.
    static bool IsBossAttackDue(const BossSchedule& s);
    /// The power strikes at this turn start (the transmutation's marker check aside).
    static bool IsBossAttackTurn(const BossSchedule& s);
    /// The meteor's row from each row's count of cards and its exclusion; 2 when none is kept.
    static int32 ChooseMeteorRow(const int32 counts[kCardBoardSize], const bool excluded[kCardBoardSize]);

    explicit CardGameManager(const CardMatchParams& params);
    ~CardGameManager() override;
    CardGameManager(const CardGameManager&) = delete;
    CardGameManager& operator=(const CardGameManager&) = delete;

    void Update(float dt) override;

    /// Switches the gameplay passes the match hides off again, puts the match camera on its
    /// passes, holds the background archive and sets the controller light: the constructor does
    /// it, and a screen does it again once a replaced match has been deleted.
    void TakeScreen();
    /// Zooms the match's camera out and lowers it when the view cannot hold the board and the
    /// key plate under it.
    void FitBoardInView();
    /// Lays the whole match out from the params and starts the state machine at the deal.
    void SetUpMatch(const CardMatchParams& params);
    /// Removes and deletes everything the set-up made.
    void TearDownMatch();
    /// The step after a move has settled: the other side's turn, refilled hands and the end
    /// checks.
    void EndTurn(bool keepLooks);
    /// The looping preview of a move on the real board, undone again before each restart.
    void StepPushFeedback(CardGameCard* card, int32 x, int32 y, int32 dx, int32 dy, bool reset, bool fast);

    // The board and its rules.
    const char* SetUpBoard(const CardBoardRecord& board, std::vector<CardGameCard*> preplaced[kSides]);
    void PlaceGem(int32 index, int32 x, int32 y);
    void PlacePit(int32 row, int32 column);
    /// The rock card of rock `index` on its cell; dropped from above the board or placed at once.
    CardGameCard* CreateRock(int32 index, bool drop);
    static int32 MatchMusicEvent(int32 battleIndex, int32 theme, uint32 random);
    void PlayMatchMusic(int32 battleIndex);
    void StopMatchMusic();
    CardPlaceResult TestPlacement();
    CardPlaceResult TestPush(CardGameCard* card, int32 x, int32 y, int32 dx, int32 dy, bool requireCard);
    void CountGems(int32 count[kSides]) const;
    bool HasAllGems() const;
    bool IsGemSlot(int32 x, int32 y) const;
    bool IsGemSlotPosition(int32 x, int32 y) const;
    int32 FindOpenPit(int32 x, int32 y, bool atSnapshot) const;
    bool CanStandOn(int32 x, int32 y, const CardGameCard* card) const;
    bool IsRockOnGemSlot(const CardGameCard* card) const;
    void FindCardInHand(const CardGameCard* card, int32* player, int32* slot) const;
    bool IsInHand(const CardGameCard* card) const;
    void FindCardOnBoard(const CardGameCard* card, int32* owner, int32* row, int32* column, bool atSnapshot) const;
    bool IsOnBoard(const CardGameCard* card) const;
    void ReturnCardToPile(const CardGameCard* card);
    /// The front entry of a side's pile; card type 0 when the pile is empty.
    CardPiece PopDrawPile(int32 player);
    int32 DrawCards(int32 player);
    /// Deals the front card of a side's pile into a hand slot after `wait` seconds; null when
    /// the pile is empty.
    CardGameCard* DrawInto(int32 player, int32 slot, f32 wait);
    void ClearBoard(int32 what);
    CardGameCard* ReplaceCard(CardGameCard* card, int32 newCardId, int32 newOwner);
    void SaveBoardSnapshot();
    void RestoreBoardSnapshot();
    /// A legal move for the hand of `player` exists somewhere the board cursor can reach.
    bool HasValidMove(int32 player);
    /// A move of `card` may begin at (x, y) as the board stands now: a placement needs an
    /// empty cell and a push a card there, and either needs a cell the card may stand on, as
    /// the board cursor walks only over such cells.
    bool CanBeginMoveAt(int32 x, int32 y, const CardGameCard* card, bool push) const;
    /// Every play cell holds a card.
    bool IsCentreFull() const;

    // Moves on the board.
    /// Starts carrying out `move`: stage 0, with the preview and stop-after-placement flags.
    void BeginMove(const CardMove& move, bool preview, bool stopAfterPlacement);
    bool ExecuteMove(float dt);
    void PlaceMovedCard(CardGameCard* card);
    /// The step the board's actions count their holds by; the frame update stores it.
    void SetFrameStep(f32 step) { m_frameStep = step; }
    int32 BuildPushActions(int32 stage, ActionList& list, CardGameCard* card, int32 x, int32 y, int32 dx, int32 dy,
                           bool preview, bool placeNow);
    bool PlayActions(float dt, ActionList& list, bool preview, bool stopAfterPlacement);
    void CoverPitsUnderCards(bool preview);
    void FreeActionLists();

    // Where things stand.
    tbVector3 CardCellToWorld(int32 x, int32 y, int32 layer) const;
    /// How far the view's bottom edge lies below where it would at the camera's own zoom of 1:
    /// the plates along the bottom keep to that edge. 0 while the board needs no zoom.
    static f32 ViewEdgeDrop(const tbGameCamera* camera);
    /// The camera's place between turns: lowered under the board when the view was zoomed out.
    const tbVector3& GetCameraRest() const { return m_cameraRest; }
    bool IsBoardFitted() const { return m_boardFitted; }
    static tbVector3 CardHandToWorld(int32 slot, int32 side, int32 layer);
    static tbVector3 DeckPilePosition(int32 side);
    tbVector3 CheatSlotPosition(int32 index, int32 layer) const;
    void UpdateGemHud(bool animateLoss, bool animateGain);
    bool FancyAllowed(int32 side) const;

    // Presentation.
    /// Extension pieces of the title ribbon for a title this wide: none up to 11 units, then
    /// one more than the 3.2-unit steps that cover the width beyond 11, at most 16.
    static int32 TitleRibbonPieces(f32 width);
    /// Pieces of the gem-sweep ribbon: the same covering rule beyond 6 units, at least 4.
    static int32 GemSweepPieces(f32 width);
    void StartGemFlash();
    void UpdateLighting();
    bool UpdatePauseMenu(int32 state, f32 dt);
    void UpdateSparkles(f32 dt);
    void UpdateFastForward(int32 state);
    /// The camera's glide and the table's layers that follow it.
    void UpdateTableView(f32 dt);
    void UpdateCheatRow();
    /// The card in hand and the entry arrow follow the cursor while a cell is chosen.
    void UpdateHeldCard(int32 state);
    void UpdateDeckPiles();
    void RemoveFinishedPoofs();
    void RefreshMatchTexts(bool force);
    /// The title of the match: the turn limit when it has one, else the two sides' names.
    void FormatMatchTitle(char* text, size_t size) const;
    void LayoutTitleRibbon();
    void SetBoardVisible(bool show);
    void ShowCellInfo();
    void CancelSelection();
    /// The hand and cheat-row cursor of the current side (or of `side` while inspecting).
    void HandCursorInput(const tbController* controller, int32 side);
    int32 CountCheatCards() const;
    int32 NextFinalBossPower();
    const tbController* TurnController() const;
    void RespawnTableStar(int32 index);
    void UpdateTableStars(f32 dt);
    void UpdateCoinTrail();
    void ProcessFinishedCards();

    // Boss powers.
    bool IsBossAttackDue();
    bool IsBossAttackTurn();
    void LaunchBossAttack();
    void LaunchMeteor();
    void LaunchTransmute();
    void LaunchScratch();
    void UpdateBossMarkers();
    void StartBossPower();
    void EndBossMarkers();
    void ResetParticles();
    void ResetMarker(BossAttackMarker& marker);
    void SetUpBossPower();
    void StrikeBossPower();
    void UpdateBossPower();
    void UpdateTransmutePower();
    void UpdateScratchPower(f32 t, f32 dt);
    void SmashScratchedCard();
    void UpdateScratchGemFall(GemSlot& gem);
    void LandScratchGem(GemSlot& gem, f32 dt);
    void UpdateLightningPower(f32 t);
    void UpdateBossStars(f32 dt);
    void EndBossPower(bool deletePlate);
    bool IsBossPowerRunning() const;
    void ArmStorm();
    void UpdateStorm();
    bool IsStormTimeUp() const { return m_stormActive && m_stormTimer <= 0.0f; }
    /// The storm waits out the opponent's turn.
    void SetStormIdle();
    void SetStormActive(bool active) { m_stormActive = active; }
    bool IsPowerPlateShown() const;
    bool IsPowerPlateGone() const;
    /// The manager's state is one of the cheat card states 12 to 15.
    bool IsCheatCardRunning() const;
    /// Makes the portrait plate of `kind` (deleting an older one) as an owned component.
    CardBossPowerPlate* MakePowerPlate(int32 kind);
    void DeletePowerPlate();
    /// The text key that names the current power on the information plate.
    const char* BossPowerNameKey() const;
    /// Removes and deletes the gem-fall shadows and the scratch claw.
    void DeleteScratchPieces();
    /// The transmutation lost one of its cards: the power ends without a copy.
    void CancelTransmutePower();
    /// Shakes the match camera.
    void ShakeBoard(f32 magnitude, f32 seconds) { Shake(magnitude, seconds); }
    void PlayMatchSound(int32 event) { PlaySound(event); }

    // The computer opponent.
    void BuildBoardModel(int32 player);
    /// Chooses the current side's move, scripted or searched, and makes the computer ready.
    void DecideComputerMove();
    /// Advances `counter` and returns that item of a move list; null past its end.
    const CardMovesListItem* NextListedMove(int32 list, int32& counter) const;
    /// The move would pass the rules on the real board for `player`.
    bool IsLegalMove(int32 player, const CardAIMove& move);
    CardAIMove FirstLegalMove(int32 player, CardAIMove refused);
    const CardBoardModel& GetBoardModel() const { return m_boardModel; }
    const CardAIMove& GetComputerMove() const { return m_computerMove; }
    bool IsComputerReady() const { return m_computerReady; }
    f32 GetThinkDelay() const { return m_thinkDelay; }
    bool IsComputerSide(int32 side) const;
    int32 GetComputerStepCount() const { return m_computerStepCount; }
    uint8 GetComputerStep(int32 index) const { return m_computerSteps[index]; }

    // What the rules, the tests and the screen read.
    int32 GetState() const { return m_stateMachine.GetState(); }
    tbStateComponent& GetStateMachine() { return m_stateMachine; }
    tbEnv& GetBoardEnv() { return m_boardEnv; }
    int32 GetLayout(int32 x, int32 y) const { return m_boardLayout[x + kCardBoardSize * y]; }
    void SetLayout(int32 x, int32 y, int32 word);
    CardGameCard* GetCell(int32 x, int32 y) const { return m_board[x + kCardBoardSize * y]; }
    /// Puts a card on a cell (and into the committed board); the card joins the manager.
    void PutCard(int32 x, int32 y, CardGameCard* card);
    CardGameCard* MakeCard(int32 cardId, int32 owner, bool placed);
    CardGameCard* GetHand(int32 side, int32 slot) const { return m_hands[side][slot]; }
    void SetHand(int32 side, int32 slot, CardGameCard* card);
    int32 GetGemSlotCount() const { return m_gemSlotCount; }
    const GemSlot& GetGem(int32 index) const { return m_gems[index]; }
    int32 GetPitCount() const { return m_pitCount; }
    const Pit& GetPit(int32 index) const { return m_pits[index]; }
    uint32 GetRockCount() const { return m_rockCount; }
    const CellPos& GetRockPos(int32 index) const { return m_rockPos[index]; }
    int32 GetCurrentPlayer() const { return m_currentPlayer; }
    void SetCurrentPlayer(int32 player) { m_currentPlayer = player; }
    int32 GetBattleIndex() const { return m_battleIndex; }
    int32 GetDeckSize(int32 side) const { return m_deckSize[side]; }
    const CardPiece& GetDeckPiece(int32 side, int32 index) const { return m_pHandCardDeck[side][index]; }
    const CardPiece& GetStartingPiece(int32 side, int32 index) const { return m_startingDecks[side][index]; }
    int32 GetWonCardEntry(int32 side, int32 index) const { return m_wonCardEntry[side][index]; }
    int32 GetPileSize(int32 side) const { return m_drawPiles[side].GetSize(); }
    int32 GetInitialPileSize(int32 side) const { return m_initialPileSize[side]; }
    int32 GetPreplacedCount(int32 side) const { return m_preplacedCount[side]; }
    int32 GetCardsInPlay(int32 side) const { return m_cardsInPlay[side]; }
    CardGameCard* GetCheatCard(int32 side, int32 slot) const { return m_cheatCards[side][slot]; }
    bool IsCardiaTable() const { return m_isCardiaTable; }
    int32 GetTableKind() const { return m_tableKind; }
    const char* GetTablePath() const { return m_tablePath; }
    tbLayerManager* GetTableLayers() const { return m_tableLayers; }
    const CellFrame& GetCellFrame(int32 x, int32 y) const { return m_cellFrames[x + kCardBoardSize * y]; }
    int32 GetBoardMaxX() const { return m_boardMaxX; }
    int32 GetBoardMaxY() const { return m_boardMaxY; }
    const tbVector3& GetBoardOrigin() const { return m_boardOrigin; }
    int32 GetStartRow() const { return m_startRow; }
    int32 GetStartColumn() const { return m_startColumn; }
    int32 GetBlockedX() const { return m_blockedX; }
    int32 GetBlockedY() const { return m_blockedY; }
    CardGameCard* GetBlockedCard() const { return m_blockedCard; }
    const char* GetSideName(int32 side) const { return m_sideNames[side].c_str(); }
    tbAnimComponent* GetCoin() const { return m_coin; }
    tbAnimComponent* GetPortrait(int32 side) const { return m_portraits[side]; }
    tbAnimComponent* GetDeckPile(int32 side) const { return m_deckPiles[side]; }
    tbTextComponent* GetMatchTitle() const { return m_matchTitleText; }
    int32 GetBannerPieces() const { return m_bannerBarPieces; }
    int32 GetIntroBarPieces() const { return m_introBarPieces; }
    const char* GetBannerBundle() const { return m_bannerBundle; }
    tbAnimComponent* GetTableStar(int32 index) const { return m_tableStars[index]; }
    PauseMenu* GetPauseMenu() const { return m_pauseMenu; }
    tbGameCamera* GetGameCamera() const { return m_gameCamera; }
    int32 GetMoveStage() const { return m_moveStage; }
    const CardMove& GetMove() const { return m_move; }
    int32 GetActionListCount() const { return int32(m_actionLists.size()); }
    const ActionList& GetActionList(int32 index) const { return *m_actionLists[size_t(index)]; }
    int32 GetTurnLimit() const { return m_turnLimit; }
    bool IsTwoPlayer() const { return m_isTwoPlayer; }
    bool IsTutorial() const { return m_isTutorial; }
    bool IsChallengeMatch() const { return m_isChallengeMatch; }
    int32 GetBossId() const { return m_bossId; }
    int32 GetBossAttack() const { return m_bossAttack; }
    void SetBossAttack(int32 attack) { m_bossAttack = attack; }
    int32 GetBossPowerCount() const { return m_bossPowerCount; }
    void SetBossPowerCount(int32 count) { m_bossPowerCount = count; }
    int32 GetBossMarkerCount() const { return m_bossMarkerCount; }
    const BossAttackMarker& GetBossMarker(int32 index) const { return m_bossMarkers[index]; }
    int32 GetBossTargetX() const { return m_bossTargetX; }
    int32 GetBossTargetY() const { return m_bossTargetY; }
    int32 GetBossDropX() const { return m_bossDropX; }
    int32 GetBossDropY() const { return m_bossDropY; }
    int32 GetBossGemIndex() const { return m_bossGemIndex; }
    CardGameCard* GetTransmuteSource() const { return m_transmuteSource; }
    CardGameCard* GetTransmuteVictim() const { return m_transmuteVictim; }
    int32 GetTransmuteOffset() const { return m_transmuteOffset; }
    f32 GetBossPowerDuration() const { return m_bossPowerDuration; }
    CardBossPowerPlate* GetPowerPlate() const { return m_bossPowerPlate; }
    tbParticleEffectComponent* GetBossEffect(int32 index) const { return m_bossPowerEffects[index]; }
    tbAnimComponent* GetBossStar(int32 index) const { return m_stars[index]; }
    tbAnimComponent* GetScratchEffect() const { return m_scratchEffect; }
    bool IsStormActive() const { return m_stormActive; }
    f32 GetStormTimer() const { return m_stormTimer; }
    const tbVector3& GetStormPosition() const { return m_stormTransform.GetPosition(); }
    tbAnimComponent* GetStormBolt(int32 index) const { return m_stormBolts[index]; }
    tbActor* GetTransmuteEffect() const { return m_transmuteEffect.Get(); }
    bool IsBossLightOn() const { return m_bossLightOn; }
    uint32 GetBossLightColour() const { return m_bossLightColour; }
    int32 GetExtraMoves() const { return m_extraMoves; }
    int32 GetExtraMovesGranted() const { return m_extraMovesGranted; }
    int32 GetCheatCardId() const { return m_cheatCardId; }
    f32 GetCheatEffectTime() const { return m_cheatEffectTime; }
    CardGameCard* GetCheatCardInUse() const { return m_cheatCardInUse; }
    int32 GetNextState() const { return m_nextState; }
    int32 GetNextPlayer() const { return m_nextPlayer; }
    int32 GetSideOutOfCards() const { return m_sideOutOfCards; }
    bool HasBattleRecord() const { return m_battleIndex >= 0; }
    bool WasBattleWonBefore() const { return m_battleWonBefore; }
    CardInfoPlate* GetInfoPlate() const { return m_infoPlate; }
    CardRoundPlate* GetRoundPlate() const { return m_roundPlate; }
    CardButtonCallout* GetSelectCallout() const { return m_selectCallout; }
    CardTutorialArrow* GetTutorialArrow() const { return m_tutorialArrow; }
    CardResultsPrompt* GetResultsPrompt() const { return m_resultsPrompt; }
    CardInfoPanel* GetInspectPanel() const { return m_inspectPanel; }
    CardCursor* GetCursor() const { return m_cursor; }
    int32 GetMatchResult() const { return m_matchResult; }
    CardDeckManager* GetDeckEditor() const { return m_deckEditor; }
    int32 GetForcedResult() const { return m_forcedResult; }
    bool EndedByTurnLimit() const { return m_endTurnLimit; }
    bool EndedWithNoMoves() const { return m_endNoMoves; }
    bool EndedWithCentreFull() const { return m_endCenterFull; }
    int32 GetTurnNumber() const { return m_turnNumber; }
    int32 GetPlayerTurns(int32 side) const { return m_playerTurns[side]; }
    int32 GetMoveCheck() const { return m_moveCheck; }
    f32 GetRefuseShake() const { return m_refuseShake; }
    bool IsFastForward() const { return m_fastForward; }
    int32 GetMatchMoney() const { return m_matchMoney; }
    int32 GetPicksAllowed() const { return m_picksAllowed; }
    int32 GetPicksTaken() const { return m_picksTaken; }
    int32 GetPrizeCard() const { return m_prizeCard; }
    /// What the results prompt answered, and the coins it handed back.
    int32 GetPromptChoice() const { return m_promptChoice; }
    int32 GetPromptCoins() const { return m_promptCoins; }
    int32 GetPromptCoinBit() const { return m_promptCoinBit; }
    bool IsPauseBlocked() const { return m_pauseBlocked; }
    const char* GetBannerText() const;
    tbAnimComponent* GetBannerBar(int32 side) const { return m_bannerBars[side]; }
    tbAnimComponent* GetBannerExtension(int32 side, int32 index) const { return m_bannerBarExtensions[side][index]; }
    tbAnimComponent* GetArrowMarker() const { return m_arrowActive; }
    int32 GetGemsShown(int32 side) const { return m_gemsShown[side]; }
    /// Seconds left of the sparkle boost after a gem sweep.
    f32 GetSparkleBoost() const { return m_sparkleBoost; }

    /// The selection the turn input tests: hand slot, cursor cell and entry side.
    int32 m_handCursor = -1;
    int32 m_cheatCursor = -1;
    int32 m_cursorX = 2;
    int32 m_cursorY = 2;
    int32 m_entryX = 0;
    int32 m_entryY = 0;
    /// 0 side 0 won, 1 side 1 won, 2 a draw.
    int32 m_matchResult = 2;
    /// The results prompt's last answer (3 gives up on a three-entry retry page).
    int32 m_promptChoice = 0;
    /// The match was given up (two-player matches keep no sweep then).
    bool m_abandoned = false;
    bool m_fastAI = false;
    bool m_fastThinking = false;
    /// The player's cards drawn this match are dealt face down to side 1 (one challenge).
    bool m_lockedHand = false;
    /// Cells of the preview's row or column that the push marker stands in.
    bool m_arrowMarkerShown = false;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    friend class CardMatchSetup;
    friend class CardMatchFlow;
    friend class CardTurnInput;
    friend class CardMatchEnd;
    friend class CardCheatPlay;

    static int32 Cell(int32 x, int32 y) { return x + kCardBoardSize * y; }
    bool InBounds(int32 x, int32 y) const;
    bool IsCell(int32 x, int32 y) const { return InBounds(x, y) && m_boardLayout[Cell(x, y)] != kCardCell_None; }
    static int32 DirectionOf(int32 dx, int32 dy);
    static void DirectionVector(int32 direction, int32* dx, int32* dy);
    tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, const tbVector3& at, f32 depth);
    void DeleteAnim(tbAnimComponent*& anim);
    void DeleteCard(CardGameCard* card);
    void DeleteText(tbTextComponent*& text);
    void EmptyPile(int32 side);
    /// The match's teardown in steps: what its powers and cheat cards left, the board's cards
    /// and frames, a side's hand, piles, portrait and bars, then the gems and the HUD.
    void EndPowersAndCheats();
    void DeleteBoardPieces();
    void DeleteSidePieces(int32 side);
    void DeleteGemsAndHud();
    void ResetMatchFields();
    ActionList& NewActionList();
    CardBoardAction& Append(ActionList& list, int32 kind, CardGameCard* card, f32 hold);
    /// One push being laid out: the pushing card, its cell and direction, the move stage, the
    /// first cell the push tests, and whether that test let it through.
    struct PushWalk {
        CardGameCard* card = nullptr;
        int32 stage = 0;
        int32 x = 0, y = 0, dx = 0, dy = 0;
        int32 direction = kCardDirUp;
        int32 testX = 0, testY = 0;
        bool preview = false;
        bool slammer = false;
        bool ok = false;
    };
    // BuildPushActions' steps.
    void BuildLiftActions(ActionList& list, CardGameCard* card, int32 x, int32 y, bool preview);
    bool AppendPushStart(ActionList& list, const PushWalk& walk, bool conveyor, CardPlaceResult result);
    void WalkPush(ActionList& list, const PushWalk& walk);
    bool AppendCarriedSlide(ActionList& list, const PushWalk& walk, CardGameCard* carried, bool fanFlip, int32 cx,
                            int32 cy);
    void FinishPush(ActionList& list, const PushWalk& walk, bool placeNow, size_t before);
    void StartAction(CardBoardAction& action, bool preview, bool stopAfterPlacement);
    bool StepAction(CardBoardAction& action, float dt, bool preview, bool stopAfterPlacement);
    void FinishAction(CardBoardAction& action, bool preview);
    void ShowBlockMarker(const CardBoardAction& action);
    bool AnyCardFlipping() const;
    bool PlayStageLists(float dt);
    void BuildConveyorStage(int32 stage);
    void PlaySound(int32 event);
    void Shake(f32 magnitude, f32 seconds);

    tbStateComponent m_stateMachine;

    // The last table's stars.
    bool m_isCardiaTable = false;
    tbAnimComponent* m_tableStars[kTableStarSlots] = {};
    f32 m_tableStarTimers[kTableStarSlots] = {};
    int32 m_tableStarPhases[kTableStarSlots] = {};

    // Boss powers.
    int32 m_bossId = 0;
    int32 m_bossAttack = 0;
    int32 m_bossPowerCount = 0;
    int32 m_bossMarkerCount = 0;
    int32 m_bossTargetY = 0;
    int32 m_bossTargetX = 0;
    int32 m_bossDropY = 0;
    int32 m_bossDropX = 0;
    int32 m_bossGemIndex = 0;
    CardGameCard* m_transmuteSource = nullptr;
    CardGameCard* m_transmuteVictim = nullptr;
    BossAttackMarker m_bossMarkers[kBossMarkers];
    int32 m_transmuteOffset = 0;
    f32 m_bossPowerDuration = 0.0f;
    CardBossPowerPlate* m_bossPowerPlate = nullptr;
    tbParticleEffectComponent* m_bossPowerEffects[kBossEffects] = {};
    uint32 m_bossLightColour = 0;
    tbTween m_bossLightPulse;
    bool m_bossLightOn = false;
    tbAnimComponent* m_stars[kTableStarSlots] = {};
    f32 m_starTimers[kTableStarSlots] = {};
    int32 m_starRolls[kTableStarSlots] = {};
    tbAnimComponent* m_scratchEffect = nullptr;
    f32 m_scratchShakeTimer = 0.0f;
    tbVector3 m_gemFallFrom[kMaxGems];
    tbVector3 m_gemFallTo[kMaxGems];
    tbTween m_gemFallTween[kMaxGems];
    tbAnimComponent* m_gemShadows[kMaxGems] = {};
    bool m_stormActive = false;
    f32 m_stormTimer = 0.0f;
    tbTransformComponent m_stormTransform;
    tbVector3 m_stormFrom;
    tbVector3 m_stormTo;
    tbTween m_stormTween;
    f32 m_stormSparkTimer = 0.0f;
    tbAnimComponent* m_stormBolts[kStormBoltCount] = {};
    tbActorRef m_transmuteEffect;
    // What the scratch's steps have done this power.
    bool m_scratchCardHit = false;
    bool m_gemFalling = false;
    bool m_gemLanding = false;

    // Cheat cards in play.
    CardGameCard* m_cheatCardInUse = nullptr;
    int32 m_cheatCardId = 0;
    int32 m_extraMovesGranted = 0;
    f32 m_cheatEffectTime = 0.0f;
    tbVector3 m_cheatFlightFrom;
    tbVector3 m_cheatFlightTo;
    tbTween m_cheatFlightTween;
    f32 m_cheatEffectAngle = 0.0f;
    /// The hand cards state 15 turns into bumkels, and the gems state 14 lifts.
    CardGameCard* m_cheatTargets[kHandSlots] = {};
    tbAnimComponent* m_cheatGemShadows[kMaxGems] = {};
    tbVector3 m_cheatGemFrom[kMaxGems];
    tbVector3 m_cheatGemTo[kMaxGems];
    tbTween m_cheatGemTween[kMaxGems];
    f32 m_cheatGemRise[kMaxGems] = {};
    f32 m_cheatGemLand[kMaxGems] = {};
    int32 m_cheatGemStage[kMaxGems] = {};

    tbLayerManager* m_tableLayers = nullptr;
    int32 m_tableKind = kTable_Wood;
    const char* m_tablePath = nullptr;

    // The board.
    int32 m_boardLayout[kCardBoardCells] = {};
    CardGameCard* m_board[kCardBoardCells] = {};
    CardGameCard* m_boardSnapshot[kCardBoardCells] = {};
    GemSlot m_gems[kMaxGems];
    CellPos m_gemPos[kMaxGems];
    int32 m_gemSlotCount = 0;
    CellFrame m_cellFrames[kCardBoardCells];

    // The gem counters.
    tbAnimComponent* m_gemHudSlots[kSides][kMaxGems] = {};
    tbAnimComponent* m_gemHudIcons[kMaxGems] = {};
    tbTween m_gemHudTweens[kMaxGems];
    int32 m_gemsShown[kSides] = {};

    int32 m_sideController[kSides] = {};
    bool m_computerPlays = true;
    uint8 m_boardSlotKind[kCardBoardCells] = {};
    int32 m_aiParam = 0;

    tbStringTable m_menuText;

    // Texts of the match.
    tbTextComponent* m_matchTitleText = nullptr;
    tbAnimComponent* m_bannerBars[kSides] = {};
    tbAnimComponent* m_bannerBarExtensions[kSides][kRibbonPieces] = {};
    int32 m_bannerBarPieces = 0;
    const char* m_bannerBundle = nullptr;
    tbAnimComponent* m_introBars[kSides] = {};
    tbAnimComponent* m_introBarExtensions[kSides][kRibbonPieces] = {};
    int32 m_introBarPieces = 0;
    tbTextComponent* m_gemSweepText = nullptr;
    TextColorCycle* m_gemSweepTyper = nullptr;

    // Cursor and markers.
    CardCursor* m_cursor = nullptr;
    tbAnimComponent* m_arrowActive = nullptr;
    tbAnimComponent* m_arrowBlocks[4] = {};
    tbAnimComponent* m_arrowBlock = nullptr;
    tbAnimComponent* m_wallBlock = nullptr;
    tbAnimComponent* m_arrowEmpty = nullptr;
    f32 m_previewTimer = 0.0f;
    f32 m_previewClock = 0.0f;
    int32 m_previewColumn = -1;
    CardGameCard* m_blockedCard = nullptr;
    int16 m_blockedX = -1;
    int16 m_blockedY = -1;

    // Side furniture.
    tbAnimComponent* m_coin = nullptr;
    tbAnimComponent* m_portraits[kSides] = {};
    /// A portrait's palette blended toward the one its side names; owned.
    tbTexture* m_portraitPalettes[kSides] = {};
    tbAnimComponent* m_portraitPlates[kSides] = {};
    tbAnimComponent* m_deckPiles[kSides] = {};
    tbTextComponent* m_deckCountTexts[kSides] = {};
    std::string m_sideNames[kSides];
    tbAnimComponent* m_deckAndPortraits[kSides] = {};

    // Hands, decks and piles.
    CardGameCard* m_hands[kSides][kHandSlots] = {};
    CardGameCard* m_cheatCards[kSides][kCheatSlots] = {};
    CardPiece m_startingDecks[kSides][kDeckCapacity];
    int32 m_deckSize[kSides] = {};
    int32 m_wonCardEntry[kSides][kDeckCapacity] = {};
    CardPiece m_pHandCardDeck[kSides][kDeckCapacity];
    int32 m_pieceCount[kSides] = {};
    tbList m_drawPiles[kSides];
    int32 m_preplacedCount[kSides] = {};
    int32 m_cardsInPlay[kSides] = {};
    int32 m_initialPileSize[kSides] = {};
    /// Every card object the match made; the match deletes them.
    std::vector<CardGameCard*> m_matchCards;
    /// Cards dealt to a hand that have not gone back to a pile.
    std::vector<CardGameCard*> m_drawnCards;

    // Rocks and pits.
    uint32 m_rockCount = 0;
    CellPos m_rockPos[kMaxRocks];
    int32 m_pitCount = 0;
    Pit m_pits[kMaxPits];

    int32 m_currentPlayer = 0;
    int32 m_lastPlacedX = -1;
    int32 m_lastPlacedY = -1;
    int32 m_battleIndex = -1;
    tbRandomStream m_matchRandom;
    tbSoundComponent m_sound;
    int32 m_musicEvent = -1;
    bool m_ownerLeaves = false;

    int32 m_boardMinX = 0;
    int32 m_boardMinY = 0;
    int32 m_boardMaxX = kCardBoardSize;
    int32 m_boardMaxY = kCardBoardSize;
    tbVector3 m_boardOrigin;

    tbEnv m_boardEnv;
    f32 m_frameStep = 0.0f;

    // Battle kinds and scripted play.
    int32 m_opponentMovesList = -1;
    bool m_isTutorial = false;
    bool m_isSmiths = false;
    int32 m_playerHintMovesList = -1;
    int32 m_playerHintMoveIndex = 0;
    int32 m_cardOrder[kSides] = {};
    bool m_battleWonBefore = false;
    PauseMenu* m_pauseMenu = nullptr;
    tbVector3 m_cheatRowFrom;
    tbVector3 m_cheatRowTo;
    tbVector3 m_cheatRowBase;
    bool m_isChallenge5 = false;
    int32 m_startRow = 2;
    int32 m_startColumn = 2;
    tbGameCamera* m_gameCamera = nullptr;
    tbVector3 m_cameraFrom;
    tbVector3 m_cameraRest;
    bool m_boardFitted = false;
    tbVector3 m_cameraTo;
    tbTween m_cameraTween;
    int32 m_turnLimit = 0;
    int32 m_language = 0;
    bool m_hasPreplacedCards = false;
    bool m_isChallengeMatch = false;
    bool m_isTwoPlayer = false;
    tbAnimComponent* m_sparkles[kSparkleCount] = {};
    f32 m_sparkleTimers[kSparkleCount] = {};

    // What the turn steps leave for the state machine.
    int32 m_nextState = kMatchStateDeal;
    int32 m_nextPlayer = 0;
    bool m_endNoMoves = false;
    bool m_endCenterFull = false;
    bool m_endTurnLimit = false;
    int32 m_sideOutOfCards = -1;
    int32 m_forcedResult = -1;
    f32 m_moveDelay = 0.0f;
    f32 m_movePause = 0.0f;
    int32 m_extraMoves = 0;
    bool m_boardPick = false;
    int32 m_playerTurns[kSides] = {};
    int32 m_turnNumber = -1;

    // The computer opponent.
    CardBoardModel m_boardModel;
    CardAIMove m_computerMove = {0, 0, 0, 5, false};
    bool m_computerReady = false;
    f32 m_thinkDelay = 0.0f;
    int32 m_opponentMoveCounter = -1;
    uint8 m_computerSteps[24] = {};
    int32 m_computerStepCount = 0;
    int32 m_computerStepIndex = 0;
    /// The hint move of the turn in a match with a hint list; type 5 when none applies.
    CardMovesListItem m_hintMove = {0, 0, 0, 5, 0};

    // The match display.
    CardInfoPlate* m_infoPlate = nullptr;
    CardRoundPlate* m_roundPlate = nullptr;
    CardButtonCallout* m_selectCallout = nullptr;
    CardTutorialArrow* m_tutorialArrow = nullptr;

    // Turn input.
    int32 m_moveCheck = 0;
    f32 m_refuseShake = 0.0f;
    f32 m_cursorIdleTime = 0.0f;
    int32 m_inspectSide = 0;
    bool m_inspectFromBoard = false;
    CardInfoPanel* m_inspectPanel = nullptr;
    f32 m_wiggle = 0.0f;

    // The course of the match.
    bool m_forfeitRequested = false;
    bool m_pauseBlocked = false;
    bool m_pausePaused = false;
    f32 m_frameTime = 0.0f;
    f32 m_matchTime = 0.0f;
    f32 m_turnTime = 0.0f;
    int32 m_dealStep = 0;
    f32 m_dealClock = 0.0f;
    int32 m_revealIndex = 0;
    f32 m_revealDelay = 0.0f;
    tbTween m_bannerTween;
    tbTween m_gemSweepTween;
    tbTween m_coinTween;
    tbVector3 m_coinFrom;
    tbVector3 m_coinTo;
    tbTween m_cheatRowTween;
    /// Short-lived poofs of the gems; deleted once played.
    std::vector<tbAnimComponent*> m_poofs;

    // The end of the match.
    int32 m_matchMoney = 0;
    int32 m_prizeCard = 0;
    CardGameCard* m_prizeCardObject = nullptr;
    int32 m_prizeDeckSlot = -1;
    int32 m_picksAllowed = 0;
    int32 m_picksTaken = 0;
    f32 m_prizeBlink = 0.0f;
    CellPos m_prizeTarget;
    f32 m_clearDuration = 0.0f;
    f32 m_cellClearTimes[kCardBoardCells] = {};
    CardResultsPrompt* m_resultsPrompt = nullptr;
    int32 m_promptCoins = 0;
    int32 m_promptCoinBit = -1;
    /// The result was counted into the slot; a rebuilt match counts its own.
    bool m_resultPaid = false;
    tbGameFlowTransitionFade* m_fades[2] = {};
    int32 m_fadeIndex = 0;
    int32 m_fadeNextState = 0;
    int32 m_fadeFrames = 0;
    bool m_deckEditorOpen = false;
    /// The deck editor between two matches (states 26 and 27), an owned component.
    CardDeckManager* m_deckEditor = nullptr;
    tbTween m_lightTween;
    CardMatchParams m_params;

    // Presentation.
    bool m_fastForward = false;
    bool m_gemFlash = false;
    tbTween m_gemFlashTween;
    f32 m_gemFlashTimer = 0.0f;
    f32 m_sparkleBoost = 0.0f;
    f32 m_tableStarSpeeds[kTableStarSlots] = {};
    int32 m_finalBossPowers[3] = {};
    int32 m_finalBossPowerCount = 0;
    int32 m_finalBossPowerIndex = 0;
    bool m_finalBossFirstList = true;
    int32 m_finalBossLastDrawn = 0;

    // The move being carried out.
    CardMove m_move;
    int32 m_moveStage = 0;
    f32 m_moveWait = 0.0f;
    bool m_movePreview = false;
    bool m_moveStopAfterPlacement = false;
    bool m_movePlacedOnBoard = false;
    bool m_moveStageBuilt = false;
    std::vector<ActionList*> m_actionLists;
    std::vector<bool> m_actionListReported;
};
