#include "cards/CardMatchSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

#include "anim/tbAnimComponent.h"
#include "cards/CardCursor.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnvLevelEnd.h"
#include "math/tbRandom.h"
#include "menus/PauseMenu.h"
#include "menus/TextColorCycle.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kSetupCarder = "cards/carder.anb";
constexpr const char* kCellFrameBundle = "cards/cardFrame.anb";
constexpr const char* kFrameCardiaBundle = "cards/cardFrameCardia.anb";
constexpr const char* kStarsBundle = "cards/cardiaStars.anb";
constexpr const char* kCoinBundle = "cards/carderCoin.anb";
constexpr const char* kDeckBundle = "cards/deck.anb";
constexpr const char* kRibbonTallBundle = "menus/textRibbonTall.anb";
constexpr const char* kBannerFont = "fonts/pressStart_8.fnt";
constexpr const char* kCounterFont = "fonts/04b_03_10.fnt";
constexpr const char* kPlayerSpeaker = "ZVK";

constexpr int32 kHeroTypeCount = 4;
constexpr uint32 kHeroKing = 3;
constexpr int32 kFlagKingPortrait = 258;
constexpr int32 kFlagAllThemes = 262;
constexpr int32 kAbilityCardiaTheme = 222;
constexpr int32 kPaletteGemText = 674;
constexpr int32 kPaletteTwoPlayerKing = 539;
constexpr int32 kFramePalettes[4] = {741, 742, 743, 744};
constexpr int32 kTwoPlayerGems[CardMatchSetup::kTwoPlayerBoards] = {2, 3, 2, 4, 2, 3, 4, 3, 2, 2, 4, 3, 4, 4};
constexpr int32 kTwoPlayerObstacles[CardMatchSetup::kTwoPlayerBoards] = {3, 3, 1, 4, 2, 2, 4, 2, 1, 1, 4, 4, 4, 4};
constexpr f32 kTableTile = 1.6f;
/// The cheat row's start, and where a smaller board sits on the table.
constexpr tbVector3 kCheatRowStart(-17.8f, -16.0f, 0.5f);
constexpr tbVector3 kSmallBoardOrigin(23.0f, -21.0f, 0.0f);
/// The first move's cell is the board's middle; a match's result reads as the draw until it ends.
constexpr int32 kStartCell = 2;
constexpr int32 kNoResultYet = 2;
/// The two-player tables: the plain wood, then the citadel, hawfel and tower that their
/// levels open, and the cardia table of its own board.
enum TwoPlayerTheme : int32 {
    kTheme_Wood,
    kTheme_Citadel,
    kTheme_Hawfel,
    kTheme_Tower,
    kTheme_Cardia,
    kThemeCount,
};
constexpr int32 kThemeLevels[] = {55, 68, 78};
constexpr int32 kCardiaBoard = 1;
/// A two-player board of this many gems or more may lose one or two (each one in this many),
/// one of this many or more may lose one (one in this many); one in this many has no obstacles.
constexpr int32 kManyGems = 4, kSomeGems = 2;
constexpr uint32 kFewerGemsOdds = 4, kOneFewerGemOdds = 3, kNoObstaclesOdds = 4;
/// How much of the king's two-player palette shows on his portrait.
constexpr f32 kTwoPlayerKingPaletteMix = 0.1f;
constexpr int32 kFirstSeven = 7;

bool NameIs(uint32 hash, const char* word) { return hash == tbHash::HashString(word); }

int32 SetupCellX(int32 cell) { return cell % kCardBoardSize; }
int32 SetupCellY(int32 cell) { return cell / kCardBoardSize; }

/// The wamsel's split gems: the first in the columns up to the one named, the second from the other.
constexpr int32 kWamselLeftLastColumn = 1, kWamselRightFirstColumn = 3;

std::vector<int32> SetupCellsWithout(std::vector<int32> cells, const std::function<bool(int32)>& drop) {
    cells.erase(std::remove_if(cells.begin(), cells.end(), drop), cells.end());
    return cells;
}

f32 ScreenLayoutOffsetY() {
    if (!tbRenderDevice::Exists()) return 0.0f;
    tbVector3 offset;
    tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

void AddDeckPiece(CardPiece* built, int32& count, int32 side, int32 card, int32 slot) {
    if (count >= CardGameManager::kDeckCapacity) return;
    CardPiece& piece = built[count++];
    piece.cardType = card;
    piece.deckSlot = slot;
    piece.side = side;
    piece.dealtSide = side;
    piece.fresh = true;
}

bool KnownCard(int32 card) {
    const int32 cards = g_cardData.IsLoaded() ? g_cardData.GetCardCount() : 0;
    return card > 0 && card < cards;
}

}  // namespace

CardMatchSetup::CardMatchSetup(CardGameManager& manager, const CardMatchParams& params)
    : m(manager), m_params(params) {}

int32 CardMatchSetup::TwoPlayerGemCount(int32 board) {
    return board >= 0 && board < kTwoPlayerBoards ? kTwoPlayerGems[board] : -1;
}

int32 CardMatchSetup::TwoPlayerObstacleLimit(int32 board) {
    return board >= 0 && board < kTwoPlayerBoards ? kTwoPlayerObstacles[board] : 3;
}

const char* CardMatchSetup::TablePath(int32 table) {
    switch (table) {
        case CardGameManager::kTable_CinderCitadel: return "levels/card/tableCinderCitadel.ltb";
        case CardGameManager::kTable_Hawfel: return "levels/card/tableHawfel.ltb";
        case CardGameManager::kTable_Tower: return "levels/card/tableTower.ltb";
        case CardGameManager::kTable_Cardia: return "levels/card/tableCardia.ltb";
        default: return "levels/card/tableWood.ltb";
    }
}

void CardMatchSetup::Run() {
    Reset();
    BaseLayout();

    m.m_tableLayers = new tbLayerManager();
    if (g_saveSlot.uPlayerType >= uint32(kHeroTypeCount)) {
        tbLog("CardMatchSetup: the slot's hero type %u is none of the four; the match goes on\n",
              unsigned(g_saveSlot.uPlayerType));
    }
    int32 battle = m.m_battleIndex;
    if (battle >= 0 && (!g_cardData.IsLoaded() || battle >= g_cardData.GetBattleCount())) {
        tbLog("CardMatchSetup: battle %d is not in the card data; a match without a battle is played\n", battle);
        battle = m.m_battleIndex = CardMatchParams::kBattleNone;
    }
    if (battle < 0 && battle != CardMatchParams::kBattleTwoPlayer) LoadTable(CardGameManager::kTable_Wood);
    if (battle != CardMatchParams::kBattleTwoPlayer) m.PlayMatchMusic(battle);

    if (battle >= 0) {
        SetUpBattle(battle);
    } else if (battle == CardMatchParams::kBattleTwoPlayer) {
        SetUpTwoPlayer();
    } else {
        SetUpPlain();
    }

    TrimAndOffset();
    PaintTable();
    BuildDecks();
    BuildFurniture();
    BuildGemDisplay();
    PlaceAtRandom();
    BuildCursorAndMarkers();
    BuildBanner();
    BuildGemSweep();
    ChooseFirstPlayer();
    for (int32 side = 0; side < CardGameManager::kSides; ++side)
        m.m_initialPileSize[side] = m.m_drawPiles[side].GetSize();
    m.m_stateMachine.SetState(CardGameManager::kMatchStateDeal, true);
}

// ---- the reset, the base layout and the table --------------------------------------------------

// A match starts from nothing the last one left: the boss and the effects, the board's counts and
// the match's random stream, the kind of match, the moves, the prize and the end, and the cells.
void CardMatchSetup::Reset() {
    ResetBossAndEffects();
    ResetBoardCounts();
    ResetMatchKind();
    ResetMoves();
    ResetPrizeAndEnd();
    for (CardGameManager::GemSlot& gem : m.m_gems) gem.x = gem.y = -1;
    for (CardGameManager::CellPos& rock : m.m_rockPos) rock = CardGameManager::CellPos();
    for (CardGameManager::Pit& pit : m.m_pits) pit.x = pit.y = -1;
}

