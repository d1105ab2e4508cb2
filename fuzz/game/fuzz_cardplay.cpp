// Card data from arbitrary bytes, loaded as the card screens load it and then played: what the
// format's checks let through (cards, decks, boards, opponents and battles whose fields hold any
// value) goes into computer-against-computer rounds on every battle it names, as the match
// runner plays them. A record that reads but cannot be played must not stop the game.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "cards/CardDataFormat.h"
#include "cards/CardDataManager.h"
#include "cards/CardMatchRunner.h"
#include "math/tbRandom.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace {

/// The data folder of the run: the card data file is written into it for each input.
tbTempFolder* g_folder = nullptr;
/// Rounds are cheap, but a battle list of thousands is not: the first few battles are played.
constexpr int32 kBattlesPlayed = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    g_folder = new tbTempFolder();
    std::filesystem::create_directories(g_folder->File("cards"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    g_folder->WriteFile("cards/carddata.crd", tbFuzzMarked(CardDataFormat::kMark, data, size));
    g_cardData.Release();
    g_cardData.LoadCardData();
    if (!g_cardData.IsLoaded()) return 0;
    CardMatchRunner::ResetSettings();
    CardMatchRunner::Settings& settings = CardMatchRunner::GetSettings();
    settings.rounds = 1;
    settings.deckMode[1] = 1;
    settings.ai[0] = int32(size % 3);
    settings.ai[1] = int32(size / 3 % 3);
    {
        CardMatchRunner runner(nullptr);
        for (int32 battle = 0; battle <= kBattlesPlayed && battle < g_cardData.GetBattleCount() + 1; ++battle) {
            settings.battle = battle;
            settings.board = battle % (g_cardData.GetBoardCount() + 1);
            tbRandom::Seed(uint32(size) + uint32(battle));
            runner.Simulate();
        }
    }
    CardMatchRunner::ResetSettings();
    g_cardData.Release();
    tbFont::FreeAll();
    return 0;
}
