#include "tbSampleCards.h"

#include "tbAnbBundleWriter.h"
#include "tbAnimListWriter.h"
#include "tbCardDataWriter.h"
#include "tbPakWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;
using Card = tbCardDataWriter::Card;

struct SampleCard {
    const char* name;
    const char* textKey;
    const char* text;
    uint32 flags;
    int32 value, group, tier, hintKind;
    /// Per side (up, left, down, right): kind * 10 + strength, 0 for none.
    int32 sides[4];
    int32 ability;  ///< -1 none, else the ability index; unique cards may add a second below
    int32 secondAbility;
};

// kind*10 + value: 1..3 normal, 11 bomb, 21 blocker, 31 countdown, 41 conveyor.
constexpr SampleCard kSampleCards[] = {
    {"none", "", "", 0, 0, 0, 0, 0, {0, 0, 0, 0}, -1, -1},
    {"squire", "card_squire_name", "Squire", 0, 5, 1, 0, 1, {1, 0, 0, 0}, -1, -1},
    {"page", "card_page_name", "Page", 0, 5, 1, 0, 1, {0, 1, 0, 1}, -1, -1},
    {"farmer", "card_farmer_name", "Farmer", 0, 5, 1, 0, 1, {1, 0, 1, 0}, -1, -1},
    {"miller", "card_miller_name", "Miller", 0, 5, 1, 0, 1, {0, 0, 0, 1}, -1, -1},
    {"guard", "card_guard_name", "Guard", 0, 10, 1, 1, 1, {2, 0, 0, 0}, -1, -1},
    {"ogre", "card_ogre_name", "Ogre", 0, 20, 2, 2, 2, {3, 0, 1, 0}, -1, -1},
    {"bomber", "card_bomber_name", "Bomber", 0, 15, 2, 1, 2, {11, 0, 0, 1}, -1, -1},
    {"mason", "card_mason_name", "Mason", 0, 15, 2, 1, 2, {21, 1, 0, 0}, -1, -1},
    {"hourglass", "card_hourglass_name", "Hourglass", 0, 15, 2, 1, 2, {31, 0, 0, 0}, -1, -1},
    {"carter", "card_carter_name", "Carter", 0, 15, 3, 2, 3, {0, 41, 0, 0}, -1, -1},
    {"acrobat", "card_acrobat_name", "Acrobat", 0, 15, 3, 2, 3, {1, 0, 0, 0}, 0, -1},
    {"tumbler", "card_tumbler_name", "Tumbler", 0, 15, 3, 2, 3, {0, 1, 0, 0}, 1, -1},
    {"smith", "card_smith_name", "Smith", 0, 20, 3, 2, 3, {1, 0, 0, 0}, 2, -1},
    {"ghoul", "card_ghoul_name", "Ghoul", 0, 20, 4, 3, 4, {1, 0, 1, 0}, 3, -1},
    {"windmill", "card_windmill_name", "Windmill", 0, 20, 4, 3, 4, {0, 1, 0, 0}, 4, -1},
    {"jester", "card_jester_name", "Jester", kCardFlag_Unique, 40, 4, 4, -5, {1, 0, 1, 0}, 0, 1},
    {"warlord", "card_warlord_name", "Warlord", kCardFlag_Unique, 50, 4, 4, -21, {3, 2, 21, 0}, 2, -1},
    {"scout", "card_scout_name", "Scout", 0, 8, 1, 0, 1, {0, 0, 1, 0}, -1, -1},
    {"herald", "card_herald_name", "Herald", 0, 8, 1, 0, 1, {1, 1, 0, 0}, -1, -1},
};
static_assert(sizeof(kSampleCards) / sizeof(kSampleCards[0]) == tbSampleCards::kSampleCardCount, "twenty cards");

Card MakeCard(const SampleCard& row) {
    Card card;
    card.name = row.name;
    if (row.textKey[0]) {
        card.portraitBundle = tbSampleCards::kPortraitPath;
        card.faceSequence = row.name;
        card.nameTextKey = row.textKey;
    }
    card.flags = row.flags;
    card.value = row.value;
    card.group = row.group;
    card.tier = row.tier;
    card.hintKind = row.hintKind;
    for (int32 side = 0; side < kCardSideCount; ++side) {
        const int32 code = row.sides[side];
        if (code != 0) card.arrows[code / 10][side] = code % 10;
    }
    if (row.ability >= 0) card.abilities[row.ability] = 1;
    if (row.secondAbility >= 0) card.abilities[row.secondAbility] = 1;
    return card;
}

