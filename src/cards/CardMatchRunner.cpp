#include "cards/CardMatchRunner.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameEnv.h"
#include "cards/CardMatchParams.h"
#include "core/tbLogOnce.h"
#include "core/tbRandomStream.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {

using Model = CardBoardModel;

constexpr const char* kRunnerFont = "fonts/pressStart_8.fnt";
constexpr uint32 kRunnerTitleColour = 0xff0000ffu;
constexpr uint32 kRunnerSelectedColour = 0xffffffffu;
constexpr uint32 kRunnerLineColour = 0xff00ff00u;
constexpr int32 kRunnerSelfTestBoard = 10;
constexpr int32 kRunnerSelfTestProfile = 5;
constexpr uint32 kRunnerSelfTestSeed = 0x5e1f7e57u;
constexpr int32 kRunnerLinesPerColumn = 20;
const char* const kRunnerLogLevels[4] = {"None", "Normal", "Moves", "Detailed"};
const char* const kRunnerSideNames[2] = {"Blue", "Red"};
/// The feature of each deck quota line, in line order, with its upper limit.
const char* const kRunnerQuotaNames[CardMatchRunner::kFeatureCount] = {
    "double arrows",  "bomb arrows", "wall arrows", "countdown arrows", "switch cards",
    "conveyor cards", "slam cards",  "grave cards", "cascade cards"};
constexpr CardMatchRunner::Feature kRunnerQuotaFeature[CardMatchRunner::kFeatureCount] = {
    CardMatchRunner::kFeature_Double,    CardMatchRunner::kFeature_Bomb,        CardMatchRunner::kFeature_Blocker,
    CardMatchRunner::kFeature_Countdown, CardMatchRunner::kFeature_Switch,      CardMatchRunner::kFeature_Conveyor,
    CardMatchRunner::kFeature_Slammer,   CardMatchRunner::kFeature_GraveWalker, CardMatchRunner::kFeature_Fan};
constexpr int32 kRunnerQuotaLimit[CardMatchRunner::kFeatureCount] = {48, 48, 48, 48, 48, 16, 16, 16, 16};
const char* const kRunnerEndTexts[CardMatchRunner::kEndReasonCount] = {"",
                                                                       "AI identified winner\n",
                                                                       "AI identified no valid move\n",
                                                                       "Gems locked up\n",
                                                                       "Out of cards\n",
                                                                       "Center full\n",
                                                                       "No valid moves\n"};
const char* const kRunnerReportTexts[CardMatchRunner::kEndReasonCount] = {
    "end because unknown: %d\n",
    "end because AI determined winner: %d\n",
    "end because AI determined no valid move: %d\n",
    "end because Gems locked up: %d\n",
    "end because out of cards: %d\n",
    "end because center full: %d\n",
    "end because no valid moves: %d\n"};
/// The cards a hand holds, and the kinds of move the opponent makes (four pushes and a place).
constexpr int32 kRunnerHandSize = 3;
constexpr int32 kRunnerMoveKinds = 5;
const char* const kRunnerMoveTexts[kRunnerMoveKinds] = {
    "Move: Push up at %d, %d with card %d\n", "Move: Push left at %d, %d with card %d\n",
    "Move: Push down at %d, %d with card %d\n", "Move: Push right at %d, %d with card %d\n",
    "Move: Place at %d, %d with card %d\n"};

CardMatchRunner::Settings s_runnerSettings;

int32 RunnerCount(int32 (CardDataManager::*count)() const) { return g_cardData.IsLoaded() ? (g_cardData.*count)() : 0; }

int32 RunnerClamp(int32 value, int32 low, int32 high) { return value < low ? low : (value > high ? high : value); }

bool RunnerPressed(const tbController* pad, const char* action) { return pad && pad->ActionPressed(action) > 0.0f; }

/// The deck line's side and its index among the side's twelve lines; false for other lines.
bool RunnerDeckLine(int32 line, int32* side, int32* index) {
    if (line < CardMatchRunner::kFirstDeckLine || line >= CardMatchRunner::kLineCount) return false;
    *side = (line - CardMatchRunner::kFirstDeckLine) / CardMatchRunner::kDeckLinesPerSide;
    *index = (line - CardMatchRunner::kFirstDeckLine) % CardMatchRunner::kDeckLinesPerSide;
    return true;
}

const CardBattleRecord* RunnerBattle() {
    const int32 battle = s_runnerSettings.battle;
    return battle > 0 && g_cardData.IsLoaded() ? g_cardData.FindBattle(battle) : nullptr;
}