void CardMatchSetup::ResetBossAndEffects() {
    m.m_lastPlacedX = m.m_lastPlacedY = -1;
    m.m_handCursor = -1;
    m.m_cheatCursor = -1;
    m.m_bossId = m.m_bossAttack = m.m_bossPowerCount = 0;
    m.ResetParticles();
    m.m_bossTargetX = m.m_bossTargetY = m.m_bossDropX = m.m_bossDropY = m.m_bossGemIndex = 0;
    m.m_transmuteSource = m.m_transmuteVictim = nullptr;
    m.m_transmuteOffset = 0;
    m.m_bossPowerDuration = 0.0f;
    m.m_bossLightOn = false;
    m.m_bossLightColour = 0;
    m.m_scratchShakeTimer = 0.0f;
    m.m_scratchCardHit = m.m_gemFalling = m.m_gemLanding = false;
    m.m_stormActive = false;
    m.m_stormTimer = m.m_stormSparkTimer = 0.0f;
    m.m_extraMoves = m.m_extraMovesGranted = 0;
    m.m_cheatCardId = 0;
    m.m_cheatEffectTime = m.m_cheatEffectAngle = 0.0f;
    m.m_finalBossPowerCount = m.m_finalBossPowerIndex = m.m_finalBossLastDrawn = 0;
    m.m_finalBossFirstList = true;
    m.m_gemsShown[0] = m.m_gemsShown[1] = 0;
    m.m_cheatRowFrom = m.m_cheatRowTo = m.m_cheatRowBase = kCheatRowStart;
}

// A smaller board sits off the table's origin; the gems, rocks and pits asked for are cut to
// what a board holds.
void CardMatchSetup::ResetBoardCounts() {
    m.m_boardOrigin =
        m_params.boardSize != CardMatchParams::kBoardSizeNormal ? kSmallBoardOrigin : tbVector3(0.0f, 0.0f, 0.0f);
    m.m_gemSlotCount = int32(std::min<uint32>(m_params.gemCount, CardGameManager::kMaxGems));
    m.m_rockCount = std::min<uint32>(m_params.rockCount, CardGameManager::kMaxRocks);
    m.m_pitCount = 0;
    m_randomPitCount = int32(std::min<uint32>(m_params.pitCount, CardGameManager::kMaxPits));
    if (m_params.gemCount > uint32(CardGameManager::kMaxGems) ||
        m_params.rockCount > uint32(CardGameManager::kMaxRocks) ||
        m_params.pitCount > uint32(CardGameManager::kMaxPits))
        tbLog("CardMatchSetup: the match asks for more gems, rocks or pits than a board holds; they are cut\n");
    m.m_matchRandom.Seed(tbRandom::Next());
}

void CardMatchSetup::ResetMatchKind() {
    CardGameCard::s_cardDepth = CardGameManager::kCardDepth;
    m.m_isCardiaTable = false;
    m.m_tableKind = CardGameManager::kTable_Wood;
    m.m_tablePath = nullptr;
    m.m_isSmiths = m.m_isTutorial = m.m_isChallenge5 = m.m_isTwoPlayer = false;
    m.m_hasPreplacedCards = false;
    m.m_battleWonBefore = false;
    m.m_turnLimit = 0;
}

void CardMatchSetup::ResetMoves() {
    m.m_opponentMovesList = m.m_playerHintMovesList = -1;
    // Both move lists advance their counter before reading, so they start one before the first item.
    m.m_playerHintMoveIndex = m.m_opponentMoveCounter = -1;
    m.m_hintMove = {0, 0, 0, CardGameAI::kType_None, 0};
    m.m_computerMove = {0, 0, 0, CardGameAI::kType_None, false};
    m.m_computerReady = false;
    m.m_computerStepCount = m.m_computerStepIndex = 0;
    m.m_thinkDelay = 0.0f;
}

void CardMatchSetup::ResetPrizeAndEnd() {
    m.m_matchMoney = m.m_prizeCard = 0;
    m.m_prizeCardObject = nullptr;
    m.m_prizeDeckSlot = -1;
    m.m_picksAllowed = m.m_picksTaken = 0;
    m.m_prizeBlink = 0.0f;
    m.m_prizeTarget = CardGameManager::CellPos();
    m.m_clearDuration = 0.0f;
    m.m_promptChoice = m.m_promptCoins = 0;
    m.m_promptCoinBit = -1;
    m.m_pauseBlocked = false;
    m.m_resultPaid = false;
    m.m_fadeIndex = m.m_fadeFrames = 0;
    m.m_moveCheck = 0;
    m.m_refuseShake = m.m_cursorIdleTime = 0.0f;
    m.m_matchTime = m.m_turnTime = 0.0f;
    m.m_sparkleBoost = 0.0f;
    m.m_cardOrder[0] = m.m_cardOrder[1] = 0;
    m.m_startRow = m.m_startColumn = kStartCell;
    m.m_nextState = CardGameManager::kMatchStateDeal;
    m.m_sideOutOfCards = m.m_forcedResult = -1;
    m.m_forfeitRequested = m.m_endNoMoves = m.m_endCenterFull = m.m_endTurnLimit = false;
    m.m_extraMoves = 0;
    m.m_boardPick = false;
    m.m_playerTurns[0] = m.m_playerTurns[1] = 0;
    m.m_turnNumber = -1;
    m.m_matchResult = kNoResultYet;
    m.m_abandoned = false;
    m.m_previewTimer = m.m_previewClock = 0.0f;
    m.m_previewColumn = -1;
    m.m_blockedCard = nullptr;
    m.m_blockedX = m.m_blockedY = -1;
    m.m_moveStage = 0;
}

void CardMatchSetup::BaseLayout() {
    const int32 extent = m_params.boardSize == CardMatchParams::kBoardSizeNormal ? kCardBoardSize : kCardBoardSize - 1;
    m.m_boardMinX = m.m_boardMinY = 0;
    m.m_boardMaxX = m.m_boardMaxY = extent;
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const bool innerX = x >= 1 && x <= 3, innerY = y >= 1 && y <= 3;
            m.SetLayout(x, y,
                        innerX && innerY ? kCardCell_Empty : (innerX || innerY ? kCardCell_Edge : kCardCell_None));
        }
    }
    for (int32 side = 0; side < CardGameManager::kSides; ++side) {
        for (int32 slot = 0; slot < CardGameManager::kHandSlots; ++slot) {
            m.m_hands[side][slot] = nullptr;
            m.m_cheatCards[side][slot] = nullptr;
        }
        for (int32& entry : m.m_wonCardEntry[side]) entry = -1;
        m.m_pieceCount[side] = m.m_preplacedCount[side] = m.m_cardsInPlay[side] = 0;
    }
}

void CardMatchSetup::LoadTable(int32 table) {
    m.m_tableKind = table >= CardGameManager::kTable_CinderCitadel && table <= CardGameManager::kTable_Cardia
                        ? table
                        : CardGameManager::kTable_Wood;
    m.m_isCardiaTable = m.m_tableKind == CardGameManager::kTable_Cardia;
    m.m_tablePath = TablePath(m.m_tableKind);
    if (!m.m_tableLayers->Load(m.m_tablePath)) tbLog("CardMatchSetup: the table \"%s\" did not load\n", m.m_tablePath);
    m.m_tableLayers->SetCamera(m.m_gameCamera);
}

// ---- the three kinds of match -----------------------------------------------------------------

int32 CardMatchSetup::CheckedCell(const char* list, int32 value) const {
    if (value >= 0 && value < kCardBoardCells) return value;
    tbLog("CardMatchSetup: battle \"%s\" lists %s cell %d, which is no cell of the board; the list ends there\n",
          m_battle ? m_battle->GetName() : "", list, value);
    return -1;
}