tbCardDataWriter::Deck MakeDeck(const char* name, std::initializer_list<int32> cards) {
    tbCardDataWriter::Deck deck;
    deck.name = name;
    int32 slot = 0;
    for (int32 card : cards) deck.cards[slot++] = card;
    return deck;
}

/// Every sequence name the card objects, cursor, board and panel ask of the sprite bundle.
constexpr const char* kCarderSequences[] = {"cardBack",
                                            "cardBackFancy",
                                            "cardFlip",
                                            "cardFlipFancy",
                                            "cardTurn",
                                            "cardTurnFancy",
                                            "cardFlipReverse",
                                            "cardFlipReverseFancy",
                                            "cardFrontBGFramed",
                                            "cardFrontBGFoil",
                                            "cardFrontBGFramedFancy",
                                            "cardFrontBGFoilFancy",
                                            "cardFrontBGGem",
                                            "cardFrontBGGemFoil",
                                            "cardFrontBGGemFancy",
                                            "cardFrontBGGemFoilFancy",
                                            "cardFrontBGFoilShine",
                                            "cardFrontBGFoilShineFancy",
                                            "getGemFanfare",
                                            "getGemFanfareFoil",
                                            "cardFrontCheater",
                                            "cardFlipCheat",
                                            "cardflipLand",
                                            "reward",
                                            "bumkelTransform",
                                            "cardFlipFan",
                                            "cardFlipVertFan",
                                            "arrows",
                                            "doubleArrow",
                                            "arrowTriple",
                                            "arrowSpecial",
                                            "arrowConveyor",
                                            "arrowConveyorActive",
                                            "arrowActive",
                                            "doubleArrowActive",
                                            "arrowTripleActive",
                                            "arrowSpecialActive",
                                            "arrowIconNumbers",
                                            "arrowIconBombInactive",
                                            "cardPropSwitchH",
                                            "cardPropSwitchV",
                                            "cardPropSlammer",
                                            "cardPropGraveWalker",
                                            "cardPropFan",
                                            "cardPropFanInactive",
                                            "cardPropFanActive",
                                            "cardPropSlammerInactive",
                                            "cardPropSwitchHInactive",
                                            "cardPropSwitchVInactive",
                                            "cardPropSwitchComboInactive",
                                            "cardPropPlate",
                                            "cursor",
                                            "tableGem",
                                            "pit",
                                            "pitCover",
                                            "hudGem",
                                            "openSquare",
                                            "rock",
                                            "rockDonut",
                                            "frameInfoPit",
                                            "frameInfoGraveyard",
                                            "frameInfoActive",
                                            "slammerEffect",
                                            "slammerEffectStopped"};

std::vector<uint8> SolidSequences(std::initializer_list<const char*> names, int32 w, int32 h, uint32 colour) {
    Writer writer;
    for (const char* name : names) {
        const int32 s = writer.AddSequence(name);
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, -h * 0.5f), 0.1f);
    }
    return writer.Build();
}

std::vector<uint8> PortraitBundle() {
    Writer writer;
    uint32 shade = 0x20;
    for (const SampleCard& row : kSampleCards) {
        if (!row.textKey[0]) continue;
        const int32 s = writer.AddSequence(row.name);
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(20, 28, 0xff000000u | shade), -10.0f, -14.0f),
                                0.1f);
        shade = (shade + 0x0b) & 0xff;
    }
    return writer.Build();
}