/// The next non-empty card of a deck as a cell word, taken out of the deck; 0 when none is left.
uint32 RunnerDraw(int32 deck[kCardDeckSize]) {
    for (int32 i = 0; i < kCardDeckSize; ++i) {
        if (deck[i] <= 0) continue;
        const int32 id = deck[i];
        deck[i] = 0;
        if (id < g_cardData.GetCardCount()) return CardMatchRunner::CardRecordCellWord(g_cardData.GetCard(id));
    }
    return 0;
}

void RunnerLogDeck(int32 side, const int32 deck[kCardDeckSize]) {
    std::string text;
    for (int32 i = 0; i < kCardDeckSize; ++i) {
        const int32 id = deck[i];
        if (i) text += ", ";
        char word[64] = {};
        if (id > 0 && id < g_cardData.GetCardCount()) {
            const CardRecord& card = g_cardData.GetCard(id);
            CardGameAI::CellText(CardMatchRunner::CardRecordCellWord(card), word, int32(sizeof word));
            text += word;
            std::snprintf(word, sizeof word, " (%s)", card.GetName());
            text += word;
        } else {
            text += "0";
        }
    }
    tbLog("deck %d: { %s }\n", side, text.c_str());
}

/// Draws `count` cells from the candidates into `mask`, taking each drawn cell out.
void RunnerDrawCells(std::vector<int32>& candidates, int32 count, tbRandomStream& stream, uint64& mask) {
    for (int32 i = 0; i < count && !candidates.empty(); ++i) {
        const size_t pick = size_t(stream.Next() % uint32(candidates.size()));
        const int32 cell = candidates[pick];
        candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
        mask |= Model::Bit(cell % kCardBoardSize, cell / kCardBoardSize);
    }
}

}  // namespace

CardMatchRunner::Settings& CardMatchRunner::GetSettings() { return s_runnerSettings; }

void CardMatchRunner::ResetSettings() { s_runnerSettings = Settings(); }

CardMatchRunner::CardMatchRunner(CardGameEnv* owner) : m_owner(owner), m_state(this) {
    AddComponent(&m_state, false);
    m_state.ForceState(0);
    tbRenderPass::SetScreenClearColor(0xff000000u);
    m_title = MakeText("TESSERY MATCH", 0.0f, 10.0f, 1.0f);
    m_result = MakeText("Result:", 0.0f, -5.5f, 0.75f);
    for (int32 i = 0; i < kLineCount; ++i) {
        const f32 x = i < kRunnerLinesPerColumn ? 3.2f : 19.2f;
        m_lines[i] = MakeText(" ", x, 8.0f - 0.6f * f32(i % kRunnerLinesPerColumn), 0.75f);
    }
    m_resultText = "Result:";
    RefreshLines();
}

CardMatchRunner::~CardMatchRunner() {
    for (tbTextComponent*& text : m_lines) {
        RemoveComponent(text);
        delete text;
        text = nullptr;
    }
    for (tbTextComponent** text : {&m_title, &m_result}) {
        RemoveComponent(*text);
        delete *text;
        *text = nullptr;
    }
    RemoveComponent(&m_state);
}

tbTextComponent* CardMatchRunner::MakeText(const char* text, f32 x, f32 y, f32 scale) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(&passMenu, kRunnerFont).Content(text).Colour(kRunnerTitleColour).Scale(scale, scale, scale));
    label->SetPosition(tbVector3(x, y, 0.0f));
    label->SetVisible(true);
    AddComponent(label, false);
    return label;
}

void CardMatchRunner::Update(float dt) { UpdateComponents(dt); }

void CardMatchRunner::RefreshLines() {
    for (int32 i = 0; i < kLineCount; ++i) {
        if (!m_lines[i]) continue;
        m_lines[i]->SetText(FormatOption(i).c_str());
        m_lines[i]->SetColor(i == m_selection ? kRunnerSelectedColour : kRunnerLineColour);
    }
    if (m_result) m_result->SetText(m_resultText.c_str());
}

void CardMatchRunner::UpdateState() {
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    if (!pad) return;
    bool changed = true;
    if (RunnerPressed(pad, "up"))
        m_selection = m_selection == 0 ? kLineCount - 1 : m_selection - 1;
    else if (RunnerPressed(pad, "down"))
        m_selection = m_selection == kLineCount - 1 ? 0 : m_selection + 1;
    else if (RunnerPressed(pad, "left"))
        ChangeOption(m_selection, -1);
    else if (RunnerPressed(pad, "right"))
        ChangeOption(m_selection, 1);
    else
        changed = false;
    if (changed) RefreshLines();
    if (RunnerPressed(pad, "select")) Confirm();
}

// ---- options ----------------------------------------------------------------------------------

