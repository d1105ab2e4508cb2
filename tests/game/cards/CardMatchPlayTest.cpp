// Whole matches played headless: both sides (or the opponent alone) driven by the computer on
// small seeded boards, through the end plate, the prizes and the results prompt.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CardDataScope.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardMatchEnd.h"
#include "cards/CardResultsPrompt.h"
#include "framework/SaveData.h"
#include "math/tbRandom.h"
#include "menus/PauseMenu.h"
#include "tbCardDataWriter.h"
#include "tbInputTestScope.h"
#include "tbSampleCards.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"

namespace CardMatchPlayTests {

namespace {

using M = CardGameManager;
constexpr f32 kStep = 1.0f / 60.0f;
constexpr int32 kSquire = 1, kOgre = 6;

struct Fixture {
    int32 plain = -1;
    int32 shortDeck = -1;
    int32 limited = -1;
    std::vector<uint8> bytes;
};

Fixture SetUpData() {
    Fixture f;
    tbCardDataWriter w;
    tbSampleCards::AddSampleData(w);
    tbCardDataWriter::Deck one;
    one.name = "oneCard";
    one.cards[0] = kOgre;
    const int32 oneDeck = w.AddDeck(one);

    const auto battle = [](const char* name) {
        tbCardDataWriter::Battle b;
        b.name = name;
        b.record.board = 2;  // the small field: four cells
        b.record.firstSide = 0;
        b.record.opponentDeck = 2;
        b.record.opponentProfile = 2;
        b.record.gemCount = 2;
        b.record.m_gemStartPos[0] = -1;
        b.record.randomSeed = 77;
        b.record.coinBit = 255;
        b.record.winMoney = 100;
        b.record.winExchange = 1;
        b.record.lossExchange = 1;
        return b;
    };
    f.plain = w.AddBattle(battle("playPlain"));
    tbCardDataWriter::Battle shortDeck = battle("playShortDeck");
    shortDeck.record.playerDeck = oneDeck;
    f.shortDeck = w.AddBattle(shortDeck);
    tbCardDataWriter::Battle limited = battle("playLimited");
    limited.record.turnLimit = 1;
    f.limited = w.AddBattle(limited);
    f.bytes = w.Build();
    return f;
}

class SlotScope {
public:
    SlotScope() : m_saved(new SaveData(g_saveSlot)) {}
    ~SlotScope() { g_saveSlot = *m_saved; }

private:
    std::unique_ptr<SaveData> m_saved;
};

struct Scope {
    tbInputTestScope input;
    Fixture fixture = SetUpData();
    CardDataScope data{fixture.bytes};
    SlotScope slot;
    ~Scope() { tbFont::FreeAll(); }
};

std::unique_ptr<CardGameManager> Match(int32 battle, bool computerSide0) {
    CardMatchParams params;
    params.sideController[0] = computerSide0 ? 1 : 0;
    params.sideController[1] = 1;
    params.battleIndex = battle;
    tbRandom::Seed(5);
    return std::unique_ptr<CardGameManager>(new CardGameManager(params));
}

/// Frames until `done` holds; the number of frames, or -1 past `limit`.
int32 RunUntil(Scope& s, CardGameManager& m, const std::function<bool()>& done, int32 limit) {
    for (int32 i = 0; i < limit; ++i) {
        if (done()) return i;
        s.input.Frame();
        m.Update(kStep);
    }
    return done() ? limit : -1;
}

[[maybe_unused]] void Press(Scope& s, CardGameManager& m, int32 scancode) {
    s.input.Key(scancode, true);
    s.input.Frame();
    m.Update(kStep);
    s.input.Key(scancode, false);
    s.input.Frame();
    m.Update(kStep);
}

}  // namespace

TEST(CardMatchPlay, FramesToTheEnd) {
    Scope s;
    auto m = Match(s.fixture.plain, true);
    s.input.Key(SDL_SCANCODE_M, true);
    const int32 frames = RunUntil(s, *m, [&] { return m->GetState() == M::kMatchStateEndPlate; }, 6000);
    std::printf("frames %d result %d turns %d\n", frames, m->GetMatchResult(), m->GetTurnNumber());
    EXPECT_GE(frames, 0);
}

}  // namespace CardMatchPlayTests
