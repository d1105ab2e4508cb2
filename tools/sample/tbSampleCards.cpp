#include "tbSampleCards.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbAnimListWriter.h"
#include "tbCardDataWriter.h"
#include "tbPakWriter.h"
#include "tbSampleCardBosses.h"
#include "tbSampleCardTables.h"
#include "tbToolFiles.h"
#include "cards/CardGameAI.h"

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
// The bosses add their two cards after these twenty.
static_assert(sizeof(kSampleCards) / sizeof(kSampleCards[0]) == tbSampleCards::kSampleCardCount - 2, "twenty cards");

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
                                            "slammerEffectStopped",
                                            "deckAndPortrait",
                                            "portraitPlate",
                                            "hudGemEmpty",
                                            "gemPoof",
                                            "arrowBlock",
                                            "wallBlock",
                                            "arrowEmpty",
                                            "textBarIntro",
                                            "textBarExtensionIntro",
                                            "textBarIntroGem",
                                            "textBarExtensionIntroGem",
                                            "textBarExtensionGem",
                                            "textBarFlashGem",
                                            "buttonCalloutPlateLarge",
                                            "infoPlate",
                                            "roundPlate",
                                            "tutorialArrow",
                                            "tutorialArrowFrame",
                                            "bossPowerPlate",
                                            "tableGemFall",
                                            "tableGemFlash"};

std::vector<uint8> SolidSequences(std::initializer_list<const char*> names, int32 w, int32 h, uint32 colour) {
    Writer writer;
    for (const char* name : names) {
        const int32 s = writer.AddSequence(name);
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, -h * 0.5f), 0.1f);
    }
    return writer.Build();
}

/// The hand's small decks, and the match's tall draw piles: frame f of a tall pile shows 32 - f
/// cards, a stack that grows thinner as the pile runs down.
std::vector<uint8> DeckBundle() {
    Writer writer;
    const int32 small = writer.AddFrame(Writer::SolidPicture(22, 30, 0xff204060u), -11.0f, -15.0f);
    writer.AddSequenceFrame(writer.AddSequence("deck"), small, 0.1f);
    writer.AddSequenceFrame(writer.AddSequence("deckFancy"), small, 0.1f);
    const int32 tall[2] = {writer.AddSequence("deckTall"), writer.AddSequence("deckTallFancy")};
    for (int32 f = 0; f < 32; ++f) {
        const int32 thickness = 1 + (32 - f) / 4;
        const Writer::Picture pile = Writer::ShapePicture(24, 40, 0xff204060u, [thickness](int32 x, int32 y) {
            // The top card, and the edges of the cards under it.
            return (y < 32 && x < 22) || (y >= 32 && y < 32 + thickness && x >= 1 && (y - x / 11) % 2 == 0);
        });
        const int32 frame = writer.AddFrame(pile, -12.0f, -20.0f);
        for (int32 s : tall) writer.AddSequenceFrame(s, frame, 0.1f);
    }
    return writer.Build();
}