void CardMatchRunner::ChangeOption(int32 line, int32 step) {
    Settings& s = s_runnerSettings;
    const int32 dir = step > 0 ? 1 : (step < 0 ? -1 : 0);
    int32 side = 0, index = 0;
    if (RunnerDeckLine(line, &side, &index)) {
        if (index <= 1) {
            int32& value = index == 0 ? s.arrowsMin[side] : s.arrowsMax[side];
            if (dir < 0 && value > 1) --value;
            if (dir > 0 && value < kMaxArrows) ++value;
        } else if (index == 2) {
            s.balance[side] = RunnerClamp(s.balance[side] + 5 * dir, 0, 100);
        } else {
            const int32 q = index - 3;
            int32& value = s.quota[side][kRunnerQuotaFeature[q]];
            value = RunnerClamp(value + dir, 0, kRunnerQuotaLimit[q]);
        }
        return;
    }
    switch (line) {
        case 0:
        case 1: {
            const int32 last = std::max(0, RunnerCount(&CardDataManager::GetAICount) - 1);
            s.ai[line] = RunnerClamp(s.ai[line] + dir, 0, last);
            break;
        }
        case 2:
            s.battle = RunnerClamp(s.battle + dir, 0, std::max(0, RunnerCount(&CardDataManager::GetBattleCount) - 1));
            break;
        case 3:
            s.board = RunnerClamp(s.board + dir, 0, std::max(0, RunnerCount(&CardDataManager::GetBoardCount) - 1));
            break;
        case 4:
            if (dir > 0 && s.rounds < kMaxRounds) s.rounds *= 2;
            if (dir < 0 && s.rounds > 1) s.rounds /= 2;
            break;
        case 5:
        case 6: {
            int32& mode = s.deckMode[line - 5];
            mode = RunnerClamp(mode + dir, 0, RunnerCount(&CardDataManager::GetDeckCount) + 1);
            break;
        }
        case 7: s.logLevel = RunnerClamp(s.logLevel + dir, 0, 3); break;
        case 8:
            if (dir > 0 && s.gems + s.rocks + 1 < kObstacleLimit) ++s.gems;
            if (dir < 0 && s.gems > 0) --s.gems;
            break;
        case 9:
            if (dir > 0 && s.rocks + s.gems + 1 < kObstacleLimit) ++s.rocks;
            if (dir < 0 && s.rocks > 0) --s.rocks;
            break;
        case 10:
            if (dir > 0 && s.pits + s.gems + 1 < kObstacleLimit) ++s.pits;
            if (dir < 0 && s.pits > 0) --s.pits;
            break;
        case 11:
            if (dir) s.boardSize = s.boardSize == 3 ? 2 : 3;
            break;
        case 12:
            if (dir) s.autoAI = !s.autoAI;
            break;
        case 13:
            if (dir) s.fastAI = !s.fastAI;
            break;
        default: break;
    }
}

std::string CardMatchRunner::FormatOption(int32 line) const {
    const Settings& s = s_runnerSettings;
    char text[96] = {};
    const size_t size = sizeof text;
    int32 side = 0, index = 0;
    if (RunnerDeckLine(line, &side, &index)) {
        const char* who = kRunnerSideNames[side];
        if (index == 0)
            std::snprintf(text, size, "%s arrows min: %d", who, s.arrowsMin[side]);
        else if (index == 1)
            std::snprintf(text, size, "%s arrows max: %d", who, s.arrowsMax[side]);
        else if (index == 2)
            std::snprintf(text, size, "%s arrows balance: %d%%", who, s.balance[side]);
        else
            std::snprintf(text, size, "%s %s: %d", who, kRunnerQuotaNames[index - 3],
                          s.quota[side][kRunnerQuotaFeature[index - 3]]);
        return text;
    }
    switch (line) {
        case 0:
        case 1:
            if (s.ai[line] == 0)
                std::snprintf(text, size, "%s: Player", kRunnerSideNames[line]);
            else
                std::snprintf(text, size, "%s AI: %d", kRunnerSideNames[line], s.ai[line]);
            break;
        case 2: {
            const CardBattleRecord* battle = RunnerBattle();
            std::snprintf(text, size, "Battle: %s (%d)", battle ? battle->GetName() : "Freeform", s.battle);
            break;
        }
        case 3: {
            const bool named = s.board > 0 && s.board < RunnerCount(&CardDataManager::GetBoardCount);
            std::snprintf(text, size, "Board: %s (%d)", named ? g_cardData.GetBoard(s.board).GetName() : "Custom",
                          s.board);
            break;
        }
        case 4: std::snprintf(text, size, "Rounds: %d", s.rounds); break;
        case 5:
        case 6: {
            const int32 mode = s.deckMode[line - 5];
            const char* name = mode == 0 ? "[custom]" : mode == 1 ? "[playerdeck]" : nullptr;
            if (!name)
                name = mode - 1 < RunnerCount(&CardDataManager::GetDeckCount) ? g_cardData.GetDeck(mode - 1).GetName()
                                                                              : "?";
            std::snprintf(text, size, "%s deck: %s (%d)", kRunnerSideNames[line - 5], name, mode);
            break;
        }
        case 7: std::snprintf(text, size, "Log level: %s!", kRunnerLogLevels[RunnerClamp(s.logLevel, 0, 3)]); break;
        case 8: std::snprintf(text, size, "Gems: %d", s.gems); break;
        case 9: std::snprintf(text, size, "Roxx: %d", s.rocks); break;
        case 10: std::snprintf(text, size, "Pits: %d", s.pits); break;
        case 11: std::snprintf(text, size, "Board size: %dx%d", s.boardSize, s.boardSize); break;
        case 12: std::snprintf(text, size, "Auto AI: %s", s.autoAI ? "yes" : "no"); break;
        case 13: std::snprintf(text, size, "Fast AI: %s", s.fastAI ? "yes" : "no"); break;
        default: break;
    }
    return text;
}