/// The card archive of an edition. The king's edition lists its bundles for the card data to
/// keep; the battle edition's archive lists none (the versus mode preloads that archive's list
/// into its own group), so its bundles are copy entries that outlive the archive.
/// The card archive of an edition. The king's edition lists its bundles for the card data to
/// keep resident; the battle edition's archive lists none (the versus mode preloads that
/// archive's list into its own group), so its bundles are copy entries that outlive it.
bool WriteCardArchive(const std::string& folder, const std::string& name, bool listed, std::string* error) {
    tbPakWriter pak;
    if (!pak.AddFile("cards/carddata.crd", tbSampleCards::BuildCardData(), false, error)) return false;
    std::vector<tbAnimListWriter::Entry> anims;
    for (const auto& bundle : tbSampleCards::Bundles()) {
        if (!pak.AddFile(bundle.first, bundle.second, !listed, error)) return false;
        anims.push_back({bundle.first, 1});
    }
    return (!listed || pak.AddAnimList(anims, error)) && pak.WriteFile(folder + "/" + name, error);
}

}  // namespace

namespace tbSampleCards {

void AddSampleData(tbCardDataWriter& w) {
    for (const SampleCard& row : kSampleCards) w.AddCard(MakeCard(row));

    w.AddDeck(MakeDeck("none", {}));
    w.AddDeck(MakeDeck("starterDeck", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 18, 19}));
    w.AddDeck(MakeDeck("opponentBasic", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18}));
    tbCardDataWriter::Deck unique =
        MakeDeck("opponentUnique", {16, 17, 6, 6, 5, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19});
    unique.flags[0] = kCardDeckFlag_EarlyInDeck;
    unique.replacementCards[0] = 5;
    w.AddDeck(unique);

    CardOrderRecord none = {};
    w.AddOrder(none);
    CardOrderRecord reversed = {};
    for (int32 i = 0; i < kCardDeckSize; ++i) reversed.order[i] = kCardDeckSize - 1 - i;
    w.AddOrder(reversed);

    w.AddBoard(tbCardDataWriter::MakeFieldBoard("none", 0, 0));
    w.AddBoard(tbCardDataWriter::MakeFieldBoard("standard", 3, 3));
    w.AddBoard(tbCardDataWriter::MakeFieldBoard("small", 2, 2));
    tbCardDataWriter::Board preplaced;
    preplaced.name = "preplaced";
    preplaced.baseBoard = 1;
    preplaced.cells[1 + kCardBoardSize * 1] = 6;
    preplaced.cells[3 + kCardBoardSize * 3] = 8 | kCardCell_Side1;
    w.AddBoard(preplaced);

    CardAIRecord profile = {};
    profile.searchPasses = 2;
    for (f32& weight : profile.blendWeights) weight = 1.0f;
    for (f32& weight : profile.evalWeights) weight = 0.5f;
    w.AddAI(profile);

    w.AddMovesList({});
    w.AddMovesList({{0, 2, 2, 4, false}, {1, 1, 2, 3, false}, {0, 3, 2, 1, true}});

    auto battle = [&](const std::string& name, int32 board, int32 deck) {
        tbCardDataWriter::Battle b;
        b.name = name;
        b.speaker = "NPC_cardPlayer";
        b.afterMatchDialogues[0] = "NPC_card_won";
        b.afterMatchDialogues[1] = "NPC_card_lost";
        b.afterMatchDialogues[2] = "NPC_card_draw";
        b.record.board = board;
        b.record.music = 1;
        b.record.table = 5;
        b.record.firstSide = -1;
        b.record.opponentDeck = deck;
        b.record.gemCount = 2;
        b.record.m_gemStartPos[0] = 1 + kCardBoardSize * 1;
        b.record.m_gemStartPos[1] = 3 + kCardBoardSize * 3;
        b.record.coinBit = 255;
        b.record.winMoney = 100;
        b.record.winExchange = 1;
        b.record.lossExchange = 1;
        return b;
    };
    w.AddBattle(battle("none", 1, 2));
    for (int32 i = 1; i <= 5; ++i) w.AddBattle(battle("challenge" + std::to_string(i), i % 2 ? 1 : 2, 2));
    tbCardDataWriter::Battle tutorial = battle("tutorial", 1, 2);
    tutorial.record.playerDeck = 1;
    tutorial.record.playerOrder = 1;
    tutorial.record.playerHintMoves = 1;
    tutorial.record.opponentMoves = 1;
    tutorial.record.lossExchange = 0;
    w.AddBattle(tutorial);
    for (int32 i = 1; i <= 8; ++i) {
        tbCardDataWriter::Battle numbered = battle("battle" + std::to_string(i), i == 8 ? 3 : 1, i > 4 ? 3 : 2);
        numbered.record.replayDeck = i == 1 ? 3 : 0;
        w.AddBattle(numbered);
    }
}