std::vector<uint8> PortraitBundle() {
    Writer writer;
    uint32 shade = 0x20;
    std::vector<const char*> faces;
    for (const SampleCard& row : kSampleCards) {
        if (row.textKey[0]) faces.push_back(row.name);
    }
    faces.push_back("bumkel");
    faces.push_back("doderUvedir");
    for (const char* name : faces) {
        const int32 s = writer.AddSequence(name);
        writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(20, 28, 0xff000000u | shade), -10.0f, -14.0f),
                                0.1f);
        shade = (shade + 0x0b) & 0xff;
    }
    return writer.Build();
}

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
    tbSampleCardBosses::AddCards(w);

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
    // Boards 4 to 13 are the two-player boards; the developer runner's opponent test plays
    // board 10. Even ones are the small field.
    for (int32 i = 4; i <= 13; ++i) {
        const int32 size = i % 2 ? 3 : 2;
        w.AddBoard(tbCardDataWriter::MakeFieldBoard("freeplay" + std::to_string(i), size, size));
    }

    // Profile 0 stands for "the built-in one"; 1 plays like it, 2 always takes its best move.
    CardAIRecord profile = {};
    profile.searchPasses = 2;
    for (f32& weight : profile.blendWeights) weight = 1.0f;
    for (f32& weight : profile.evalWeights) weight = 0.5f;
    const uint32 threshold = 4;
    std::memcpy(&profile.evalWeights[CardGameAI::kWeight_MobilityThreshold], &threshold, sizeof threshold);
    w.AddAI(profile);
    CardAIRecord defaultLike = CardGameAI::DefaultProfile();
    defaultLike.searchPasses = 3;
    w.AddAI(defaultLike);
    CardAIRecord exact = defaultLike;
    exact.evalWeights[CardGameAI::kWeight_Randomness] = 0.0f;
    w.AddAI(exact);
    // Three more that search deeper, for the developer runner's profile lines.
    for (int32 passes = 4; passes <= 6; ++passes) {
        CardAIRecord deeper = defaultLike;
        deeper.searchPasses = passes;
        w.AddAI(deeper);
    }

    w.AddMovesList({});
    w.AddMovesList({{0, 2, 2, 4, false}, {1, 1, 2, 3, false}, {0, 3, 2, 1, true}});
    // The tutorial's scripted lines: the player's hints and the teacher's answers.
    w.AddMovesList({{0, 2, 1, 4, false}, {0, 2, 3, 4, false}, {0, 1, 2, 4, false}, {0, 3, 2, 4, false}});
    w.AddMovesList({{0, 1, 3, 4, false}, {0, 3, 1, 4, false}, {0, 2, 2, 4, false}});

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
        b.record.opponentProfile = 1;
        return b;
    };
    w.AddBattle(battle("none", 1, 2));
    for (int32 i = 1; i <= 5; ++i) w.AddBattle(battle("challenge" + std::to_string(i), i % 2 ? 1 : 2, 2));
    tbCardDataWriter::Battle tutorial = battle("tutorial", 1, 2);
    tutorial.record.playerDeck = 1;
    tutorial.record.playerOrder = 1;
    tutorial.record.firstSide = 0;
    tutorial.record.playerHintMoves = 2;
    tutorial.record.opponentMoves = 3;
    tutorial.record.lossExchange = 0;
    w.AddBattle(tutorial);
    for (int32 i = 1; i <= 8; ++i) {
        tbCardDataWriter::Battle numbered = battle("battle" + std::to_string(i), i == 8 ? 3 : 1, i > 4 ? 3 : 2);
        numbered.record.replayDeck = i == 1 ? 3 : 0;
        // The first battle's opponent never gambles; the second pays a crown coin on a first win.
        if (i == 1) numbered.record.opponentProfile = 2;
        if (i == 2) {
            numbered.record.coinBit = 0;
            numbered.record.coins = 1;
            numbered.record.noDeckEditing = 1;
        }
        w.AddBattle(numbered);
    }

    // Battles that show the board's set-up rules, one table each in turn.
    const auto randomGems = [](tbCardDataWriter::Battle& b, uint32 gems) {
        b.record.gemCount = gems;
        b.record.m_gemStartPos[0] = -1;
    };
    const auto randomObstacles = [](tbCardDataWriter::Battle& b, uint32 rocks, int32 pits) {
        b.record.rockCount = rocks;
        b.record.m_rockStartPos[0] = -1;
        b.record.pitCount = pits;
        b.record.m_pitStartPos[0] = -1;
    };
    tbCardDataWriter::Battle wamsel = battle("wamsel", 1, 2);  // a gem on each side of the board
    wamsel.record.table = 1;
    wamsel.record.music = 2;
    randomGems(wamsel, 3);
    randomObstacles(wamsel, 1, 0);
    wamsel.record.rocksAvoidGems = 1;
    w.AddBattle(wamsel);
    tbCardDataWriter::Battle sunfel = battle("sunfel", 1, 2);  // a rock sits on the first gem
    sunfel.record.table = 2;
    sunfel.record.music = 3;
    randomGems(sunfel, 2);
    randomObstacles(sunfel, 2, 2);
    w.AddBattle(sunfel);
    tbCardDataWriter::Battle devedid = battle("devedid", 1, 3);  // gems also on graveyard cells
    devedid.record.table = 3;
    devedid.record.music = 4;
    randomGems(devedid, 4);
    randomObstacles(devedid, 0, 1);
    w.AddBattle(devedid);
    for (int32 rule = 2; rule <= 8; ++rule) {
        tbCardDataWriter::Battle ruled = battle("gemRule" + std::to_string(rule), 1, 2);
        ruled.record.table = rule % 5;
        ruled.record.music = rule - 1;
        ruled.record.gemCount = rule == 3 ? 1 : 3;  // rule -3 may start at its list's last entry
        ruled.record.m_gemStartPos[0] = -rule;
        ruled.record.firstSide = rule % 2;
        w.AddBattle(ruled);
    }
    tbCardDataWriter::Battle seeded = battle("seededCardia", 1, 3);  // the same board every time
    seeded.record.table = 4;
    seeded.record.music = 7;
    seeded.record.randomSeed = 4242;
    randomGems(seeded, 3);
    randomObstacles(seeded, 2, 2);
    seeded.record.rocksAvoidGems = 1;
    w.AddBattle(seeded);
    tbCardDataWriter::Battle limited = battle("turnLimit", 3, 2);  // pre-placed cards, listed obstacles
    limited.record.turnLimit = 12;
    limited.record.m_gemStartPos[0] = 3 + kCardBoardSize * 2;
    limited.record.m_gemStartPos[1] = 1 + kCardBoardSize * 3;
    limited.record.rockCount = 1;
    limited.record.m_rockStartPos[0] = 2 + kCardBoardSize * 2;
    limited.record.pitCount = 1;
    limited.record.m_pitStartPos[0] = 2 + kCardBoardSize * 1;
    w.AddBattle(limited);
    tbCardDataWriter::Battle small = battle("smallField", 2, 2);
    small.record.table = 1;
    randomGems(small, 2);
    w.AddBattle(small);

    // The first card house's three regulars, whose wins open its champion.
    for (const char* regular : {"boy", "fiposk", "horseAdventurer"}) w.AddBattle(battle(regular, 1, 2));
    tbSampleCardBosses::AddBattles(w);
    // After the bosses, so that their battle numbers stay: the other houses' regulars and the
    // players the sample levels seat by talk. Each talk names its battle, and a name the data
    // lacks starts no match.
    for (const char* regular : {"smiths", "mospom", "moleMinion", "lashet", "nusink", "hampuf", "tilmal", "red",
                                "tospel", "fireBlob", "playKid", "elderDuel", "cardia1"})
        w.AddBattle(battle(regular, 1, 2));
}