void CardMatchSetup::SetUpBattle(int32 b) {
    const CardBattleRecord& r = g_cardData.GetBattle(b);
    m_battle = &r;
    m.m_battleWonBefore = b < 64 && (g_saveSlot.rCardBattleWon & (uint64(1) << b)) != 0;
    m.m_turnLimit = r.turnLimit;
    LoadTable(r.table);
    if (r.randomSeed != 0) m.m_matchRandom.Seed(uint32(r.randomSeed));

    const uint32 name = r.nameHash;
    if (NameIs(name, "smiths")) m.m_isSmiths = true;
    // The first boss is named both ways in the data.
    if (NameIs(name, "black") || NameIs(name, "fenmok")) m.m_bossId = 1;
    if (NameIs(name, "vudi")) {
        m.m_bossId = 2;
        m.m_bossPowerCount = 4;
    }
    if (NameIs(name, "dogs")) m.m_bossId = 3;
    if (NameIs(name, "zavodo")) m.m_bossId = 4;
    m.m_bossAttack = m.m_bossId;
    if (NameIs(name, "cardia2")) {
        // The final boss takes its powers from its own order, the first one now.
        m.m_bossId = 5;
        m.m_bossAttack = m.NextFinalBossPower();
    }
    m_gemsOnEdges = NameIs(name, "devedid") || NameIs(name, "bolt");
    m_rockOnFirstGem = NameIs(name, "sunfel") || NameIs(name, "devove");
    m_wamsel = NameIs(name, "wamsel");
    if (NameIs(name, "challenge5")) m.m_isChallenge5 = true;
    if (NameIs(name, "teacherIntro") || NameIs(name, "teacher") || NameIs(name, "tebokIntroDemo"))
        m.m_isTutorial = true;

    if (r.playerHintMoves >= 1) m.m_playerHintMovesList = r.playerHintMoves;
    if (r.opponentMoves >= 1) m.m_opponentMovesList = r.opponentMoves;
    if (r.lossExchange == 0 && m.m_pauseMenu) m.m_pauseMenu->m_giveUpForfeits = true;
    m.m_cardOrder[0] = r.playerOrder;
    m.m_cardOrder[1] = r.opponentOrder;

    for (CardGameCard*& card : m.m_board) card = nullptr;
    if (r.board >= 0 && r.board < g_cardData.GetBoardCount()) {
        m.SetUpBoard(g_cardData.GetBoard(r.board), m_preplaced);
    } else {
        tbLog(
            "CardMatchSetup: battle \"%s\" names board %d, which the card data lacks; it plays the standard "
            "board\n",
            r.GetName(), r.board);
    }

    m_rocksAvoidGems = r.rocksAvoidGems != 0;
    PlaceListedGems(r);
    PlaceListedRocks(r);
    PlaceListedPits(r);
    BattlePortraits(r);
}

void CardMatchSetup::PlaceListedGems(const CardBattleRecord& r) {
    int32 count = int32(std::min<uint32>(r.gemCount, CardGameManager::kMaxGems));
    if (r.gemCount > uint32(CardGameManager::kMaxGems))
        tbLog("CardMatchSetup: battle \"%s\" asks for %u gems; a board holds %d\n", r.GetName(), unsigned(r.gemCount),
              CardGameManager::kMaxGems);
    const int32 rule = r.m_gemStartPos[0];
    int32 cells[kCardStartListSize] = {};
    int32 listed = 0;
    if (rule >= 0) {
        for (int32 i = 0; i < count; ++i) {
            const int32 cell = CheckedCell("gem", r.m_gemStartPos[i]);
            if (cell < 0) break;
            cells[listed++] = cell;
        }
    } else if (rule <= kFirstGemRule && rule >= kLastGemRule) {
        listed = GemRuleCells(
            rule, [this]() { return m.m_matchRandom.Next(); }, cells);
        if (count > listed)
            tbLog("CardMatchSetup: battle \"%s\" asks for %d gems; its rule %d places %d\n", r.GetName(), count, rule,
                  listed);
        listed = std::min(listed, count);
    } else {
        m.m_gemSlotCount = count;
        m_randomGems = true;
        return;
    }
    m.m_gemSlotCount = listed;
    for (int32 i = 0; i < listed; ++i) m.PlaceGem(i, SetupCellX(cells[i]), SetupCellY(cells[i]));
}

void CardMatchSetup::PlaceListedRocks(const CardBattleRecord& r) {
    const int32 count = int32(std::min<uint32>(r.rockCount, CardGameManager::kMaxRocks));
    if (r.rockCount > uint32(CardGameManager::kMaxRocks))
        tbLog("CardMatchSetup: battle \"%s\" asks for %u rocks; its list holds %d\n", r.GetName(),
              unsigned(r.rockCount), CardGameManager::kMaxRocks);
    m.m_rockCount = uint32(count);
    if (count == 0) return;
    if (r.m_rockStartPos[0] < 0) {
        m_randomRocks = true;
        m_randomRockCount = count;
        return;
    }
    int32 placed = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 cell = CheckedCell("rock", r.m_rockStartPos[i]);
        if (cell < 0) break;
        m.m_rockPos[placed].x = SetupCellX(cell);
        m.m_rockPos[placed].y = SetupCellY(cell);
        ++placed;
    }
    m.m_rockCount = uint32(placed);
}

void CardMatchSetup::PlaceListedPits(const CardBattleRecord& r) {
    int32 count = r.pitCount < 0 ? 0 : r.pitCount;
    if (count > CardGameManager::kMaxPits) {
        tbLog("CardMatchSetup: battle \"%s\" asks for %d pits; a board holds %d\n", r.GetName(), count,
              CardGameManager::kMaxPits);
        count = CardGameManager::kMaxPits;
    }
    m.m_pitCount = 0;
    if (count == 0) return;
    if (r.m_pitStartPos[0] < 0) {
        m_randomPits = true;
        m_randomPitCount = count;
        return;
    }
    if (count > kCardStartListSize) {
        tbLog("CardMatchSetup: battle \"%s\" lists %d pits; its list holds %d\n", r.GetName(), count,
              kCardStartListSize);
        count = kCardStartListSize;
    }
    for (int32 i = 0; i < count; ++i) {
        const int32 cell = CheckedCell("pit", r.m_pitStartPos[i]);
        if (cell < 0) break;
        m.PlacePit(SetupCellY(cell), SetupCellX(cell));
    }
}

const DialogueSpeaker* CardMatchSetup::PlayerSpeaker() const {
    return DialogueManager::GetInstance().FindRowByKey(tbHash::HashString(kPlayerSpeaker));
}

void CardMatchSetup::MakePortrait(int32 side, const char* bundle, int32 palette, f32 paletteMix) {
    const tbVector3 at(side == 0 ? -17.6f : 17.6f, 9.6f + ScreenLayoutOffsetY(), -3.0f);
    tbAnimComponent* portrait = m.MakeAnim(bundle ? bundle : "", "Default", at, 8.0f);
    PaletteManager::FreeOwnedPalette(m.m_portraitPalettes[side]);
    m.m_portraitPalettes[side] = nullptr;
    if (portrait && palette >= 0 && paletteMix > 0.0f) {
        // The portrait keeps its own colours and only leans toward the palette named.
        m.m_portraitPalettes[side] = PaletteManager::BuildBlendedPalette(portrait->GetRenderObject().m_palette,
                                                                         MenuAnim::GetPalette(palette), paletteMix);
        if (m.m_portraitPalettes[side]) portrait->GetRenderObject().m_palette = m.m_portraitPalettes[side];
    } else if (palette >= 0) {
        MenuAnim::SetPalette(portrait, palette);
    }
    m.m_portraits[side] = portrait;
}

void CardMatchSetup::BattlePortraits(const CardBattleRecord& r) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const bool japanese = g_sessionManager.IsJapanese();
    const bool king = g_saveSlot.uPlayerType == kHeroKing;
    const DialogueSpeaker* player = PlayerSpeaker();
    const char* playerPortrait =
        player ? player->GetPortraitVariant(false, japanese) : dialogue.GetHeroPortrait(false, japanese, -1);
    int32 playerPalette = -1;
    if (!(g_sessionManager.IsFlagSet(kFlagKingPortrait) && king))
        playerPalette = HeroTypeDefs::GetPaletteIndex(g_saveSlot.uPlayerType, g_saveSlot.uPlayerArmor, 0, true, -1);
    MakePortrait(0, playerPortrait, playerPalette, 0.0f);

    const DialogueSpeaker* row = dialogue.FindRowByKey(r.speakerKey);
    const char* portrait = nullptr;
    int32 palette = -1;
    if (row) {
        portrait = king && row->portraitZova && row->portraitZova[0] ? row->portraitZova : row->portrait;
        if (japanese) portrait = DialogueManager::GetJapanesePortrait(portrait);
        if (row->palette && row->palette[0] && PaletteManager::Exists())
            palette = PaletteManager::GetInstance()->FindPalette(row->palette);
    } else {
        tbLog("CardMatchSetup: battle \"%s\" names a speaker the speaker table lacks; its portrait stays empty\n",
              r.GetName());
    }
    MakePortrait(1, portrait, palette, 0.0f);
    m.m_sideNames[0] = player && player->displayName ? player->displayName : "";
    m.m_sideNames[1] = row && row->displayName ? row->displayName : "";
    // A battle may name its opponent with a text of its own.
    const char* own = r.nameTextHash != 0 ? m.m_menuText.GetStringByHash(r.nameTextHash) : nullptr;
    if (own) m.m_sideNames[1] = own;
}