// ---- card features and decks ------------------------------------------------------------------

uint32 CardMatchRunner::CardRecordCellWord(const CardRecord& card) {
    uint32 word = Model::kWord_Present;
    for (int32 i = 0; i < kCardSideCount; ++i) {
        uint32 code = Model::kCode_None;
        const int32 countdown = card.arrows[kCardArrow_Countdown][i];
        if (card.arrows[kCardArrow_Bomb][i] != 0)
            code = Model::kCode_Bomb;
        else if (card.arrows[kCardArrow_Blocker][i] != 0)
            code = Model::kCode_Blocker;
        else if (countdown != 0)
            code = uint32(countdown) + 3;
        else if (card.arrows[kCardArrow_Conveyor][i] != 0)
            code = Model::kCode_Conveyor;
        else if (card.arrows[kCardArrow_Normal][i] > 1)
            code = Model::kCode_Double;
        else if (card.arrows[kCardArrow_Normal][i] == 1)
            code = Model::kCode_Single;
        word |= (code & 0xFu) << (4 * i);
    }
    if (card.abilities[kCardAbility_SwitchH]) word |= Model::kWord_SwitchH;
    if (card.abilities[kCardAbility_SwitchV]) word |= Model::kWord_SwitchV;
    if (card.abilities[kCardAbility_Fan]) word |= Model::kWord_Fan;
    if (card.abilities[kCardAbility_Slammer]) word |= Model::kWord_Slammer;
    if (card.abilities[kCardAbility_GraveWalker]) word |= Model::kWord_GraveWalker;
    return word;
}

CardMatchRunner::Features CardMatchRunner::CountCardFeatures(uint32 word) {
    Features f;
    for (int32 i = 0; i < kCardSideCount; ++i) {
        const uint32 code = CardGameAI::Code(word, i);
        if (code == Model::kCode_Single) {
            ++f.arrows;
        } else if (code == Model::kCode_Double) {
            ++f.arrows;
            ++f.counts[kFeature_Double];
        } else if (code == Model::kCode_Bomb) {
            ++f.arrows;
            ++f.counts[kFeature_Bomb];
        } else if (code == Model::kCode_Blocker) {
            ++f.counts[kFeature_Blocker];
        } else if (code == Model::kCode_Conveyor) {
            ++f.counts[kFeature_Conveyor];
        } else if (code >= Model::kCode_Countdown1 && code <= Model::kCode_Countdown3) {
            ++f.counts[kFeature_Countdown];
        }
    }
    if (word & (Model::kWord_SwitchH | Model::kWord_SwitchV)) ++f.counts[kFeature_Switch];
    if (word & Model::kWord_Fan) ++f.counts[kFeature_Fan];
    if (word & Model::kWord_Slammer) ++f.counts[kFeature_Slammer];
    if (word & Model::kWord_GraveWalker) ++f.counts[kFeature_GraveWalker];
    return f;
}