std::vector<uint8> BuildCardData() {
    tbCardDataWriter writer;
    AddSampleData(writer);
    return writer.Build();
}

/// The balance page's notches: the grid's frames 0 to 4 are the bomb and wall, strength 2+,
/// strength 1, countdown and conveyor colours.
std::vector<uint8> BalanceBundle() {
    Writer writer;
    const int32 grid = writer.AddSequence("grid");
    for (uint32 colour : {0xff0038fcu, 0xfffcc038u, 0xfffce884u, 0xff9cf858u, 0xff948800u})
        writer.AddSequenceFrame(grid, writer.AddFrame(Writer::SolidPicture(24, 10, colour), -12.0f, -5.0f), 0.1f);
    writer.AddSequenceFrame(writer.AddSequence("notches"),
                            writer.AddFrame(Writer::SolidPicture(26, 12, 0xff303030u), -13.0f, -6.0f), 0.1f);
    return writer.Build();
}

/// The deck editor's side icons and its thin scroll bar pieces.
std::vector<uint8> DeckEditBundle() {
    Writer w;
    const struct {
        const char* name;
        int32 width, height;
        uint32 colour;
    } pieces[] = {{"scrollBarMarker", 6, 8, 0xffa0a0a0u},  {"scrollBarTop", 6, 4, 0xffa0a0a0u},
                  {"scrollBarmiddle", 4, 16, 0xff707070u}, {"libraryIcon", 12, 12, 0xff60a0c0u},
                  {"deckIcon", 12, 12, 0xff60c0a0u},       {"arrowTotals", 12, 12, 0xffc0a060u},
                  {"cardInfo", 12, 12, 0xffa060c0u}};
    for (const auto& p : pieces) {
        w.AddSequenceFrame(
            w.AddSequence(p.name),
            w.AddFrame(Writer::SolidPicture(p.width, p.height, p.colour), -p.width * 0.5f, -p.height * 0.5f), 0.1f);
    }
    return w.Build();
}