void CardMatchSetup::SetUpDataBoard(int32 board) {
    if (g_cardData.IsLoaded() && board > 0 && board < g_cardData.GetBoardCount()) {
        m.SetUpBoard(g_cardData.GetBoard(board), m_preplaced);
    } else {
        tbLog("CardMatchSetup: board %d is not in the card data; the match plays the standard board\n", board);
    }
}

void CardMatchSetup::SetUpPlain() {
    m_randomGems = m.m_gemSlotCount > 0;
    m_randomRocks = m.m_rockCount > 0;
    m_randomRockCount = int32(m.m_rockCount);
    m_randomPits = m_randomPitCount > 0;
    const int32 board = m_params.boardIndex;
    if (board != 0) {
        SetUpDataBoard(board);
    } else if (m_params.boardSize == CardMatchParams::kBoardSizeSmall) {
        // A 2 x 2 field inside its ring, in the top-left 4 x 4 cells.
        for (int32 y = 0; y < kCardBoardSize; ++y) {
            for (int32 x = 0; x < kCardBoardSize; ++x) {
                int32 word = kCardCell_Empty;
                const bool rimX = x == 0 || x == 3, rimY = y == 0 || y == 3;
                if (x == 4 || y == 4 || (rimX && rimY)) {
                    word = kCardCell_None;
                } else if (rimX || rimY) {
                    word = kCardCell_Edge;
                }
                m.SetLayout(x, y, word);
            }
        }
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const int32 rows = std::min(10, dialogue.GetSpeakerCount());
    for (int32 side = 0; side < CardGameManager::kSides; ++side) {
        const uint32 draw = m.m_matchRandom.Next();
        const DialogueSpeaker* row = rows > 0 ? dialogue.GetSpeaker(int32((draw / 71u) % uint32(rows))) : nullptr;
        MakePortrait(side, row ? row->GetPortrait() : nullptr, -1, 0.0f);
        m.m_sideNames[side] = row && row->displayName ? row->displayName : "";
    }
}

void CardMatchSetup::SetUpTwoPlayer() {
    m.m_isTwoPlayer = true;
    if (m.m_pauseMenu) m.m_pauseMenu->m_giveUpForfeits = true;
    CardMultiplayerSettings& settings = g_sessionManager.RefCardMultiplayer();
    TwoPlayerPortraits(settings);
    const int32 board = m_params.boardIndex;
    if (board != 0) {
        SetUpDataBoard(board);
    }
    const int32 theme = ChooseTwoPlayerTheme(settings.theme, board);
    // The music follows the theme played, but the session keeps the player's own choice.
    const int32 savedTheme = settings.theme;
    settings.theme = theme;
    m.PlayMatchMusic(CardMatchParams::kBattleTwoPlayer);
    settings.theme = savedTheme;
    if (board < kTwoPlayerBoards) DrawTwoPlayerGems(board);
    m.m_rockCount = 0;
    m.m_pitCount = 0;
    m_randomPitCount = 0;
    m_rocksAvoidGems = true;
    m_randomGems = m.m_gemSlotCount > 0;
    DrawTwoPlayerTable(theme, board);
    m_randomRocks = m.m_rockCount > 0;
    m_randomRockCount = int32(m.m_rockCount);
    m_randomPits = m_randomPitCount > 0;
}

void CardMatchSetup::TwoPlayerPortraits(const CardMultiplayerSettings& settings) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const bool japanese = g_sessionManager.IsJapanese();
    const bool king = g_saveSlot.uPlayerType == kHeroKing;
    for (int32 side = 0; side < CardGameManager::kSides; ++side) {
        const uint32 key = settings.speakerKey[side];
        const DialogueSpeaker* row = dialogue.FindRowByKey(key);
        const char* portrait =
            row ? (king && row->portraitZova && row->portraitZova[0] ? row->portraitZova : row->portrait) : nullptr;
        if (japanese) portrait = DialogueManager::GetJapanesePortrait(portrait);
        int32 palette = -1;
        f32 mix = 0.0f;
        if (key == tbHash::HashString(kPlayerSpeaker)) {
            portrait = dialogue.GetHeroPortrait(false, japanese, -1);
            if (g_sessionManager.IsFlagSet(kFlagKingPortrait) && king) {
                if (settings.palette[side] == kPaletteTwoPlayerKing) {
                    palette = kPaletteTwoPlayerKing;
                    mix = kTwoPlayerKingPaletteMix;
                }
            } else {
                palette = settings.palette[side];
            }
        }
        MakePortrait(side, portrait, palette, mix);
        m.m_sideNames[side] = row && row->displayName ? row->displayName : "";
    }
}

int32 CardMatchSetup::ChooseTwoPlayerTheme(int32 chosen, int32 board) {
    // The themes the slot has opened; the session's choice indexes them.
    int32 themes[kThemeCount] = {kTheme_Wood};
    int32 themeCount = 1;
    const bool all = g_sessionManager.IsFlagSet(kFlagAllThemes);
    for (int32 i = 0; i < int32(std::size(kThemeLevels)); ++i) {
        if (all || gkEnvLevelEnd::IsLevelCompleted(kThemeLevels[i])) themes[themeCount++] = kTheme_Citadel + i;
    }
    // The cardia table fits its own board only.
    if (all || (board == kCardiaBoard && ZovaDefines::IsAbilityOwned(kAbilityCardiaTheme)))
        themes[themeCount++] = kTheme_Cardia;
    if (chosen >= 0 && chosen < themeCount && (themes[chosen] != kTheme_Cardia || board == kCardiaBoard))
        return themes[chosen];
    return themes[tbRandom::Next() % uint32(themeCount)];
}

void CardMatchSetup::DrawTwoPlayerGems(int32 board) {
    // The board's gem count, now and then a gem or two fewer.
    int32 gems = TwoPlayerGemCount(board);
    if (gems < 0) gems = m.m_gemSlotCount;
    if (gems >= kManyGems) {
        if (tbRandom::Next() % kFewerGemsOdds == 0) gems -= 2;
        if (tbRandom::Next() % kFewerGemsOdds == 0) gems -= 1;
    } else if (gems >= kSomeGems && tbRandom::Next() % kOneFewerGemOdds == 0) {
        gems -= 1;
    }
    m.m_gemSlotCount = gems;
}

void CardMatchSetup::DrawTwoPlayerTable(int32 theme, int32 board) {
    // Up to the board's limit of the theme's obstacle, and now and then none at all.
    int32 limit = TwoPlayerObstacleLimit(board);
    if (tbRandom::Next() % kNoObstaclesOdds == 0) limit = 0;
    switch (theme) {
        case kTheme_Hawfel:
            LoadTable(CardGameManager::kTable_Hawfel);
            if (limit >= 1) m_randomPitCount = int32(tbRandom::Next() % uint32(limit)) + 1;
            break;
        case kTheme_Tower: LoadTable(CardGameManager::kTable_Tower); break;
        case kTheme_Cardia: LoadTable(CardGameManager::kTable_Cardia); break;
        case kTheme_Citadel:
            LoadTable(CardGameManager::kTable_CinderCitadel);
            if (limit >= 1) m.m_rockCount = uint32(tbRandom::Next() % uint32(limit)) + 1;
            break;
        default: LoadTable(CardGameManager::kTable_Wood); break;
    }
}

// ---- the board's extent and the table ----------------------------------------------------------

void CardMatchSetup::TrimAndOffset() {
    const auto rowEmpty = [this](int32 y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            if (m.GetLayout(x, y) != kCardCell_None) return false;
        }
        return true;
    };
    const auto columnEmpty = [this](int32 x) {
        for (int32 y = 0; y < kCardBoardSize; ++y) {
            if (m.GetLayout(x, y) != kCardCell_None) return false;
        }
        return true;
    };
    for (int32 y = kCardBoardSize - 1; y >= 0 && rowEmpty(y); --y) --m.m_boardMaxY;
    for (int32 x = kCardBoardSize - 1; x >= 0 && columnEmpty(x); --x) --m.m_boardMaxX;
    m.m_boardMaxX = std::max(m.m_boardMaxX, 0);
    m.m_boardMaxY = std::max(m.m_boardMaxY, 0);

    tbLayerManager* layers = m.m_tableLayers;
    if (!layers) return;
    const bool alternate = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
    const f32 x = std::fmod(m.m_boardOrigin.x * 0.1f, kTableTile) + 0.8f;
    const f32 y = std::fmod(m.m_boardOrigin.y * 0.1f, kTableTile) + (alternate ? 0.0f : 0.8f);
    for (uint32 i = 0; i < layers->GetLayerCount(); ++i) layers->SetLayerOffset(int32(i), x, y, 0.0f);
    // The layers take their offset at once, so that the painting finds the tiles under each cell.
    layers->Update(0.0f);
}