void CardMatchRunner::BuildDeck(int32 side, int32 out[kCardDeckSize]) {
    const Settings& s = s_runnerSettings;
    for (int32 i = 0; i < kCardDeckSize; ++i) out[i] = 0;
    const int32 mode = s.deckMode[side];
    if (mode == 1) {
        const SaveData& slot = SaveManager::GetSaveSlot();
        for (int32 i = 0; i < kCardDeckSize; ++i) out[i] = int32(slot.rCardsDeck[i]);
        return;
    }
    if (!g_cardData.IsLoaded()) return;
    if (mode >= 2) {
        if (mode - 1 < g_cardData.GetDeckCount()) {
            const CardDeckRecord& deck = g_cardData.GetDeck(mode - 1);
            for (int32 i = 0; i < kCardDeckSize; ++i) out[i] = deck.cards[i];
        }
        return;
    }
    const int32 cardCount = g_cardData.GetCardCount();
    std::vector<Features> features(size_t(std::max(cardCount, 0)));
    for (int32 id = 1; id < cardCount; ++id)
        features[size_t(id)] = CountCardFeatures(CardRecordCellWord(g_cardData.GetCard(id)));
    int32 quota[kFeatureCount];
    for (int32 k = 0; k < kFeatureCount; ++k) quota[k] = s.quota[side][k];
    const int32 minimum = s.arrowsMin[side], maximum = s.arrowsMax[side];
    int32 total = 0;
    std::vector<int32> candidates;
    for (int32 h = 0; h < kCardDeckSize; ++h) {
        const int32 r = kCardDeckSize - h;
        const int32 low = total + 3 * r > minimum ? 0 : (minimum - total) / r;
        const int32 high = r + total < maximum ? maximum - r - total : 1;
        candidates.clear();
        for (int32 id = 1; id < cardCount; ++id) {
            const Features& f = features[size_t(id)];
            if (f.arrows < low || f.arrows > high) continue;
            bool fits = true, any = f.arrows > 0;
            for (int32 k = 0; k < kFeatureCount && fits; ++k) {
                if (k != kFeature_Slammer && f.counts[k] > quota[k]) fits = false;
                if (k != kFeature_Switch && f.counts[k] > 0) any = true;
                if (quota[k] >= r && f.counts[k] == 0) fits = false;
            }
            if (fits && any) candidates.push_back(id);
        }
        if (candidates.empty()) continue;
        const int32 pick = int32((uint64(tbRandom::Next() & 0xffffu) * uint64(candidates.size())) / 65536u);
        const int32 id = candidates[size_t(pick)];
        const Features& f = features[size_t(id)];
        total += f.arrows;
        for (int32 k = 0; k < kFeatureCount; ++k) quota[k] = std::max(0, quota[k] - f.counts[k]);
        out[h] = id;
    }
}

// ---- the self-test ----------------------------------------------------------------------------

void CardMatchRunner::LayoutOfBoard(const CardBoardRecord& board, CardBoardModel& model) {
    const CardBoardRecord* record = &board;
    if (board.baseBoard > 0 && board.baseBoard < g_cardData.GetBoardCount())
        record = &g_cardData.GetBoard(board.baseBoard);
    const auto cell = [&](int32 x, int32 y) { return record->cells[Model::Cell(x, y)]; };
    int32 maxX = kCardBoardSize, maxY = kCardBoardSize;
    const auto columnEmpty = [&](int32 x) {
        for (int32 y = 0; y < kCardBoardSize; ++y)
            if (cell(x, y) != kCardCell_None) return false;
        return true;
    };
    const auto rowEmpty = [&](int32 y) {
        for (int32 x = 0; x < kCardBoardSize; ++x)
            if (cell(x, y) != kCardCell_None) return false;
        return true;
    };
    while (maxX > 0 && columnEmpty(maxX - 1)) --maxX;
    while (maxY > 0 && rowEmpty(maxY - 1)) --maxY;
    model.minX = model.minY = 0;
    model.maxX = maxX;
    model.maxY = maxY;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        const int32 word = record->cells[i];
        model.slotKinds[i] = word == kCardCell_None
                                 ? Model::kSlot_None
                                 : (word == kCardCell_Edge ? Model::kSlot_Graveyard : Model::kSlot_Place);
    }
}