std::vector<std::pair<std::string, std::vector<uint8>>> Bundles() {
    std::vector<std::pair<std::string, std::vector<uint8>>> bundles = {
        {kCarderPath, CarderBundle()},
        {kDeckPath, DeckBundle()},
        {kPortraitPath, PortraitBundle()},
        {"cards/cardGlow.anb", SolidSequences({"cardGlow"}, 8, 8, 0xff80ffffu)},
        {"objects/crownCoin.anb", SolidSequences({"Default", "idle"}, 12, 12, 0xff20c0f0u)},
        {"cards/bombIcon.anb",
         SolidSequences({"bomb_inactive", "bomb_active", "bomb_explode", "bomb_transform"}, 6, 6, 0xff2020c0u)},
        // The deck editor's labels, scroll bar, balance page and held card's shadow.
        {"cards/deckEdit.anb", DeckEditBundle()},
        {"cards/balanceMenu.anb", BalanceBundle()},
        {"cards/filterIcons.anb",
         SolidSequences({"normalUp", "double", "bomb", "wall", "countdown", "conveyor", "switch", "switchDouble",
                         "switchV", "slammer", "gravewalker", "wamsel"},
                        8, 8, 0xffc0c040u)},
        {"effects/shadowCard.anb", SolidSequences({"shadowDecay"}, 24, 32, 0x80000000u)},
    };
    for (auto& bundle : tbSampleCardTables::Bundles()) bundles.push_back(std::move(bundle));
    for (auto& bundle : tbSampleCardBosses::Bundles()) bundles.push_back(std::move(bundle));
    return bundles;
}