/// What painting the table knows: its three tile layers (an index of -1 or a layer without tiles
/// is left alone), the neighbour maps with a one-cell margin (play cells, and cells that are any
/// cell at all) and the frame pieces' bundle and palette.
struct CardMatchSetup::TablePaint {
    tbLayerManager* layers = nullptr;
    int32 bg = -1, light = -1, dark = -1;
    bool hasBg = false, hasLight = false, hasDark = false;
    bool play[7][7] = {};
    bool present[7][7] = {};
    const char* frameBundle = nullptr;
    int32 framePalette = -1;
};

void CardMatchSetup::PaintTable() {
    TablePaint paint;
    tbLayerManager* layers = m.m_tableLayers;
    paint.layers = layers;
    const bool cardia = m.m_isCardiaTable;
    const auto tiled = [layers](int32 index) {
        if (!layers || index < 0) return false;
        const tbLayerManager::LayerHeader* header = layers->GetLayerHeader(index);
        return header && !header->m_static && header->m_tileCount != 0;
    };
    paint.bg = layers ? layers->GetLayerIndex("bg") : -1;
    paint.light = layers ? layers->GetLayerIndex("light") : -1;
    paint.dark = layers ? layers->GetLayerIndex("dark") : -1;
    paint.hasBg = tiled(paint.bg);
    paint.hasLight = tiled(paint.light);
    paint.hasDark = tiled(paint.dark);
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            paint.play[y + 1][x + 1] = m.GetLayout(x, y) == kCardCell_Empty;
            paint.present[y + 1][x + 1] = m.GetLayout(x, y) != kCardCell_None;
        }
    }
    if (cardia) {
        for (int32 y = -5; y <= 9; ++y) {
            for (int32 x = -5; x <= 9; ++x) {
                if (x >= 0 && x < kCardBoardSize && y >= 0 && y < kCardBoardSize) continue;
                ClearTableCell(paint, x, y, false, true, true);
            }
        }
        ScatterTableStars();
    }

    paint.frameBundle = cardia ? kFrameCardiaBundle : kCellFrameBundle;
    paint.framePalette = cardia ? -1 : kFramePalettes[std::min(m.m_tableKind, 3)];
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) PaintTableCell(paint, x, y, cardia);
    }
}

// The three by three tiles under the cell, looked up at their centres: a tile is found by the
// point nearest its centre, and a point on a tile's edge could find either one.
void CardMatchSetup::ClearTableCell(const TablePaint& paint, int32 cx, int32 cy, bool clearBg, bool clearLight,
                                    bool clearDark) {
    const tbVector3 base = m.CardCellToWorld(cx, cy, 0) - tbVector3(kTableTile, 1.616f, 0.0f);
    for (int32 ty = 0; ty < 3; ++ty) {
        for (int32 tx = 0; tx < 3; ++tx) {
            const f32 px = base.x + kTableTile * f32(tx), py = base.y + kTableTile * f32(ty);
            if (clearBg && paint.hasBg) paint.layers->SetTile(paint.bg, px, py, 0.0f, 0, true);
            if (clearLight && paint.hasLight) paint.layers->SetTile(paint.light, px, py, 0.0f, 0, true);
            if (clearDark && paint.hasDark) paint.layers->SetTile(paint.dark, px, py, 0.0f, 0, true);
        }
    }
}

// The cardia table's stars twinkle scattered about its four corners.
void CardMatchSetup::ScatterTableStars() {
    for (int32 i = 0; i < CardGameManager::kTableStarCount; ++i) {
        tbAnimComponent* star = m.MakeAnim(kStarsBundle, "cardiaStars", tbVector3(0.0f, 0.0f, 24.5f), 15.0f);
        const int32 frames = star->GetFrameCount();
        const uint32 frameDraw = tbRandom::Next();
        if (frames > 0) star->SetFrame(int32(frameDraw % uint32(std::min(frames, 4))));
        m.m_tableStarTimers[i] = 0.0f;
        m.m_tableStarPhases[i] = int32(tbRandom::Next() % 100u);
        static constexpr f32 kCorners[4][2] = {{-9.6f, 9.6f}, {9.6f, 9.6f}, {-9.6f, -9.6f}, {9.6f, -9.6f}};
        const uint32 corner = tbRandom::Next() % 4u;
        const f32 ox = tbRandom::Range(-3.5f, 3.5f), oy = tbRandom::Range(-3.5f, 3.5f);
        star->SetPosition(tbVector3(kCorners[corner][0] + ox, kCorners[corner][1] + oy, 24.5f));
        star->GetRenderObject().m_drawDepth = tbRandom::Range(15.0f, 22.0f);
        m.m_tableStars[i] = star;
    }
}

tbAnimComponent* CardMatchSetup::MakeFramePiece(int32 x, int32 y, const char* bundle, const char* sequence, f32 z,
                                                int32 palette) {
    tbVector3 at = m.CardCellToWorld(x, y, 1);
    at.z = z;
    tbAnimComponent* anim = m.MakeAnim(bundle, sequence, at, 10.0f);
    anim->GetRenderObject().m_flags |= tbRenderObject::kFlag_PixelSnap;
    if (palette >= 0) MenuAnim::SetPalette(anim, palette);
    anim->SetVisible(true);
    return anim;
}

void CardMatchSetup::PaintTableCell(const TablePaint& paint, int32 x, int32 y, bool cardia) {
    const int32 word = m.GetLayout(x, y);
    CardGameManager::CellFrame& frame = m.m_cellFrames[x + kCardBoardSize * y];
    const int32 mx = x + 1, my = y + 1;
    const bool right = paint.play[my][mx + 1], left = paint.play[my][mx - 1], up = paint.play[my - 1][mx],
               down = paint.play[my + 1][mx];
    if (word == kCardCell_None) {
        if (cardia) ClearTableCell(paint, x, y, false, true, true);
    } else if (word == kCardCell_Edge) {
        ClearTableCell(paint, x, y, true, true, false);
        frame.piece =
            MakeFramePiece(x, y, paint.frameBundle, GraveyardPiece(right, left, up, down), 10.0f, paint.framePalette);
    } else if (word == kCardCell_Empty) {
        ClearTableCell(paint, x, y, true, false, true);
        frame.piece = MakeFramePiece(x, y, paint.frameBundle, "active", 10.0f, paint.framePalette);
        AddPegsAndStrips(paint, x, y);
    }
}

// The first line whose play neighbours all lie around the cell names its piece.
const char* CardMatchSetup::GraveyardPiece(bool right, bool left, bool up, bool down) {
    constexpr uint32 R = 1, L = 2, U = 4, D = 8;
    static constexpr struct {
        uint32 needs;
        const char* name;
    } kGraves[] = {{R | L | U | D, "graveyardSurrounded"},
                   {R | L, "graveyardLeftRight"},
                   {U | D, "graveyardUpDown"},
                   {R | D, "graveyardDownRight"},
                   {L | D, "graveyardDownLeft"},
                   {L | U, "graveyardUpLeft"},
                   {R | U, "graveyardUpRight"},
                   {R, "graveyardLeft"},
                   {L, "graveyardRight"},
                   {D, "graveyardDown"},
                   {U, "graveyardUp"},
                   {0, "graveyardNone"}};
    const uint32 around = (right ? R : 0u) | (left ? L : 0u) | (up ? U : 0u) | (down ? D : 0u);
    const char* name = "graveyardNone";
    for (const auto& grave : kGraves) {
        if ((around & grave.needs) != grave.needs) continue;
        name = grave.name;
        break;
    }
    return name;
}