bool CardMatchRunner::RunSelfTest() {
    if (!g_cardData.IsLoaded() || g_cardData.GetBoardCount() <= kRunnerSelfTestBoard) {
        static bool s_told = false;
        tbLogOnce(s_told, "CardMatchRunner: the card data has no board %d; the opponent's self-test is skipped\n",
                  kRunnerSelfTestBoard);
        return false;
    }
    CardBoardModel model;
    LayoutOfBoard(g_cardData.GetBoard(kRunnerSelfTestBoard), model);
    for (const auto& gem : {std::pair<int32, int32>{1, 1}, {3, 1}, {1, 3}, {3, 3}})
        model.gemMask |= Model::Bit(gem.first, gem.second);
    constexpr uint32 kOther = Model::kWord_Other, kSwitchH = Model::kWord_SwitchH, kSwitchV = Model::kWord_SwitchV,
                     kSlammer = Model::kWord_Slammer, kGraveWalker = Model::kWord_GraveWalker, kFan = Model::kWord_Fan;
    struct Placed {
        int32 x, y;
        uint32 up, left, down, right;
        uint32 flags;
    };
    static const Placed kPosition[] = {
        {1, 0, 1, 0, 0, 2, kOther | kSlammer},
        {2, 0, 0, 0, 2, 8, kOther},
        {0, 1, 0, 0, 0, 2, 0},
        {1, 1, 2, 0, 2, 0, 0},
        {2, 1, 0, 8, 2, 0, kSwitchV},
        {3, 1, 2, 0, 2, 2, 0},
        {4, 1, 0, 2, 2, 8, kOther | kFan},
        {1, 2, 0, 0, 0, 0, kOther | kGraveWalker},
        {0, 3, 2, 0, 2, 2, kOther},
        {1, 3, 0, 2, 8, 0, kSwitchH | kSwitchV},
        {4, 3, 0, 2, 1, 0, kOther},
        {0, 4, 0, 0, 2, 2, kOther | kSlammer},
        {1, 4, 2, 8, 0, 0, kSwitchV},
    };
    for (const Placed& p : kPosition)
        model.cells[Model::Cell(p.x, p.y)] = CardGameAI::MakeCellWord(p.up, p.left, p.down, p.right, p.flags);
    model.hands[0][0] = CardGameAI::MakeCellWord(0, 0, 2, 0);
    model.hands[0][1] = CardGameAI::MakeCellWord(6, 6, 6, 0);
    model.hands[0][2] = CardGameAI::MakeCellWord(2, 0, 0, 2);
    CardGameAI ai(model);
    ai.LogBoard("before");
    // A fixed seed rather than the clock's, so that the check repeats run after run; drawing its
    // seed from the engine stream would move the numbers the move itself is picked with.
    tbRandomStream stream(kRunnerSelfTestSeed);
    const CardAIRecord& profile = g_cardData.GetAICount() > kRunnerSelfTestProfile
                                      ? g_cardData.GetAI(kRunnerSelfTestProfile)
                                      : CardGameAI::DefaultProfile();
    ai.ChooseMove(profile, &stream, 3);
    const CardGameAI check(model);
    if (check.HasAnyMove(model.hands[0])) tbLog("NO!\n");
    if (check.IsBoardFull()) tbLog("FULL!\n");
    return true;
}

// ---- the simulation ---------------------------------------------------------------------------

void CardMatchRunner::DrawObstacles(CardBoardModel& model, const CardBattleRecord* battle, tbRandomStream& stream) {
    const Settings& s = s_runnerSettings;
    std::vector<int32> candidates;
    if (!battle) {
        for (int32 i = 0; i < kCardBoardCells; ++i)
            if (model.slotKinds[i] == Model::kSlot_Place) candidates.push_back(i);
        RunnerDrawCells(candidates, s.gems, stream, model.gemMask);
        RunnerDrawCells(candidates, s.rocks, stream, model.rockMask);
        RunnerDrawCells(candidates, s.pits, stream, model.pitMask);
        return;
    }
    struct Kind {
        const int32* fixed;
        int32 count;
        uint64* mask;
    } kinds[3] = {{battle->m_gemStartPos, int32(battle->gemCount), &model.gemMask},
                  {battle->m_rockStartPos, int32(battle->rockCount), &model.rockMask},
                  {battle->m_pitStartPos, battle->pitCount, &model.pitMask}};
    for (const Kind& k : kinds) {
        if (k.fixed[0] < 0) continue;
        for (int32 i = 0; i < kCardStartListSize && i < k.count; ++i)
            if (k.fixed[i] >= 0 && k.fixed[i] < kCardBoardCells)
                *k.mask |= Model::Bit(k.fixed[i] % kCardBoardSize, k.fixed[i] / kCardBoardSize);
    }
    for (const Kind& k : kinds) {
        if (k.fixed[0] >= 0) continue;
        const uint64 taken = model.gemMask | model.rockMask | model.pitMask;
        candidates.clear();
        for (int32 y = model.minY + 1; y < model.maxY - 1; ++y)
            for (int32 x = model.minX + 1; x < model.maxX - 1; ++x)
                if ((taken & Model::Bit(x, y)) == 0) candidates.push_back(Model::Cell(x, y));
        RunnerDrawCells(candidates, k.count, stream, *k.mask);
    }
}

