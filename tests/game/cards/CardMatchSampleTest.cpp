// Every battle of the sample data, entered through the game flow as the developer menu enters
// it: the card game screen builds its match, the table loads and is painted under the board's
// cells, and every piece of the board and its furniture finds its art.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>

#include "CardKeyPlayer.h"
#include "GameTextTagsScope.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cards/CardButtonCallout.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameEnv.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardResultsPrompt.h"
#include "cards/CardMatchSetup.h"
#include "core/tbList.h"
#include "framework/AssetManager.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "tbSampleCards.h"
#include "math/tbShape.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbWorld.h"

namespace CardMatchSampleTests {

namespace {

CardGameEnv* CardScreen() {
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    if (!node) return nullptr;
    const tbListNode* env = node->Get<tbWorld>()->GetEnvs().GetHead();
    return env ? dynamic_cast<CardGameEnv*>(const_cast<tbEnv*>(env->Get<tbEnv>())) : nullptr;
}

/// Whether a table layer still shows a tile anywhere under a board cell: at its centre and
/// near its four corners. Where the table was cut away over the cell it shows none.
bool ShowsTileUnder(CardGameManager& m, const char* layer, int32 x, int32 y) {
    tbLayerManager* layers = m.GetTableLayers();
    const tbVector3 at = m.CardCellToWorld(x, y, 0);
    bool any = false;
    for (const f32 dx : {-2.0f, 0.0f, 2.0f}) {
        for (const f32 dy : {-2.0f, 0.0f, 2.0f}) {
            uint16 value = 0;
            layers->GetTileAtPoint(layers->GetLayerIndex(layer), at.x + dx, at.y + dy, 0.0f, &value, nullptr);
            any = any || value != 0;
        }
    }
    return any;
}

bool HasArt(const tbAnimComponent* anim) { return anim && anim->GetBundle() != nullptr; }

/// A text's first line starts and ends inside the camera's view.
/// One line of the match's texts, in world units.
constexpr f32 kTextLineHeight = 0.8f;

void ExpectFirstLineInView(const tbTextComponent& text, const tbGameCamera* camera) {
    ASSERT_NE(camera, nullptr);
    const tbVector3 at = text.GetPosition();
    const f32 left = at.x + text.GetLinePosition(0).x, right = left + text.GetLineWidth(0);
    EXPECT_TRUE(camera->IsPointOnScreen(left, at.y, at.z, 0.0f, true)) << text.GetText() << " starts at " << left;
    EXPECT_TRUE(camera->IsPointOnScreen(right, at.y, at.z, 0.0f, true))
        << text.GetText() << " ends at " << right << ", off the view's right edge";
}

}  // namespace

class CardMatchSample : public SampleGameTest {
protected:
    CardMatchSample() = default;
    CardMatchSample(int32 width, int32 height) : SampleGameTest(width, height) {}
    /// The boot archives, which bring the speakers and texts as in the game.
    static bool LoadBootTexts() {
        AssetManager* assets = AssetManager::GetInstance();
        if (!assets) return false;
        assets->LoadPak("global.pak", 0);
        assets->LoadPak("loctext_global.pak", 0);
        return true;
    }
    /// The first battle's screen entered: its match (null without one).
    CardGameManager* EnterFirstBattle() {
        Enter(GAMESTATE_CARDURR_1, 20, kFrameStep);
        CardGameEnv* screen = CardScreen();
        return screen ? screen->GetManager() : nullptr;
    }
};

// A challenger's match ends with his line for the result, and the teacher talks the tutorial
// through: each key must find its row as the game plays it (the hero's variant first), or the
// player sees no word after a match.
TEST_F(CardMatchSample, EveryAfterMatchAndTutorialLinePlays) {
    ASSERT_TRUE(LoadDialogue());
    g_cardData.LoadCardData();
    ASSERT_TRUE(g_cardData.IsLoaded());
    DialogueManager& dialogue = DialogueManager::GetInstance();
    int32 keys = 0;
    for (int32 battle = 0; battle < g_cardData.GetBattleCount(); ++battle) {
        for (int32 result = 0; result < 3; ++result) {
            const uint32 word = g_cardData.GetBattle(battle).afterMatchDialogues[result];
            if (word == 0) continue;
            const char* key = g_cardData.GetString(word);
            ++keys;
            EXPECT_TRUE(dialogue.ShowDialogue(key, true, false))
                << "battle " << battle << " result " << result << ": " << key;
            dialogue.Stop();
        }
    }
    EXPECT_GT(keys, 0);
    for (const char* key : {"NPC_cardTeacher_tutorial_01", "NPC_cardTeacher_tutorial_04"}) {
        EXPECT_TRUE(dialogue.ShowDialogue(key, true, false)) << key;
        dialogue.Stop();
    }
    g_cardData.Release();
    UnloadDialogue();
}

TEST_F(CardMatchSample, EveryBattleSetsUpOnItsScreen) {
    ASSERT_TRUE(LoadBootTexts());
    for (int32 battle = 1; battle < tbSampleCards::kSampleBattleCount; ++battle) {
        Enter(GAMESTATE_CARDURR_1 + battle - 1, 20, kFrameStep);
        StepFrames(2);
        CardGameEnv* screen = CardScreen();
        ASSERT_NE(screen, nullptr) << battle;
        ASSERT_NE(screen->GetManager(), nullptr) << battle;
        CardGameManager& m = *screen->GetManager();
        const CardBattleRecord& record = g_cardData.GetBattle(battle);
        const std::string name = record.GetName();
        ASSERT_EQ(m.GetBattleIndex(), battle) << name;

        EXPECT_STREQ(m.GetTablePath(), CardMatchSetup::TablePath(record.table)) << name;
        ASSERT_TRUE(m.GetTableLayers()->IsSetup()) << name;
        for (int32 y = 0; y < kCardBoardSize; ++y) {
            for (int32 x = 0; x < kCardBoardSize; ++x) {
                const int32 word = m.GetLayout(x, y);
                const CardGameManager::CellFrame& frame = m.GetCellFrame(x, y);
                const std::string at = name + " cell " + std::to_string(x) + "," + std::to_string(y);
                if (word == kCardCell_None) {
                    EXPECT_EQ(frame.piece, nullptr) << at;
                    if (!m.IsCardiaTable()) {
                        EXPECT_TRUE(ShowsTileUnder(m, "bg", x, y)) << at;
                    }
                    continue;
                }
                // The table top is cut away over every cell, showing the felt or the stone.
                EXPECT_FALSE(ShowsTileUnder(m, "bg", x, y)) << at;
                EXPECT_EQ(ShowsTileUnder(m, "light", x, y), word == kCardCell_Empty) << at;
                EXPECT_EQ(ShowsTileUnder(m, "dark", x, y), word == kCardCell_Edge) << at;
                EXPECT_TRUE(HasArt(frame.piece)) << at;
                for (const tbAnimComponent* peg : frame.pegs) {
                    if (peg) {
                        EXPECT_TRUE(HasArt(peg)) << at;
                    }
                }
            }
        }
        if (name == "battle1") {
            // Each graveyard piece is named by the play cells beside it.
            EXPECT_TRUE(m.GetCellFrame(0, 0).piece->IsPlaying("graveyardNone"));
            EXPECT_TRUE(m.GetCellFrame(1, 0).piece->IsPlaying("graveyardDown"));
            EXPECT_TRUE(m.GetCellFrame(0, 2).piece->IsPlaying("graveyardLeft"));
            EXPECT_TRUE(m.GetCellFrame(4, 3).piece->IsPlaying("graveyardRight"));
            EXPECT_TRUE(m.GetCellFrame(2, 2).piece->IsPlaying("active"));
            EXPECT_NE(m.GetCellFrame(1, 1).pegs[0], nullptr);  // the top-left corner of the field
            EXPECT_EQ(m.GetCellFrame(2, 2).pegs[0], nullptr);
        }
        EXPECT_GT(m.GetGemSlotCount(), 0) << name;
        for (int32 i = 0; i < m.GetGemSlotCount(); ++i) {
            const CardGameManager::GemSlot& gem = m.GetGem(i);
            EXPECT_NE(m.GetLayout(gem.x, gem.y), kCardCell_None) << name << " gem " << i;
            EXPECT_TRUE(HasArt(gem.object)) << name << " gem " << i;
        }
        // The deal drops the rocks on their cells one after another.
        const auto rocksDown = [&m] {
            for (uint32 i = 0; i < m.GetRockCount(); ++i) {
                if (!m.GetCell(m.GetRockPos(int32(i)).x, m.GetRockPos(int32(i)).y)) return false;
            }
            return true;
        };
        for (int32 frame = 0; frame < 120 && !rocksDown(); ++frame) StepFrames(1);
        for (uint32 i = 0; i < m.GetRockCount(); ++i) {
            const CardGameManager::CellPos& rock = m.GetRockPos(int32(i));
            ASSERT_NE(m.GetCell(rock.x, rock.y), nullptr) << name << " rock " << i;
            EXPECT_TRUE(m.GetCell(rock.x, rock.y)->IsRock()) << name << " rock " << i;
        }
        for (int32 i = 0; i < m.GetPitCount(); ++i) EXPECT_TRUE(HasArt(m.GetPit(i).object)) << name << " pit " << i;
        for (int32 side = 0; side < 2; ++side) {
            EXPECT_TRUE(HasArt(m.GetDeckPile(side))) << name;
            EXPECT_TRUE(HasArt(m.GetPortrait(side))) << name << " side " << side;
            EXPECT_GT(m.GetPileSize(side), 0) << name << " side " << side;
        }
        EXPECT_TRUE(HasArt(m.GetCoin())) << name;
        EXPECT_STRNE(m.GetMatchTitle()->GetText(), "") << name;
        if (m.IsCardiaTable()) {
            EXPECT_TRUE(HasArt(m.GetTableStar(0))) << name;
        }
    }
    const std::string log = m_log.Text();
    for (const char* fault : {"CardMatchSetup:", "is not in the data", "could not be read", "TextFormat:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

TEST_F(CardMatchSample, TheFastForwardCalloutFitsInTheView) {
    ASSERT_TRUE(LoadBootTexts());
    CardGameManager* m = EnterFirstBattle();
    ASSERT_NE(m, nullptr);
    CardButtonCallout* callout = m->GetSelectCallout();
    ASSERT_NE(callout, nullptr);
    callout->ShowCallout(true);
    StepFrames(2);
    const tbTextComponent* text = callout->GetText();
    ASSERT_STRNE(text->GetText(), "card_select_ff");
    ASSERT_GT(text->GetLineWidth(0), 0.0f);
    ExpectFirstLineInView(*text, m->GetGameCamera());
}

TEST_F(CardMatchSample, TheCardInfoCalloutNamesTheKeyThatOpensTheCardsPage) {
    // The game's tags, so that the callout's text holds its button glyph.
    GameTextTagsScope gameTags;
    ASSERT_TRUE(LoadBootTexts());
    using M = CardGameManager;
    CardGameManager* m = EnterFirstBattle();
    ASSERT_NE(m, nullptr);
    for (int32 i = 0; i < 60 * 60 && !(m->GetState() == M::kMatchStateChooseCard && m->GetCurrentPlayer() == 0); ++i)
        Frame();
    ASSERT_EQ(m->GetState(), M::kMatchStateChooseCard);
    StepFrames(30);
    CardInfoPlate* plate = m->GetInfoPlate();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->IsCardInfoShown());
    const tbTextComponent* text = plate->GetCardInfoText();
    ASSERT_NE(text, nullptr);
    std::string keys;
    if (tbList* tags = text->GetFormatTags()) {
        tags->ForEach<tbTextTag>([&](tbTextTag* tag) {
            if (tag->m_type != tbTextTag::kType_Game) return;
            const InputButtonAnim* glyph = static_cast<ButtonGlyphTag*>(tag)->GetGlyph();
            if (!keys.empty()) keys += " ";
            std::string label = glyph->GetLabel().GetText();
            label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
            keys += std::string(glyph->GetAction() ? glyph->GetAction() : "") + "=" + label;
        });
    }
    // The arrows that move the cursor (drawn as arrows, with no letter), the key that places the
    // card, and the one that opens the card's page.
    EXPECT_EQ(keys, "up= down= left= right= buttonA=K select=M") << text->GetText();
    // The glyph and the words stand in the view.
    ASSERT_GT(text->GetLineWidth(0), 0.0f);
    ExpectFirstLineInView(*text, m->GetGameCamera());
    // And that key opens the page.
    Press(SDL_SCANCODE_M);
    StepFrames(2);
    EXPECT_EQ(m->GetState(), M::kMatchStateInspect);
}

TEST_F(CardMatchSample, TheFirstBattleIsPlayedWithTheKeyboardToItsPromptAndBack) {
    ASSERT_TRUE(LoadBootTexts());
    Enter(GAMESTATE_CARDURR_SETUP, 20, kFrameStep);
    Enter(GAMESTATE_CARDURR_1, 20, kFrameStep);
    CardGameEnv* screen = CardScreen();
    ASSERT_NE(screen, nullptr);
    CardGameManager* m = screen->GetManager();
    ASSERT_NE(m, nullptr);
    using M = CardGameManager;

    // The player picks the first card and tries the cell under the cursor; a refused cell sends
    // the cursor one step on, in a direction of a fixed pseudo-random walk, before the next try.
    constexpr int32 kWalk[] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_UP};
    uint32 walk = 12345u;
    int32 sawPlate = 0, sawCounters = 0, retryFrames = 0, turns = 0;
    bool prompted = false;
    for (int32 i = 0; i < 40000 && tbGameFlow::GetState() == GAMESTATE_CARDURR_1 && CardScreen() == screen; ++i) {
        const int32 state = m->GetState();
        if (state == M::kMatchStateChooseCell && m->GetCurrentPlayer() == 0) ++turns;
        if (m->GetInfoPlate() && m->GetInfoPlate()->IsVisible()) ++sawPlate;
        if (m->GetGemsShown(0) + m->GetGemsShown(1) > 0) ++sawCounters;
        const CardResultsPrompt* prompt = m->GetResultsPrompt();
        prompted = prompted || prompt;
        const bool retry = prompt && prompt->GetMode() == CardResultsPrompt::kMode_Retry;
        retryFrames = retry ? retryFrames + 1 : 0;
        int32 key = 0;
        if (i % 10 == 0) {
            key = kConfirmKey;
            if (state == M::kMatchStateChooseCell && m->GetCurrentPlayer() == 0 && (i / 10) % 2 == 1) {
                walk = walk * 1103515245u + 12345u;
                key = kWalk[(walk >> 16) % 4u];
            } else if (state == M::kMatchStateChoosePrize && m->GetCurrentPlayer() == 0) {
                for (int32 cell = 0; cell < kCardBoardCells; ++cell) {
                    const CardGameCard* card = m->GetCell(cell % kCardBoardSize, cell / kCardBoardSize);
                    if (!card || card->IsRock() || card->GetBlock().owner != 1) continue;
                    const int32 dx = cell % kCardBoardSize - m->m_cursorX, dy = cell / kCardBoardSize - m->m_cursorY;
                    key = dx < 0   ? SDL_SCANCODE_LEFT
                          : dx > 0 ? SDL_SCANCODE_RIGHT
                          : dy < 0 ? SDL_SCANCODE_UP
                          : dy > 0 ? SDL_SCANCODE_DOWN
                                   : kConfirmKey;
                    break;
                }
            } else if (retry) {
                key = retryFrames < 60 ? SDL_SCANCODE_J : kConfirmKey;  // back moves to give-up
            }
        }
        if (key) {
            Press(key);
        } else {
            Frame();
        }
    }
    StepFrames(30);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_CARDURR_SETUP);
    EXPECT_TRUE(prompted);
    EXPECT_GT(turns, 0);
    EXPECT_GT(sawPlate, 0);
    EXPECT_GT(sawCounters, 0);
    // Every plate on the way, the end plate's reason and winner among them, found its words.
    EXPECT_FALSE(m_log.Contains("TextFormat:")) << m_log.Text();
}

TEST_F(CardMatchSample, ACardHeldOverAFreeCellUntilItsPreviewStandsThereIsPlacedOnConfirm) {
    ASSERT_TRUE(LoadBootTexts());
    using M = CardGameManager;
    CardGameManager* m = EnterFirstBattle();
    ASSERT_NE(m, nullptr);
    for (int32 i = 0; i < 60 * 60 && !(m->GetState() == M::kMatchStateChooseCell && m->GetCurrentPlayer() == 0); ++i)
        (i % 20 == 0 && m->GetCurrentPlayer() == 0) ? Press(kConfirmKey) : Frame();
    ASSERT_EQ(m->GetState(), M::kMatchStateChooseCell);
    ASSERT_EQ(m->GetCurrentPlayer(), 0);
    // On to a cell the card may take, should the start cell be taken.
    for (int32 i = 0; i < 8 && m->GetMoveCheck() != kPlaceOk; ++i)
        Press(i % 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_RIGHT);
    ASSERT_EQ(m->GetMoveCheck(), kPlaceOk);
    const int32 x = m->m_cursorX, y = m->m_cursorY;
    // A moment's thought: the preview stands the card on the cell for most of its loop.
    CardGameCard* held = m->GetHand(0, m->m_handCursor);
    for (int32 i = 0; i < 120 && m->GetCell(x, y) != held; ++i) Frame();
    ASSERT_EQ(m->GetCell(x, y), held) << "the preview stands the card on the cell";
    Press(kConfirmKey);
    EXPECT_EQ(m->GetState(), M::kMatchStateMove) << "refused with check " << m->GetMoveCheck();
    EXPECT_EQ(m->GetMoveCheck(), kPlaceOk);
}

TEST_F(CardMatchSample, EveryBattleIsPlayedToItsResult) {
    ASSERT_TRUE(LoadBootTexts());
    using M = CardGameManager;
    for (int32 battle = 1; battle < tbSampleCards::kSampleBattleCount; ++battle) {
        Enter(GAMESTATE_CARDURR_1 + battle - 1, 20, kFrameStep);
        CardGameEnv* screen = CardScreen();
        ASSERT_NE(screen, nullptr) << battle;
        CardGameManager* m = screen->GetManager();
        ASSERT_NE(m, nullptr) << battle;
        const std::string name = g_cardData.GetBattle(battle).GetName();
        CardKeyPlayer player;
        int32 frames = 0, previous = -1;
        std::string unreachable;
        for (; frames < 60000 && m->GetState() < M::kMatchStateResult; ++frames) {
            if (m->GetState() == M::kMatchStateChooseCard && previous != M::kMatchStateChooseCard &&
                unreachable.empty()) {
                // Every move the rules let the player make starts on a cell the board cursor
                // can reach: a move only the rules see would keep the match from ending.
                for (int32 slot = 0; slot < CardGameManager::kHandSlots; ++slot) {
                    const CardGameCard* card = m->GetHand(0, slot);
                    for (int32 cell = 0; card && cell < kCardBoardCells; ++cell) {
                        for (int32 type = 0; type <= CardGameAI::kType_Place; ++type) {
                            const CardAIMove move{slot, cell % kCardBoardSize, cell / kCardBoardSize, type, false};
                            if (m->IsLegalMove(0, move) && !m->CanStandOn(move.x, move.y, card))
                                unreachable = "slot " + std::to_string(slot) + " at " + std::to_string(move.x) + "," +
                                              std::to_string(move.y) + " type " + std::to_string(type);
                        }
                    }
                }
            }
            previous = m->GetState();
            const int32 key = player.NextKey(*m, frames);
            m_input.Key(SDL_SCANCODE_M, true);
            if (key) {
                Press(key);
            } else {
                Frame();
            }
        }
        EXPECT_GE(m->GetState(), M::kMatchStateResult)
            << name << " stands in state " << m->GetState() << " at turn " << m->GetTurnNumber() << ", side "
            << m->GetCurrentPlayer() << " to move";
        EXPECT_EQ(unreachable, "") << name << ": a legal move off the cursor's cells";
    }
}

/// The game's own 16:9 view, which is shorter than the board's five rows.
class CardMatchWideSample : public CardMatchSample {
protected:
    CardMatchWideSample() : CardMatchSample(800, 450) {}
};

TEST_F(CardMatchWideSample, TheWholeBoardStandsInTheViewAboveTheKeyLineWhereverTheCursorGoes) {
    ASSERT_TRUE(LoadBootTexts());
    using M = CardGameManager;
    CardGameManager* m = EnterFirstBattle();
    ASSERT_NE(m, nullptr);
    for (int32 i = 0; i < 60 * 60 && !(m->GetState() == M::kMatchStateChooseCard && m->GetCurrentPlayer() == 0); ++i)
        Frame();
    ASSERT_EQ(m->GetState(), M::kMatchStateChooseCard);
    StepFrames(30);
    const tbGameCamera* camera = m->GetGameCamera();
    const CardInfoPlate* plate = m->GetInfoPlate();
    ASSERT_TRUE(camera && plate);
    const auto expectBoardInView = [&](const char* when) {
        tbShape view;
        camera->GetViewBounds(view);
        for (int32 cell = 0; cell < kCardBoardCells; ++cell) {
            const tbVector3 at = m->CardCellToWorld(cell % kCardBoardSize, cell / kCardBoardSize, 1);
            EXPECT_GE(at.y - 2.4f, view.GetMin().y - 0.01f) << when << ": cell " << cell << " below the view";
            EXPECT_LE(at.y + 2.4f, view.GetMax().y + 0.01f) << when << ": cell " << cell << " above the view";
        }
        // The key line lies in the view under the bottom row, not over it.
        const f32 rowBottom = m->CardCellToWorld(0, kCardBoardSize - 1, 1).y - 2.4f;
        const tbTextComponent* keys = plate->GetCardInfoText();
        ASSERT_NE(keys, nullptr);
        EXPECT_LT(keys->GetPosition().y + kTextLineHeight, rowBottom) << when << ": \"" << keys->GetText() << "\"";
        EXPECT_GT(keys->GetPosition().y, view.GetMin().y) << when << ": \"" << keys->GetText() << "\"";
    };
    expectBoardInView("choosing a card");
    // On the board the cursor walks down as far as it goes: the camera stays where it shows all.
    Press(kConfirmKey);
    for (int32 i = 0; i < 60 && m->GetState() != M::kMatchStateChooseCell; ++i) Frame();
    ASSERT_EQ(m->GetState(), M::kMatchStateChooseCell);
    for (int32 i = 0; i < 6; ++i) Press(SDL_SCANCODE_DOWN);
    StepFrames(30);
    expectBoardInView("with the cursor low on the board");
}

}  // namespace CardMatchSampleTests