// A play cell's corner pegs where its frame turns, and a strip on each side with no cell beyond.
void CardMatchSetup::AddPegsAndStrips(const TablePaint& paint, int32 x, int32 y) {
    CardGameManager::CellFrame& frame = m.m_cellFrames[x + kCardBoardSize * y];
    const int32 mx = x + 1, my = y + 1;
    const bool right = paint.play[my][mx + 1], left = paint.play[my][mx - 1], up = paint.play[my - 1][mx],
               down = paint.play[my + 1][mx];
    const bool upLeft = paint.play[my - 1][mx - 1], upRight = paint.play[my - 1][mx + 1],
               downLeft = paint.play[my + 1][mx - 1], downRight = paint.play[my + 1][mx + 1];
    const struct {
        bool a, b, corner;
        const char* name;
    } pegs[CardGameManager::kPegs] = {{left, up, upLeft, "pegDownRight"},
                                      {right, down, downRight, "pegUpLeft"},
                                      {right, up, upRight, "pegDownLeft"},
                                      {left, down, downLeft, "pegUpRight"}};
    for (int32 i = 0; i < CardGameManager::kPegs; ++i) {
        const bool none = !pegs[i].a && !pegs[i].b && !pegs[i].corner;
        const bool notch = !pegs[i].corner && pegs[i].a && pegs[i].b;
        if (none || notch)
            frame.pegs[i] = MakeFramePiece(x, y, paint.frameBundle, pegs[i].name, 3.71f, paint.framePalette);
    }
    const struct {
        bool present;
        const char* name;
    } strips[CardGameManager::kStrips] = {{paint.present[my - 1][mx], "stripUp"},
                                          {paint.present[my][mx + 1], "stripRight"},
                                          {paint.present[my + 1][mx], "stripDown"},
                                          {paint.present[my][mx - 1], "stripLeft"}};
    for (int32 i = 0; i < CardGameManager::kStrips; ++i) {
        if (!strips[i].present) frame.strips[i] = MakeFramePiece(x, y, kCellFrameBundle, strips[i].name, 10.0f, -1);
    }
}

// ---- the decks ---------------------------------------------------------------------------------

void CardMatchSetup::BuildDecks() {
    for (int32 side = 0; side < CardGameManager::kSides; ++side) BuildDeck(side);
}

void CardMatchSetup::BuildDeck(int32 side) {
    CardPiece built[CardGameManager::kDeckCapacity];
    bool early[CardGameManager::kDeckCapacity] = {};
    int32 count = 0;
    int32 wonPosition = -1;
    m_listA.clear();
    m_listB.clear();
    if (!m_battle) {
        for (int32 i = 0; i < kCardDeckSize; ++i) {
            if (m_params.decks[side][i] != 0) AddDeckPiece(built, count, side, m_params.decks[side][i], i);
        }
    } else {
        LoadBattleDeck(side, built, count);
        if (side == 1) wonPosition = ReturnWonCard(side, built);
    }

    for (int32 p = count; p < CardGameManager::kDeckCapacity; ++p) built[p] = CardPiece();
    m.m_deckSize[side] = count;
    for (int32 p = 0; p < CardGameManager::kDeckCapacity; ++p) m.m_startingDecks[side][p] = built[p];

    for (int32 p : m_listB) early[p] = true;
    bool won[CardGameManager::kDeckCapacity] = {};
    if (wonPosition >= 0) won[wonPosition] = true;
    OrderDeck(side, built, early, won, count);

    // Cards the board placed stand first in the deck.
    const int32 k = int32(m_preplaced[side].size());
    if (k > 0) {
        const int32 kept = std::min(count, CardGameManager::kDeckCapacity - k);
        for (int32 p = kept - 1; p >= 0; --p) built[p + k] = built[p];
        for (int32 i = 0; i < k; ++i) {
            CardPiece& piece = built[i];
            piece.cardType = m_preplaced[side][size_t(i)]->GetCardId();
            piece.deckSlot = i;
            piece.side = side;
            piece.dealtSide = side;
            piece.fresh = false;
        }
        count = kept + k;
    }
    m.m_pieceCount[side] = count;
    for (int32 p = 0; p < CardGameManager::kDeckCapacity; ++p)
        m.m_pHandCardDeck[side][p] = p < count ? built[p] : CardPiece();

    m.EmptyPile(side);
    for (int32 p = k; p < count; ++p) {
        CardPileEntry* entry = new CardPileEntry(built[p]);
        m.m_drawPiles[side].PushBack(&entry->node);
    }
}

// A battle deals from the deck its record names; the player's own side (deck 0) plays the deck
// and cheat cards kept in the save.
void CardMatchSetup::LoadBattleDeck(int32 side, CardPiece* built, int32& count) {
    const CardDeckRecord* deck = nullptr;
    const bool replay = side == 1 && g_saveSlot.uGameCompleteCount > 0 && m_battle->replayDeck != 0;
    const int32 index = side == 0 ? m_battle->playerDeck : (replay ? m_battle->replayDeck : m_battle->opponentDeck);
    if (!(side == 0 && index == 0)) {
        if (index >= 0 && index < g_cardData.GetDeckCount()) {
            deck = &g_cardData.GetDeck(index);
        } else {
            tbLog(
                "CardMatchSetup: battle \"%s\" names deck %d, which the card data lacks; side %d plays an "
                "empty deck\n",
                m_battle->GetName(), index, side);
        }
    }
    if (!deck && side == 0 && index == 0) {
        LoadSavedDeck(side, built, count);
        DealCheatCards();
    } else if (deck) {
        LoadRecordDeck(*deck, side, built, count);
    }
}

void CardMatchSetup::LoadSavedDeck(int32 side, CardPiece* built, int32& count) {
    for (int32 i = 0; i < kCardDeckSize; ++i) {
        if (g_saveSlot.rCardsDeck[i] != 0) AddDeckPiece(built, count, side, int32(g_saveSlot.rCardsDeck[i]), i);
    }
}

void CardMatchSetup::DealCheatCards() {
    int32 cheat = 0;
    for (int32 i = 0; i < 3 && cheat < CardGameManager::kCheatSlots; ++i) {
        const int32 id = g_saveSlot.rCardsCheat[i];
        if (id == 0) continue;
        const CardGameCard::Placement placement = {id, i, 0, 0, false};
        CardGameCard* card = CardGameCard::CreateForMatch(&m, -1, placement, m.FancyAllowed(0));
        if (!card) continue;
        card->m_pScreen = &m.m_boardEnv;
        card->GetStateComponent().SetState(CardGameCard::kState_CheatReveal);
        m.AddComponent(card, true);
        m.m_matchCards.push_back(card);
        m.m_cheatCards[0][cheat++] = card;
    }
}

// A slot whose card the player stole plays its replacement, or a common card of the deck in
// place of a unique one.
void CardMatchSetup::LoadRecordDeck(const CardDeckRecord& deck, int32 side, CardPiece* built, int32& count) {
    std::vector<int32> common;
    for (int32 i = 0; i < kCardDeckSize; ++i) {
        const int32 card = deck.cards[i];
        if (card == 0) continue;
        const int32 position = count;
        AddDeckPiece(built, count, side, card, i);
        if (deck.flags[i] & kCardDeckFlag_TakesWonCard) m_listA.push_back(position);
        if (deck.flags[i] & kCardDeckFlag_EarlyInDeck) m_listB.push_back(position);
        if (KnownCard(card) && !g_cardData.GetCard(card).IsUnique()) common.push_back(card);
    }
    const int32 battle = m.m_battleIndex;
    for (int32 p = 0; p < count; ++p) {
        const int32 slot = built[p].deckSlot;
        if (!g_saveSlot.IsCardStolen(uint32(battle), uint32(slot))) continue;
        const int32 replacement = deck.replacementCards[slot];
        const bool slotUnique = KnownCard(built[p].cardType) && g_cardData.GetCard(built[p].cardType).IsUnique();
        if (replacement != 0) {
            if (slotUnique && KnownCard(replacement) && g_cardData.GetCard(replacement).IsUnique()) {
                tbLog(
                    "CardMatchSetup: deck \"%s\" replaces its unique card %d with the unique card %d; "
                    "the slot keeps its card\n",
                    deck.GetName(), built[p].cardType, replacement);
                continue;
            }
            built[p].cardType = replacement;
            if (deck.replacementFlags[slot] & kCardDeckFlag_TakesWonCard) m_listA.push_back(p);
            if (deck.replacementFlags[slot] & kCardDeckFlag_EarlyInDeck) m_listB.push_back(p);
        } else if (slotUnique) {
            if (common.empty()) continue;
            built[p].cardType = common[tbRandom::Next() % uint32(common.size())];
            m_listA.push_back(p);
        }
    }
}

// The position the card the opponent won took, or -1 when it won none or the deck takes none.
int32 CardMatchSetup::ReturnWonCard(int32 side, CardPiece* built) {
    int32 wonPosition = -1;
    const int32 battle = m.m_battleIndex;
    int32 gathered = 0, best = -1, bestValue = 0;
    for (uint32 entry = 0; entry < SaveData::kCardNPCOwnedMax && gathered < kCardDeckSize; ++entry) {
        const uint32 card = g_saveSlot.GetNPCOwnedCard(entry);
        if (card == 0 || g_saveSlot.GetNPCOwnedBattle(entry) != uint32(battle)) continue;
        ++gathered;
        if (card < 5 || !KnownCard(int32(card))) continue;
        const int32 value = g_cardData.GetCard(int32(card)).value;
        if (best < 0 || value > bestValue) {
            best = int32(entry);
            bestValue = value;
        }
    }
    if (best >= 0 && !m_listA.empty()) {
        wonPosition = m_listA[m.m_matchRandom.Next() % uint32(m_listA.size())];
        built[wonPosition].cardType = int32(g_saveSlot.GetNPCOwnedCard(uint32(best)));
        m.m_wonCardEntry[side][wonPosition] = best;
    }
    return wonPosition;
}