/// A simulated round's board, decks and hands. Hand A is always the mover's and the model is
/// seen from the mover's side; both swap after every move.
struct CardMatchRunner::RoundPlay {
    CardBoardModel model;
    int32 decks[2][kCardDeckSize] = {};
    uint32 handA[kRunnerHandSize] = {}, handB[kRunnerHandSize] = {};
    int32 mover = 0, turn = 0;
    /// Once the round is over: the side leading on the board, and the side the model was seen from.
    int32 leader = -1, viewSide = 0;
};

int32 CardMatchRunner::PlayRound(const CardBoardModel& start, const CardAIRecord* profiles[2],
                                 const CardBattleRecord* battle, int32 round, int32* reason) {
    const int32 logLevel = s_runnerSettings.logLevel;
    RoundPlay play;
    play.model = start;
    BuildRoundDecks(battle, play.decks);
    tbRandomStream stream(tbRandom::Next());
    play.mover = int32((stream.Next() >> 8) & 1u);
    if (battle && battle->opponentOrder < 0) {
        for (int32 i = 0; i < kCardDeckSize; ++i)
            std::swap(play.decks[1][i], play.decks[1][(stream.Next() >> 8) % kCardDeckSize]);
    }
    DrawObstacles(play.model, battle, stream);
    if (logLevel > 0) {
        RunnerLogDeck(0, play.decks[0]);
        RunnerLogDeck(1, play.decks[1]);
    }
    DealHands(play);
    play.viewSide = play.mover;
    *reason = kEnd_Unknown;
    for (;; ++play.turn) {
        *reason = PlayTurn(play, *profiles[play.mover], stream);
        if (*reason != kEnd_Unknown) break;
        play.mover = 1 - play.mover;
    }
    int32 winner = play.mover;
    if (*reason != kEnd_AIWinner)
        winner = play.leader < 0 ? -1 : (play.leader == 0 ? play.viewSide : 1 - play.viewSide);
    if (logLevel > 0) {
        tbLog("Sim round %d result: winner = %d turns = %d\n", round, winner, play.turn);
        tbLog("%s", kRunnerEndTexts[*reason]);
        CardGameAI(play.model).LogBoard("End of game");
    }
    return winner;
}

void CardMatchRunner::BuildRoundDecks(const CardBattleRecord* battle, int32 decks[2][kCardDeckSize]) {
    BuildDeck(0, decks[0]);
    if (battle) {
        const CardDeckRecord& deck = battle->GetOpponentDeck();
        for (int32 i = 0; i < kCardDeckSize; ++i) decks[1][i] = deck.cards[i];
    } else {
        BuildDeck(1, decks[1]);
    }
}

void CardMatchRunner::DealHands(RoundPlay& play) {
    uint32 hands[2][kRunnerHandSize] = {};
    for (int32 side = 0; side < 2; ++side)
        for (uint32& card : hands[side]) card = RunnerDraw(play.decks[side]);
    // The first mover starts with its own cards.
    for (int32 i = 0; i < kRunnerHandSize; ++i) {
        play.handA[i] = hands[play.mover][i];
        play.handB[i] = hands[1 - play.mover][i];
    }
}

int32 CardMatchRunner::PlayTurn(RoundPlay& play, const CardAIRecord& profile, tbRandomStream& stream) {
    const int32 logLevel = s_runnerSettings.logLevel;
    CardBoardModel view = play.model;
    for (int32 i = 0; i < kRunnerHandSize; ++i) {
        view.hands[0][i] = play.handA[i];
        view.hands[1][i] = play.handB[i] ? (play.handB[i] | Model::kWord_Other) : 0;
    }
    CardGameAI ai(view);
    if (logLevel >= 2) {
        tbLog("Turn %d, player %d / opponent %d: ", play.turn, play.mover, 1 - play.mover);
        if (logLevel >= 3)
            ai.LogBoard("");
        else
            tbLog("\n");
    }
    const CardAIMove move = ai.ChooseMove(profile, &stream, 0);
    if (move.winning) return kEnd_AIWinner;
    if (move.type == CardGameAI::kType_None) {
        if (logLevel >= 2) tbLog("Move: Blocked\n");
        play.leader = CardGameAI(view).LeadingSide();
        play.viewSide = play.mover;
        return kEnd_Blocked;
    }
    if (logLevel >= 2 && move.type >= 0 && move.type < kRunnerMoveKinds)
        tbLog(kRunnerMoveTexts[move.type], move.x, move.y, move.handSlot);
    return ApplyTurnMove(play, view, move);
}