/// The board's own pieces: gems, pits and rocks, the side furniture around the portraits and
/// decks, the push markers and the banner bars. Every other sequence is a plain card-sized box.
bool ShapedSequence(Writer& writer, const std::string& name) {
    const auto diamond = [](int32 size, uint32 colour, bool outline) {
        return Writer::ShapePicture(size, size, colour, [size, outline](int32 x, int32 y) {
            const int32 d = std::abs(2 * x - (size - 1)) + std::abs(2 * y - (size - 1));
            return d <= size && (!outline || d >= size - 3);
        });
    };
    Writer::Picture picture;
    f32 left = 0.0f, top = 0.0f;
    const auto centred = [&](const Writer::Picture& p) {
        picture = p;
        left = -0.5f * f32(p.width);
        top = -0.5f * f32(p.height);
    };
    if (name == "tableGem") {
        centred(diamond(20, 0xff40e0f0u, false));
    } else if (name == "hudGem") {
        centred(diamond(12, 0xff40e0f0u, false));
    } else if (name == "hudGemEmpty") {
        centred(diamond(12, 0xffd0d0d0u, true));
    } else if (name == "gemPoof") {
        centred(diamond(16, 0xfff0f0f0u, true));
    } else if (name == "pit") {
        centred(Writer::DiscPicture(40, 0xff101010u));
    } else if (name == "pitCover") {
        centred(Writer::DiscPicture(40, 0xff284058u));
    } else if (name == "rock" || name == "rockDonut") {
        centred(Writer::DiscPicture(34, 0xff707880u));
    } else if (name == "arrowBlock") {
        centred(Writer::ShapePicture(
            16, 16, 0xff2020e0u, [](int32 x, int32 y) { return std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1; }));
    } else if (name == "wallBlock") {
        centred(Writer::ShapePicture(40, 6, 0xff2020e0u, [](int32, int32) { return true; }));
    } else if (name == "arrowEmpty") {
        centred(Writer::ShapePicture(16, 16, 0xffa0a0a0u, [](int32 x, int32 y) {
            const int32 d = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
            return d <= 225 && d >= 121;
        }));
    } else if (name == "deckAndPortrait") {
        // Side 0's panel left of the board (side 1 shows it mirrored): a frame around the
        // portrait, the deck and the gem counters.
        picture = Writer::ShapePicture(76, 236, 0xff806040u, [](int32 x, int32 y) {
            return x < 3 || y < 3 || x >= 73 || y >= 233 || (y >= 70 && y < 73);
        });
        left = -226.0f;
        top = -118.0f;
    } else if (name == "portraitPlate") {
        // It stands on the far side of the screen and is drawn back across it, under the
        // portrait of its side.
        picture = Writer::ShapePicture(40, 40, 0xff503828u,
                                       [](int32 x, int32 y) { return x < 3 || y < 3 || x >= 37 || y >= 37; });
        left = -372.0f;
        top = -20.0f;
    } else if (name == "textBarIntro" || name == "textBarIntroGem") {
        picture =
            Writer::ShapePicture(16, 20, 0xff4068c0u, [](int32 x, int32 y) { return std::abs(2 * y - 19) <= 19 - x; });
        left = -16.0f;
        top = -10.0f;
    } else if (name == "textBarExtensionIntro" || name == "textBarExtensionIntroGem" || name == "textBarExtensionGem") {
        centred(Writer::SolidPicture(32, 16, 0xff4068c0u));
    } else if (name == "textBarFlashGem") {
        picture =
            Writer::ShapePicture(16, 20, 0xfff0f0f0u, [](int32 x, int32 y) { return std::abs(2 * y - 19) <= 19 - x; });
        left = -16.0f;
        top = -10.0f;
    } else if (name == "infoPlate" || name == "buttonCalloutPlateLarge") {
        // The plates under the board's texts: a wide dark bar with a light rim.
        const int32 w = name == "infoPlate" ? 400 : 120;
        centred(Writer::ShapePicture(w, 36, 0xff302418u, [w](int32 x, int32 y) {
            return x < 2 || y < 2 || x >= w - 2 || y >= 34 || (x + y) % 2 == 0;
        }));
    } else if (name == "roundPlate") {
        centred(Writer::ShapePicture(64, 28, 0xff302418u, [](int32, int32) { return true; }));
    } else if (name == "tutorialArrow" || name == "tutorialArrowFrame") {
        const uint32 colour = name == "tutorialArrow" ? 0xff20e0f0u : 0xff106070u;
        centred(Writer::ShapePicture(20, 20, colour, [](int32 x, int32 y) { return std::abs(2 * x - 19) <= y; }));
    } else {
        return false;
    }
    writer.AddSequenceFrame(writer.AddSequence(name), writer.AddFrame(picture, left, top), 0.1f);
    return true;
}

/// The deck editor's small pieces of the card bundle: the copy counter and its signs, the
/// number plate and the balance bars' direction arrow.
constexpr struct {
    const char* name;
    int32 width, height;
    uint32 colour;
} kCarderEditorPieces[] = {{"cardCounter", 10, 7, 0xff202020u},
                           {"infinity", 8, 5, 0xff40e0e0u},
                           {"star0", 7, 7, 0xff606060u},
                           {"star1", 7, 7, 0xff40e0f0u},
                           {"indexPlate", 12, 7, 0xff304050u},
                           {"arrowIndicator", 10, 10, 0xffe0e0e0u},
                           {"arrowIndicatorBack", 12, 12, 0xff202020u}};