void CardMatchSetup::OrderDeck(int32 side, CardPiece* built, bool* early, bool* won, int32 count) {
    const int32 order = m.m_cardOrder[side];
    if (m_battle && order >= 1) {
        if (order < g_cardData.GetCardOrderCount()) {
            const CardOrderRecord& record = g_cardData.GetCardOrder(order);
            CardPiece ordered[CardGameManager::kDeckCapacity];
            for (int32 i = 0; i < CardGameManager::kDeckCapacity; ++i) ordered[i] = built[i];
            for (int32 i = 0; i < count && i < kCardDeckSize; ++i) {
                const int32 from = record.order[i];
                ordered[i] = from >= 0 && from < count ? built[from] : built[i];
            }
            for (int32 i = 0; i < count; ++i) built[i] = ordered[i];
        } else {
            tbLog(
                "CardMatchSetup: battle \"%s\" names card order %d, which the card data lacks; the deck is "
                "shuffled\n",
                m_battle->GetName(), order);
        }
    }
    if (!(m_battle && order >= 1 && order < g_cardData.GetCardOrderCount())) ShuffleDeck(built, early, won, count);
}

void CardMatchSetup::ShuffleDeck(CardPiece* built, bool* early, bool* won, int32 count) {
    for (int32 i = 0; i < 2 * count; ++i) {
        const int32 a = int32(tbRandom::Next() % uint32(count)), b = int32(tbRandom::Next() % uint32(count));
        if (a == b) continue;
        std::swap(built[a], built[b]);
        std::swap(early[a], early[b]);
        std::swap(won[a], won[b]);
    }
    // Early cards, and the card the opponent won, go among the first seven.
    bool used[kFirstSeven] = {};
    const int32 places = std::min(kFirstSeven, count);
    int32 free = places;
    for (int32 p = 0; p < count && free > 0; ++p) {
        // A piece already given its place among the seven stays there.
        if ((!early[p] && !won[p]) || (p < places && used[p])) continue;
        int32 pick = int32(m.m_matchRandom.Next() % uint32(free));
        int32 target = 0;
        for (; target < places; ++target) {
            if (used[target]) continue;
            if (pick-- == 0) break;
        }
        used[target] = true;
        --free;
        std::swap(built[p], built[target]);
        std::swap(early[p], early[target]);
        std::swap(won[p], won[target]);
        // The piece that came to p may still need its own place; look at p again.
        if (early[p] || won[p]) --p;
    }
}

// ---- furniture and the gem display -------------------------------------------------------------

void CardMatchSetup::BuildFurniture() {
    const f32 dy = ScreenLayoutOffsetY();
    for (int32 side = 0; side < CardGameManager::kSides; ++side) {
        const f32 s = side == 0 ? -1.0f : 1.0f;
        const tbVector3 pileAt(20.7f * s, 4.7f + dy, -3.1f);
        const bool fancy = side == 0 && ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyCards);
        tbAnimComponent* pile = m.MakeAnim(kDeckBundle, fancy ? "deckTallFancy" : "deckTall", pileAt, 6.0f);
        if (side == 1) pile->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        MenuAnim::SetPalette(pile, CardGameCard::PaletteFor(side, true));
        m.m_deckPiles[side] = pile;

        tbTextComponent* counter = new tbTextComponent();
        counter->Init(tbTextDef(&passWorld, kCounterFont)
                          .Colour(side == 0 ? 0xfffc7800u : 0xff0010acu)
                          .Align(tbRenderObjectFont::kAlign_Centre));
        counter->SetPosition(tbVector3(pileAt.x + (side == 0 ? 1.9f : -1.9f), pileAt.y - 3.6f, -0.1f));
        counter->SetDepth(10.0f);
        m.AddComponent(counter, true);
        m.m_deckCountTexts[side] = counter;

        tbAnimComponent* frame = m.MakeAnim(kSetupCarder, "deckAndPortrait", tbVector3(0.0f, dy, 3.75f), 10.0f);
        if (side == 1) frame->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        MenuAnim::SetPalette(frame, side == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1);
        m.m_deckAndPortraits[side] = frame;

        tbAnimComponent* plate =
            m.MakeAnim(kSetupCarder, "portraitPlate", tbVector3(side == 0 ? 17.6f : -17.6f, 9.6f + dy, -2.8f), 8.0f);
        if (side == 1) plate->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        MenuAnim::SetPalette(plate, side == 0 ? CardGameCard::kPaletteSide1 : CardGameCard::kPaletteSide0);
        m.m_portraitPlates[side] = plate;
    }
}

void CardMatchSetup::BuildGemDisplay() {
    for (int32 i = 0; i < m.m_gemSlotCount && i < CardGameManager::kMaxGems; ++i) {
        for (int32 side = 0; side < CardGameManager::kSides; ++side) {
            tbAnimComponent* slot = m.MakeAnim(
                kSetupCarder, "hudGemEmpty", tbVector3(side == 0 ? -18.7f : 18.7f, -1.5f - 1.8f * f32(i), 2.0f), 10.0f);
            MenuAnim::SetPalette(slot, side == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1);
            m.m_gemHudSlots[side][i] = slot;
        }
        tbAnimComponent* icon =
            m.MakeAnim(kSetupCarder, "hudGem", tbVector3(-18.7f, -5.0f, -6.5f - 0.1f * f32(i)), 10.0f);
        icon->SetVisible(false);
        m.m_gemHudIcons[i] = icon;
        m.m_gemHudTweens[i].Start(5, 1.0f);
    }
}

// ---- random placement --------------------------------------------------------------------------

int32 CardMatchSetup::PickCandidate(std::vector<int32>& candidates) {
    if (candidates.empty()) return -1;
    const size_t at = m.m_matchRandom.Next() % uint32(candidates.size());
    const int32 cell = candidates[at];
    candidates[at] = candidates.back();
    candidates.pop_back();
    return cell;
}

void CardMatchSetup::PlaceAtRandom() {
    if (m_randomGems) PlaceRandomGems();
    if (m_randomRocks) PlaceRandomRocks();
    if (m_randomPits) PlaceRandomPits();
}

std::vector<int32> CardMatchSetup::FreeCells(bool edges) const {
    std::vector<int32> cells;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        const int32 word = m.m_boardLayout[i];
        if (word == kCardCell_Empty || (edges && word == kCardCell_Edge)) cells.push_back(i);
    }
    return cells;
}

bool CardMatchSetup::IsGemCell(int32 cell) const {
    for (int32 g = 0; g < m.m_gemSlotCount; ++g) {
        if (m.m_gems[g].x + kCardBoardSize * m.m_gems[g].y == cell) return true;
    }
    return false;
}

void CardMatchSetup::PlaceRandomGems() {
    const int32 wanted = m.m_gemSlotCount;
    int32 placed = 0;
    if (m_wamsel) {
        // His first gem lies on the board's left, his second on its right, the rest anywhere.
        std::vector<int32> all = FreeCells(false);
        std::vector<int32> left = SetupCellsWithout(all, [](int32 c) { return SetupCellX(c) > kWamselLeftLastColumn; });
        std::vector<int32> right =
            SetupCellsWithout(all, [](int32 c) { return SetupCellX(c) < kWamselRightFirstColumn; });
        int32 chosen[2] = {-1, -1};
        if (wanted > 0) chosen[0] = PickCandidate(left);
        if (wanted > 1) chosen[1] = PickCandidate(right);
        for (int32 g = 0; g < 2 && g < wanted; ++g) {
            if (chosen[g] < 0) break;
            m.PlaceGem(placed++, SetupCellX(chosen[g]), SetupCellY(chosen[g]));
        }
        std::vector<int32> rest = SetupCellsWithout(all, [&](int32 c) { return c == chosen[0] || c == chosen[1]; });
        while (placed < wanted && placed >= 2) {
            const int32 cell = PickCandidate(rest);
            if (cell < 0) break;
            m.PlaceGem(placed++, SetupCellX(cell), SetupCellY(cell));
        }
    } else {
        std::vector<int32> candidates = FreeCells(m_gemsOnEdges);
        while (placed < wanted) {
            const int32 cell = PickCandidate(candidates);
            if (cell < 0) break;
            m.PlaceGem(placed++, SetupCellX(cell), SetupCellY(cell));
        }
    }
    m.m_gemSlotCount = placed;
}