int32 CardMatchRunner::ApplyTurnMove(RoundPlay& play, const CardBoardModel& view, const CardAIMove& move) {
    const int32 slot = RunnerClamp(move.handSlot, 0, kRunnerHandSize - 1);
    CardGameAI apply(view);
    apply.ApplyMove(CardGameAI::MoveWord(move.x, move.y, move.type), play.handA[slot]);
    play.model = apply.Model();
    play.handA[slot] = RunnerDraw(play.decks[play.mover]);
    const bool playedOut = !play.handA[0] && !play.handA[1] && !play.handA[2];
    for (int32 i = 0; i < kRunnerHandSize; ++i) std::swap(play.handA[i], play.handB[i]);
    for (uint32& cell : play.model.cells)
        if (cell & Model::kWord_Present) cell ^= Model::kWord_Other;
    const CardGameAI after(play.model);
    int32 reason = kEnd_Unknown;
    if (!after.IsOpen())
        reason = kEnd_GemsLocked;
    else if (playedOut)
        reason = kEnd_OutOfCards;
    else if (after.IsBoardFull())
        reason = kEnd_CenterFull;
    else if (!after.HasAnyMove(play.handA))
        reason = kEnd_NoValidMoves;
    if (reason != kEnd_Unknown) {
        play.leader = after.LeadingSide();
        // The model is now seen from the next mover's side.
        play.viewSide = 1 - play.mover;
    }
    return reason;
}

CardMatchRunner::Tally CardMatchRunner::Simulate() {
    const Settings& s = s_runnerSettings;
    Tally tally;
    CardGameAI layout{CardBoardModel()};
    layout.BuildStandardLayout(s.boardSize);
    CardBoardModel start = layout.Model();
    const CardAIRecord* profiles[2] = {&CardGameAI::DefaultProfile(), &CardGameAI::DefaultProfile()};
    const int32 aiCount = RunnerCount(&CardDataManager::GetAICount);
    for (int32 side = 0; side < 2; ++side)
        if (s.ai[side] > 0 && s.ai[side] < aiCount) profiles[side] = &g_cardData.GetAI(s.ai[side]);
    const CardBattleRecord* battle = RunnerBattle();
    if (battle) {
        LayoutOfBoard(battle->GetBoard(), start);
        profiles[1] = &battle->GetOpponentAI();
    } else if (s.board > 0 && s.board < RunnerCount(&CardDataManager::GetBoardCount)) {
        LayoutOfBoard(g_cardData.GetBoard(s.board), start);
    }
    for (int32 round = 0; round < s.rounds; ++round) {
        int32 reason = kEnd_Unknown;
        const int32 winner = PlayRound(start, profiles, battle, round, &reason);
        ++tally.reasons[reason];
        if (winner < 0)
            ++tally.draws;
        else
            ++tally.wins[winner];
    }
    Report(tally);
    return tally;
}

void CardMatchRunner::Report(const Tally& tally) {
    tbLog("Final results: Player wins = %d, AI wins = %d, draw = %d\n", tally.wins[0], tally.wins[1], tally.draws);
    char line[128];
    std::snprintf(line, sizeof line, "Result:\nPlr: %d AI: %d Draw:%d\n", tally.wins[0], tally.wins[1], tally.draws);
    m_resultText = line;
    for (int32 r = 0; r < kEndReasonCount; ++r) {
        if (tally.reasons[r] == 0) continue;
        std::snprintf(line, sizeof line, kRunnerReportTexts[r], tally.reasons[r]);
        tbLog("%s", line);
        m_resultText += line;
    }
    RefreshLines();
}

// ---- a real match -----------------------------------------------------------------------------

CardMatchParams CardMatchRunner::BuildMatchParams() const {
    const Settings& s = s_runnerSettings;
    CardMatchParams params;
    params.sideController[0] = s.ai[0];
    params.sideController[1] = s.ai[1];
    params.battleIndex = s.battle == 0 ? CardMatchParams::kBattleNone : s.battle;
    params.boardIndex = s.board;
    params.gemCount = uint32(s.gems);
    params.rockCount = uint32(s.rocks);
    params.pitCount = uint32(s.pits);
    params.aiSearchParam = s.logLevel;
    params.computerPlays = s.autoAI;
    params.fastThinking = s.fastAI;
    params.boardSize = s.boardSize;
    BuildDeck(0, params.decks[0]);
    BuildDeck(1, params.decks[1]);
    return params;
}

void CardMatchRunner::Confirm() {
    RunSelfTest();
    if (s_runnerSettings.rounds > 1) {
        Simulate();
        return;
    }
    // The screen deletes this runner once the frame is over.
    if (m_owner) m_owner->ReplaceManager(this, BuildMatchParams());
}