std::vector<uint8> CarderBundle() {
    Writer writer;
    for (const auto& piece : kCarderEditorPieces) {
        writer.AddSequenceFrame(writer.AddSequence(piece.name),
                                writer.AddFrame(Writer::SolidPicture(piece.width, piece.height, piece.colour),
                                                -piece.width * 0.5f, -piece.height * 0.5f),
                                0.1f);
    }
    uint32 shade = 0x30;
    for (const char* name : kCarderSequences) {
        if (ShapedSequence(writer, name)) continue;
        const int32 s = writer.AddSequence(name);
        const uint32 colour = 0xff000000u | (shade << 16) | 0x4080u;
        // The countdown icon shows one frame per count, 3 down to 0.
        const int32 frames = std::strcmp(name, "arrowIconNumbers") == 0 ? 4 : 2;
        for (int32 f = 0; f < frames; ++f) {
            const uint32 tint = (f % 2) ? colour ^ 0x101010u : colour ^ (uint32(f) << 4);
            writer.AddSequenceFrame(s, writer.AddFrame(Writer::SolidPicture(24, 32, tint), -12.0f, -16.0f), 0.1f);
        }
        shade = (shade + 0x03) & 0xff;
    }
    return writer.Build();
}

bool Write(const std::string& folder, std::string* error) {
    tbPakWriter background;
    return tbToolFiles::MakeDirs(folder + "/cards", error) && tbSampleCardTables::Write(folder, error) &&
           WriteCardArchive(folder, "card_game.pak", true, error) &&
           WriteCardArchive(folder, "card_game_battle.pak", false, error) &&
           background.AddFile("cards/background.anb", SolidSequences({"background"}, 64, 36, 0xff103020u), false,
                              error) &&
           background.WriteFile(folder + "/card_game_bg.pak", error);
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"card_match", "%s vs. %s"},
        {"card_match_turnlimit", "Win within %i turns!"},
        {"card_gemsweep", "Gem sweep!"},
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
        {"card_cheat_OneTurnHand_desc", "Play every card of your hand in this one turn."},
        {"card_cheat_GemFlip_desc", "Every gem on the board turns to your side."},
        {"card_cheat_BumkelTransmute_desc", "Turns a card of your opponent's into one of yours."},
        // The board's objects, as the card page explains them during a match.
        {"deck_info_rock_title", "Rock"},
        {"deck_info_rock_desc", "Nothing is placed on it, and it stops every push."},
        {"deck_info_pit_title", "Pit"},
        {"deck_info_pit_desc", "A card pushed into it falls and is lost."},
        {"deck_info_gem_title", "Gem"},
        {"deck_info_gem_desc", "No card is placed on it; a card pushed onto it takes its gem."},
        {"deck_info_place_title", "Square"},
        {"deck_info_place_desc", "Place a card here, or push one in from the edge."},
        {"deck_info_graveyard_title", "Graveyard"},
        {"deck_info_graveyard_desc", "Where the cards pushed off the board lie."},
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
        // The match's plates, banners and end.
        {"card_round", "Round"},
        {"card_select_ff", "Hold M: fast"},
        {"card_continue", "Press Enter to go on"},
        {"card_dash", "-"},
        // The board's key line: the arrows move the cursor, confirm places, select opens the card.
        {"card_info_cardinfo",
         "<b menuaction=up></b><b menuaction=down></b><b menuaction=left></b><b menuaction=right></b> Move  "
         "<b menuaction=buttonA></b> Place  <b action=select></b> Card info"},
        {"card_up", "up"},
        {"card_down", "down"},
        {"card_left", "left"},
        {"card_right", "right"},
        {"card_legal_up", "Push the column up"},
        {"card_legal_down", "Push the column down"},
        {"card_legal_left", "Push the row left"},
        {"card_legal_right", "Push the row right"},
        {"card_legal_place", "Place the card here"},
        {"card_legal_placePit", "Place the card over the pit"},
        {"card_illegal_occupied", "That square is taken."},
        {"card_illegal_gem", "Cards cannot be placed on a gem."},
        {"card_illegal_no_own_arrow", "The card has no arrow pointing %s."},
        {"card_illegal_blocking_arrow", "A stronger arrow blocks the push %s."},
        {"card_illegal_no_room_row", "No room to push %s."},
        {"card_illegal_no_room_column", "No room to push %s."},
        {"card_illegal_invalid", "Not a square of the board."},
        {"card_illegal_rock", "A rock blocks the push %s."},
        {"card_illegal_blocking_wall", "A wall blocks the push %s."},
        {"card_winner", "%s wins!"},
        {"card_even", "It's a draw!"},
        {"card_outofcards", "Out of cards!"},
        {"card_puzzle_win", "Puzzle solved!"},
        {"card_puzzle_lose", "Out of turns!"},
        {"card_winner_won", "You won!"},
        {"card_winner_lost", "You lost..."},
        // The end plate names the reason and then the winner line.
        {"card_end_forfeit", "The match was given up. %s"},
        {"card_end_turnlimit", "The turns ran out. %s"},
        {"card_end_no_cards_left", "A deck ran out of cards. %s"},
        {"card_end_no_moves", "No move was left. %s"},
        {"card_end_center_full", "The board is full. %s"},
        {"card_reward_choose", "Choose a card to take"},
        {"card_reward_choose_mul", "Choose card %i of %i"},
        {"card_reward", "Your winnings"},
        {"card_reward_lose", "You lost a card"},
        {"card_reward_choose_replacement_lose", "Choose a card for your deck"},
        {"card_reward_lose_retry", "You lost the match"},
        {"card_reward_retry", "Play again?"},
        {"card_reward_retry_yes", "Play again"},
        {"card_reward_retry_edit", "Edit the deck"},
        {"card_reward_retry_no", "Give up"},
        {"card_menu_done", "Done"},
        {"card_menu_next", "Next"},
        {"card_menu_edit", "M: Edit deck"},
        {"card_menu_confirm", "Go on"},
        {"card_menu_refresh", "Esc: Other cards"},
        // The deck editor.
        {"deck_library", "Library"},
        {"deck_deck", "Deck"},
        {"deck_info_filter", "Start: Filter"},
        {"deck_back", "Esc: Back"},
        {"deck_info_pageicon", "M: Page"},
        {"deck_add", "Nothing to add"},
        {"deck_add_card", "K: Add %s"},
        {"deck_remove", "An empty slot"},
        {"deck_remove_card", "K: Remove %s"},
        {"deck_replace", "K: Swap this card"},
        {"deck_info_deckinfo", "Deck balance"},
        {"deck_info_arrows", "Card"},
        {"deck_info_owned", "Owned: %i"},
        {"deck_filter_title", "Show"},
        {"deck_filter_owned", "Owned cards"},
        {"deck_filter_id", "By number"},
        {"deck_filter_undiscovered", "Not found yet"},
        {"deck_filter_icn_crystal", "?"},
        {"deck_filter_icn_std", ">"},
        {"deck_filter_icn_dble", ">>"},
        {"deck_filter_icn_bomb", "*"},
        {"deck_filter_icn_switch", "~"},
        {"deck_filter_icn_wall", "#"},
        {"deck_filter_icn_ctd", "3"},
        {"deck_filter_icn_cvr", "="},
        {"deck_filter_icn_slm", "!"},
        {"deck_filter_icn_grv", "+"},
        {"deck_filter_icn_csc", "@"},
    };
    for (const SampleCard& row : kSampleCards) {
        if (row.textKey[0]) rows.push_back({row.textKey, row.text});
    }
    for (const auto& row : tbSampleCardBosses::MenuStrings()) rows.push_back(row);
    return rows;
}

}  // namespace tbSampleCards