void CardMatchSetup::PlaceRandomRocks() {
    std::vector<int32> candidates = FreeCells(false);
    if (m_rocksAvoidGems) candidates = SetupCellsWithout(candidates, [this](int32 c) { return IsGemCell(c); });
    int32 placed = 0;
    if (m_rockOnFirstGem && m.m_gemSlotCount > 0 && m_randomRockCount > 0) {
        const int32 gem = m.m_gems[0].x + kCardBoardSize * m.m_gems[0].y;
        auto it = std::find(candidates.begin(), candidates.end(), gem);
        if (it != candidates.end()) {
            *it = candidates.back();
            candidates.pop_back();
            m.m_rockPos[placed].x = SetupCellX(gem);
            m.m_rockPos[placed].y = SetupCellY(gem);
            ++placed;
        }
    }
    while (placed < m_randomRockCount) {
        const int32 cell = PickCandidate(candidates);
        if (cell < 0) break;
        m.m_rockPos[placed].x = SetupCellX(cell);
        m.m_rockPos[placed].y = SetupCellY(cell);
        ++placed;
    }
    m.m_rockCount = uint32(placed);
}

void CardMatchSetup::PlaceRandomPits() {
    // A pit never opens under a gem, nor under a rock, which would fall into it unseen.
    std::vector<int32> candidates = SetupCellsWithout(FreeCells(false), [&](int32 c) {
        if (IsGemCell(c)) return true;
        for (uint32 r = 0; r < m.m_rockCount; ++r) {
            if (m.m_rockPos[r].x + kCardBoardSize * m.m_rockPos[r].y == c) return true;
        }
        return false;
    });
    m.m_pitCount = 0;
    for (int32 i = 0; i < m_randomPitCount; ++i) {
        const int32 cell = PickCandidate(candidates);
        if (cell < 0) break;
        m.PlacePit(SetupCellY(cell), SetupCellX(cell));
    }
}

// ---- the cursor, the banner, the gem sweep and the first player --------------------------------

void CardMatchSetup::BuildCursorAndMarkers() {
    const tbVector3 parked(0.0f, -50.0f, 0.0f);
    m.m_cursor = new CardCursor(kSetupCarder, "cursor", &passWorld);
    m.m_cursor->MoveTo(parked, true);
    m.AddComponent(m.m_cursor, true);
    const auto marker = [&](const char* sequence, bool visible) {
        tbAnimComponent* anim = m.MakeAnim(kSetupCarder, sequence, parked, 1.0f);
        anim->GetRenderObject().m_flags |= tbRenderObject::kFlag_PixelSnap;
        anim->SetVisible(visible);
        return anim;
    };
    m.m_arrowActive = marker("arrowActive", true);
    for (tbAnimComponent*& block : m.m_arrowBlocks) block = marker("arrowBlock", false);
    m.m_arrowBlock = marker("arrowBlock", false);
    m.m_wallBlock = marker("wallBlock", false);
    m.m_arrowEmpty = marker("arrowEmpty", false);
}

void CardMatchSetup::BuildBanner() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 y = -0.2f, spacing = 0.2f;
    if (language == kLanguage_Korean) {
        y = -0.1f;
        spacing = 0.1f;
    } else if (language == kLanguage_JapaneseKanji) {
        y = 0.0f;
        spacing = -0.1f;
    } else if (language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional) {
        y = 0.1f;
        spacing = -0.2f;
    }
    tbTextComponent* title = new tbTextComponent();
    title->Init(tbTextDef(&passWorld, kBannerFont)
                    .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle));
    title->SetPosition(tbVector3(0.0f, y, -6.5f));
    title->SetSpacing(spacing);
    char text[256];
    m.FormatMatchTitle(text, sizeof text);
    title->SetText(text);
    title->SetVisible(false);
    m.AddComponent(title, true);
    m.m_matchTitleText = title;

    const f32 width = title->GetTextWidth();
    const int32 pieces = CardGameManager::TitleRibbonPieces(width);
    m.m_bannerBarPieces = pieces;
    m.m_bannerBundle = title->GetTextHeight() >= 3.6f ? kRibbonTallBundle : kSetupCarder;
    for (int32 side = 0; side < CardGameManager::kSides; ++side) {
        const f32 mirror = side == 0 ? -1.0f : 1.0f;
        tbAnimComponent* end = m.MakeAnim(m.m_bannerBundle, "textBarIntro", tbVector3(0.0f, y, -6.0f), -5.0f);
        end->SetScale(tbVector3(mirror, 1.0f, 1.0f));
        end->SetVisible(false);
        m.m_bannerBars[side] = end;
        for (int32 i = 0; i < pieces; ++i) {
            tbAnimComponent* piece =
                m.MakeAnim(m.m_bannerBundle, "textBarExtensionIntro", tbVector3(0.0f, y, -6.0f), -5.0f);
            piece->SetScale(tbVector3(mirror, 1.0f, 1.0f));
            piece->SetVisible(false);
            m.m_bannerBarExtensions[side][i] = piece;
        }
    }
}

void CardMatchSetup::BuildGemSweep() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool high = language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
                      language == kLanguage_ChineseTraditional;
    tbTextComponent* sweep = new tbTextComponent();
    sweep->Init(tbTextDef(&passWorld, kBannerFont)
                    .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle));
    sweep->SetPosition(tbVector3(0.0f, -3.2f + (high ? 0.1f : 0.0f), -6.5f));
    sweep->SetSpacing(0.2f);
    const char* text = m.m_menuText.GetString("card_gemsweep");
    sweep->SetText(text ? text : "");
    sweep->SetVisible(false);
    m.AddComponent(sweep, true);
    m.m_gemSweepText = sweep;

    TextColorCycle* cycle = new TextColorCycle(sweep);
    cycle->m_stepTime = 0.04f;
    cycle->m_bLoop = true;
    if (PaletteManager::Exists()) {
        uint32 colours[256];
        const int32 count = PaletteManager::GetInstance()->CopyColors(kPaletteGemText, colours);
        if (count > 0) {
            uint32* table = new uint32[size_t(count)];
            std::memcpy(table, colours, size_t(count) * sizeof(uint32));
            cycle->m_pColors = table;
            cycle->m_colorCount = count;
            cycle->m_bOwnsColors = true;
        }
    }
    m.AddComponent(cycle, true);
    m.m_gemSweepTyper = cycle;

    const f32 width = sweep->GetTextWidth();
    m.m_introBarPieces = CardGameManager::GemSweepPieces(width);
    for (int32 side = 0; side < CardGameManager::kSides; ++side) {
        const f32 mirror = side == 0 ? -1.0f : 1.0f;
        tbAnimComponent* bar = m.MakeAnim(kSetupCarder, "textBarIntroGem", tbVector3(0.0f, -3.2f, -6.0f), -5.0f);
        bar->SetScale(tbVector3(mirror, 1.0f, 1.0f));
        bar->SetVisible(false);
        m.m_introBars[side] = bar;
        for (int32 i = 0; i < CardGameManager::kRibbonPieces; ++i) {
            tbAnimComponent* piece =
                m.MakeAnim(kSetupCarder, "textBarExtensionIntroGem", tbVector3(0.0f, -3.2f, -6.0f), -5.0f);
            piece->SetScale(tbVector3(mirror, 1.0f, 1.0f));
            piece->SetVisible(false);
            m.m_introBarExtensions[side][i] = piece;
        }
    }
}

void CardMatchSetup::ChooseFirstPlayer() {
    m.m_currentPlayer = 1 - int32(m.m_matchRandom.Next() % 2u);
    if (m_battle && m_battle->firstSide >= 0 && m_battle->firstSide <= 1) m.m_currentPlayer = m_battle->firstSide;
    const char* sequence = m.m_currentPlayer == 0 ? "coinHeadsLand" : "coinTailsLand";
    m.m_coin = m.MakeAnim(kCoinBundle, nullptr, tbVector3(0.0f, -50.0f, 0.0f), 8.0f);
    if (m.m_coin->HasSequence(sequence)) m.m_coin->PlaySequence(sequence, 1, 1.0f, true);
}