std::vector<uint8> BuildCardData() {
    tbCardDataWriter writer;
    AddSampleData(writer);
    return writer.Build();
}

std::vector<std::pair<std::string, std::vector<uint8>>> Bundles() {
    return {
        {kCarderPath, CarderBundle()},
        {kDeckPath, SolidSequences({"deck", "deckFancy"}, 22, 30, 0xff204060u)},
        {kPortraitPath, PortraitBundle()},
        {"cards/cardGlow.anb", SolidSequences({"cardGlow"}, 8, 8, 0xff80ffffu)},
        {"cards/bombIcon.anb",
         SolidSequences({"bomb_inactive", "bomb_active", "bomb_explode", "bomb_transform"}, 6, 6, 0xff2020c0u)},
    };
}

std::vector<uint8> CarderBundle() {
    Writer writer;
    uint32 shade = 0x30;
    for (const char* name : kCarderSequences) {
        const int32 s = writer.AddSequence(name);
        const uint32 colour = 0xff000000u | (shade << 16) | 0x4080u;
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(24, 32, colour), -12.0f, -16.0f), 0.1f);
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(24, 32, colour ^ 0x101010u), -12.0f, -16.0f),
                                0.1f);
        shade = (shade + 0x03) & 0xff;
    }
    return writer.Build();
}

bool Write(const std::string& folder, std::string* error) {
    tbPakWriter background;
    return tbToolFiles::MakeDirs(folder + "/cards", error) && WriteCardArchive(folder, "card_game.pak", true, error) &&
           WriteCardArchive(folder, "card_game_battle.pak", false, error) &&
           background.AddFile("cards/background.anb", SolidSequences({"background"}, 64, 36, 0xff103020u), false,
                              error) &&
           background.WriteFile(folder + "/card_game_bg.pak", error);
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"card_get_got", "Got %s!"},
        {"card_get_lost", "Lost %s..."},
        {"card_unknown", "???"},
        {"card_info_unique", "Unique"},
        {"card_info_common", "Common"},
        {"card_info_number", "No. %i"},
        {"card_info_owned", "Owned: %s"},
        {"deck_info_unlimited", "Unlimited"},
        {"deck_info_empty", "Empty"},
        {"deck_info_select", "Select a card"},
        {"deck_info_noselection", "Nothing is selected."},
        {"deck_info_undiscovered", "Undiscovered"},
        {"deck_info_undiscovered_title", "Not found yet"},
        {"deck_info_undiscovered_desc", "Find this card somewhere in the world."},
        {"deck_info_title", "About"},
        {"cheat_card_1_name", "One Turn Hand"},
        {"cheat_card_2_name", "All Gems Flip"},
        {"cheat_card_3_name", "Transmute"},
        {"deck_filter_std", "Arrow"},
        {"deck_filter_std_desc", "Pushes with strength one."},
        {"deck_filter_dble", "Double arrow"},
        {"deck_filter_dble_desc", "Pushes with strength two."},
        {"deck_filter_bomb", "Bomb"},
        {"deck_filter_bomb_desc", "Destroys what it pushes off."},
        {"deck_filter_wall", "Wall"},
        {"deck_filter_wall_desc", "Stops every push."},
        {"deck_filter_ctd", "Countdown"},
        {"deck_filter_ctd_desc", "Strong for three turns."},
        {"deck_filter_cvr", "Conveyor"},
        {"deck_filter_cvr_desc", "Moves cards along each turn."},
        {"deck_filter_switch", "Switch"},
        {"deck_filter_switch_desc", "Turns its arrows around."},
        {"deck_filter_slm", "Slammer"},
        {"deck_filter_slm_desc", "Hits once when placed."},
        {"deck_filter_grv", "Gravewalker"},
        {"deck_filter_grv_desc", "Walks on graves."},
        {"deck_filter_csc", "Propeller"},
        {"deck_filter_csc_desc", "Flips its neighbours."},
    };
    for (const SampleCard& row : kSampleCards) {
        if (row.textKey[0]) rows.push_back({row.textKey, row.text});
    }
    return rows;
}

}  // namespace tbSampleCards
