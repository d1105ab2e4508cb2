#include "tbSampleFrontend.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "math/tbMathUtil.h"
#include "minigames/ChallengeTable.h"
#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbSampleDevScreens.h"
#include "tbSampleWords.h"
#include "tbToolFiles.h"
#include "versus/BattleStageTable.h"

namespace {

using Writer = tbAnbBundleWriter;
using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

// RGBA words, red in the lowest byte.
constexpr uint32 ktbSampleFrontendGold = 0xff30c0f0u;
constexpr uint32 kBronze = 0xff3070c0u;
constexpr uint32 kSilver = 0xffc0c0c0u;

int32 tbSampleFrontendAddCentred(Writer& w, const Writer::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

int32 AddLoop(Writer& w, const std::string& name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
    return s;
}

/// A framed banner with a band across it; each logo has its own colour.
Writer::Picture Logo(uint32 colour) {
    return Writer::ShapePicture(160, 48, colour, [](int32 x, int32 y) {
        const bool border = x < 3 || y < 3 || x > 156 || y > 44;
        const bool band = y > 18 && y < 30 && x > 16 && x < 144;
        return border || band;
    });
}

/// Each logo with the names it plays under in simplified and traditional Chinese, from the
/// Chinese title bundle (the versus logo's live in the versus title bundle).
constexpr struct {
    const char* name;
    uint32 colour;
    const char* simplified;
    const char* traditional;
} kLogos[] = {
    {"title_Hoardstone", 0xff40d0f0u, "Hoardstone_simple", "Hoardstone_traditional"},
    {"title_gorvin", 0xfff0a040u, "Emberfall_simple", "Emberfall_traditional"},
    {"title_devove", 0xff60f060u, "Ashvale_simple", "Ashvale_traditional"},
    {"title_devedid", 0xffc060f0u, "Duskmere_simple", "Duskmere_traditional"},
    {"title_zova", 0xff40a0ffu, "Crownhollow_simple", "Crownhollow_traditional"},
    {"title", 0xffffffffu, "title_simple", "title_traditional"},
    {"title_battle", 0xff4040f0u, nullptr, nullptr},
};

Item tbSampleFrontendMakeItem(const std::string& name, uint32 id, const std::string& text, f32 x, f32 y) {
    return tbSampleFrontend::MakeLayoutItem(name, id, text, x, y);
}

std::vector<uint8> Build(const std::vector<Page>& pages) { return tbSampleFrontend::BuildLayout(pages); }

}  // namespace

namespace tbSampleFrontend {

tbMenuLayoutWriter::Item MakeLayoutItem(const std::string& name, uint32 id, const std::string& text, f32 x, f32 y) {
    Item item;
    item.name = name;
    item.id = id;
    item.text = text;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.flags = 1;  // centred
    return item;
}

std::vector<uint8> BuildLayout(const std::vector<tbMenuLayoutWriter::Page>& pages) {
    tbMenuLayoutWriter writer;
    std::string error;
    for (const Page& page : pages) {
        if (!writer.AddPage(page, &error)) std::abort();
    }
    return writer.Build();
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"splash_presents", "A SAMPLE GAME"},
        {"splash_made_with", "Made with our own tools"},
        // The title's line of keys: the entries are chosen with up and down and taken with OK.
        {"title_footer", "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=selectMenu></b> OK"},
        {"title_start_gk", "START"},
        {"title_start_dvk", "START (ALCHEMIST)"},
        {"title_start_ddvk", "START (REAPER)"},
        {"title_start_zvk", "START (KING)"},
        {"title_versus", "VERSUS"},
        {"title_challenges", "CHALLENGES"},
        {"title_soundtest", "SOUND TEST"},
        {"title_achievements", "FEATS"},
        {"title_options", "OPTIONS"},
        {"title_filetransfer", "FILE TRANSFER"},
        {"title_unused12", "-"},
        {"title_unused13", "-"},
        {"title_quit", "QUIT"},
        {"start_to_skip", "<b menuaction=start></b> Skip"},
        {"video_scale_desc", "Move the arrows to the corners of your screen with up and down."},
        {"video_bright_desc", "Change the brightness with left and right until the middle tile barely shows."},
        {"video_bright_default", "<b menuaction=cancelMenu></b> Default"},
        {"video_bright_confirm", "<b menuaction=selectMenu></b> Confirm"},
        {"video_scale_mode_prompt", "<b menuaction=selectMenu></b> Scale:"},
        {"file_header", "SELECT A FILE"},
        {"file_header_delete", "DELETE WHICH FILE?"},
        {"file_header_copy", "COPY WHICH FILE?"},
        {"file_empty", "NEW FILE"},
        {"file_panel", " "},
        // Copy, delete and delete all are stops of the cursor, run by select while it rests on
        // them: their panels, shown only then, name that key; the labels name none, since the
        // same key on a file starts it.
        {"file_help_delete", "<b menuaction=selectMenuBPadOnly></b> Delete a file, or every file."},
        {"file_help_copy", "<b menuaction=selectMenuBPadOnly></b> Copy a file onto another slot."},
        {"file_help_page", "Show the other ten files."},
        {"file_help_delete_all", "Delete every file."},
        {"file_help_delete_all_key", "<b menuaction=selectMenuBPadOnly></b> Delete every file."},
        {"file_side_left", "<"},
        {"file_side_right", ">"},
        {"file_game_plus_hint", "<b menuaction=start></b> New game plus"},
        // The page buttons flip from anywhere, so the page command names its key.
        {"file_page", "<b menuaction=buttonR></b> PAGE"},
        {"file_copy", "COPY"},
        {"file_delete", "DELETE"},
        {"file_delete_all", "DELETE ALL"},
        {"file_game_cleared", "CLEARED"},
        {"file_game_plus", "NEW GAME+"},
        {"file_charselect_title", "CHOOSE YOUR HERO"},
        {"file_charselect_gk_desc", "The first hero digs, bounces and slashes his way through."},
        {"file_charselect_dvk_desc", "The alchemist throws his bombs and bursts into the air."},
        {"file_charselect_ddvk_desc", "The reaper swings his scythe."},
        {"file_charselect_zvk_desc", "The king bashes with his shoulder."},
        {"file_confirm_start", "START"},
        {"file_confirm_back", "BACK"},
        {"file_confirm_delete", "DELETE THIS FILE"},
        {"file_confirm_copy", "COPY HERE"},
        {"file_confirm_delete_all", "DELETE EVERY FILE"},
        {"file_confirm_coop", "This hero plays alone."},
        {"file_confirm_single", "PLAY ALONE"},
        {"file_body_question", "Choose bodies and pronouns?"},
        // Under every question of the file page. Return is this screen's start; in its questions
        // it answers like select, so both keys are named.
        {"file_keys_choose",
         "<b menuaction=left></b><b menuaction=right></b> Choose  <b menuaction=selectMenuBPadOnly></b> "
         "<b menuaction=start></b> Confirm"},
        {"file_keys_next", "<b menuaction=selectMenuBPadOnly></b> <b menuaction=start></b> Next"},
        {"file_yes", "YES"},
        {"file_no", "NO"},
        {"file_name_cheat_desc", "This name is a cheat. Feats are switched off."},
        {"file_name_cheat_desc_feat", "This name is a cheat. Feats stay on."},
        {"file_name_cheat_use", "USE CHEAT"},
        {"file_name_cheat_activated", "CHEAT ON!"},
        {"file_name_cheat_feats", "Feats are off for this file."},
        {"file_name_cheat_next", "Now name your file."},
        {"file_game_plus_title", "NEW GAME PLUS"},
        {"file_game_plus_desc", "Start again with harder foes."},
        {"file_game_plus_zvk_desc", "The king starts again."},
        {"file_game_plus_ddvk_desc", "The reaper starts again."},
        {"file_game_plus_clear_desc", "Start this cleared file again?"},
        {"file_game_plus_hold", "Hold <b menuaction=selectMenu></b> to start over"},
        {"zvk_demo_title", "CHOOSE A STAGE"},
        // The challenge screen, its prompt, the run's banners and the exchange battle's round
        // banners.
        {"challenge_title", "CHALLENGES"},
        {"challenge_none_open", "Finish a campaign to open its challenges.\n\n<b menuaction=cancelMenu></b> Back"},
        {"title_unknown", "???"},
        {"back_button_b", "Back"},
        {"challenge_clear", "CHALLENGE CLEAR!"},
        {"challenge_failure", "CHALLENGE FAILED"},
        {"challenge_retry", "RETRY"},
        {"challenge_back", "BACK TO CHALLENGES"},
        // The retry menu confirms with the menu's select keys other than Return, which there
        // moves to BACK TO CHALLENGES: the key named is one that confirms.
        {"challenge_retry_keys",
         "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=selectMenuBPadOnly></b> Confirm"},
        {"challenge_intro_gold", "Collect %i gold!"},
        {"challenge_intro_defeat", "Defeat every enemy!"},
        {"challenge_intro_boss", "Defeat the boss!"},
        {"challenge_intro_goal", "Reach the goal!"},
        {"challenge_intro_ironman", "Keep going!"},
        {"challenge_intro_survive", "Survive!"},
        {"challenge_intro_timeup", "TIME UP!"},
        {"challenge_intro_recorddone", "RECORDING DONE"},
        {"challenge_intro_viewdone", "VIEWING DONE"},
        {"challenge_intro_goodluck", "GOOD LUCK!"},
        {"challenge_intro_draw", "DRAW"},
        {"challenge_intro_youwin", "YOU WIN!"},
        {"challenge_intro_rivalwin", "RIVAL WINS!"},
        {"challenge_intro_over", "MATCH OVER"},
        {"challenge_intro_stalemate", "STALEMATE"},
        {"challenge_intro_youwinmatch", "YOU WIN THE MATCH!"},
        {"challenge_intro_rivalwinmatch", "THE RIVAL WINS THE MATCH!"},
        {"zvk_demo_easy_desc", "An easy stage."},
        {"zvk_demo_medium_desc", "A harder stage."},
        {"mmap_vuvavaruv", "FIRST STAGE"},
        {"bodyswap_title", "BODY SWAP"},
        {"bodyswap_character", "CHARACTER"},
        {"bodyswap_body", "BODY"},
        {"bodyswap_text", "PRONOUNS"},
        {"bodyswap_all", "ALL"},
        {"bodyswap_random", "RANDOM"},
        {"bodyswap_opposite", "OPPOSITE"},
        {"bodyswap_q", "?"},
        {"message_bodyswapwarn_title", "BODIES CHANGED"},
        {"message_bodyswapwarn_desc",
         "The new bodies show from the next room on. Press <b menuaction=selectMenu></b> to close."},
    };
    // The challenge screen's names and descriptions (boss challenges share some descriptions).
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry& row = *ChallengeTable::GetEntry(i);
        rows.push_back({row.nameKey, "Challenge " + tbSampleWords::Name(row.nameKey, 1)});
        std::string what = row.descriptionKey;
        if (what.size() > 5 && what.compare(what.size() - 5, 5, "_desc") == 0) what.resize(what.size() - 5);
        rows.push_back({row.descriptionKey, "Win challenge " + tbSampleWords::Name(what, 1) + " to earn its medal."});
    }
    // The versus stage menus' stage names, and the descriptions the story map's VS panel shows.
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        const std::string key = BattleStageTable::GetStage(i).nameKey;
        const std::string name = tbSampleWords::Name(key, key.compare(0, 11, "map_battle_") == 0 ? 2 : 1);
        rows.push_back({key, name});
        rows.push_back({key + "_desc", "Fight on " + name + "."});
    }
    // The page of story text each versus story fighter's intro and ending level shows.
    static const char* const kStoryIntros[tbSampleDevScreens::kFighterCount] = {
        "sets out to prove the old blade still cuts.",
        "wants a rare ingredient only a champion wins.",
        "hears that death itself has entered the ring.",
        "marches off to show who the real king is.",
        "leaves the barracks in search of a fair fight.",
        "swears to win back her lost crown.",
        "takes the road for the glory of the tournament.",
        "comes down from the hills to test his might.",
        "follows a rumour of a prize beyond price.",
        "seeks the one rival who ever beat him.",
        "joins the tournament to pay off an old debt.",
        "stomps in, hungry for a worthy foe.",
        "wants the trophy for the top of his shelf.",
        "has trained all year for this one chance.",
        "rides in from the marsh with a score to settle.",
        "answers the tournament's call at last.",
        "means to win without ever losing his temper.",
        "enters just to see how far he can go.",
        "fights for her village's good name.",
        "hopes the fights will end an old quarrel."};
    static const char* const kStoryEndings[tbSampleDevScreens::kFighterCount] = {
        "hangs up the blade, a champion once more.",           "brews the rarest potion in the land.",
        "smiles a bony smile and drifts back to the shadows.", "sits back on the throne, crowned by the crowd.",
        "returns to the barracks with a fair fight won.",      "wears her crown again, prouder than ever.",
        "is carried home on the crowd's shoulders.",           "goes back to the hills, mightier than before.",
        "opens the prize and finds a friend inside.",          "shakes his rival's hand at last.",
        "pays the old debt and has coins to spare.",           "naps beside the trophy, full and happy.",
        "puts the trophy on the top shelf, where it belongs.", "knows the year of training was worth it.",
        "rides back to the marsh, the score settled.",         "takes a bow as the tournament's champion.",
        "won every fight and never once lost his temper.",     "went all the way, and is off to go further.",
        "brings the trophy home to a cheering village.",       "ends the old quarrel over a shared meal."};
    for (int32 fighter = 0; fighter < tbSampleDevScreens::kFighterCount; ++fighter) {
        char key[40];
        const std::string name = tbSampleDevScreens::FighterName(fighter);
        std::snprintf(key, sizeof(key), "battle_story_intro_%02d", int(fighter));
        rows.push_back({key, name + " " + kStoryIntros[fighter]});
        std::snprintf(key, sizeof(key), "battle_story_ending_%02d", int(fighter));
        rows.push_back({key, name + " " + kStoryEndings[fighter]});
    }
    return rows;
}

std::vector<uint8> TitleBundle(bool chinese) {
    Writer w;
    for (const auto& logo : kLogos) {
        const int32 frame = tbSampleFrontendAddCentred(w, Logo(logo.colour));
        for (int32 k = 0; k < kSparkleNodeCount; ++k) {
            // Spread along the band, alternating above and below it.
            w.AddFrameNode(frame, Writer::Node::Point("sparkle" + std::to_string(k), -64.0f + 16.0f * f32(k),
                                                      (k % 2) ? 10.0f : -10.0f));
        }
        AddLoop(w, logo.name, {frame}, 1.0f);
        if (chinese && logo.simplified) {
            AddLoop(w, logo.simplified, {frame}, 1.0f);
            AddLoop(w, logo.traditional, {frame}, 1.0f);
        }
    }
    const int32 medalFrames[3] = {tbSampleFrontendAddCentred(w, Writer::DiscPicture(12, kBronze)),
                                  tbSampleFrontendAddCentred(w, Writer::DiscPicture(12, kSilver)),
                                  tbSampleFrontendAddCentred(w, Writer::DiscPicture(12, ktbSampleFrontendGold))};
    for (const char* medal :
         {"medalGorvinRuzeze", "medalRidizoZedove", "medalDaveravEruzar", "medalDoroDoduzu", "medalClashmoor"}) {
        AddLoop(w, medal, {medalFrames[0], medalFrames[1], medalFrames[2]}, 1.0f);
    }
    const uint32 headColours[4] = {0xfff0a040u, 0xff60f060u, 0xffc060f0u, 0xff40a0ffu};
    const char* const heads[4] = {"headGorvinRuzeze", "headRidizoZedove", "headDaveravEruzar", "headDoroDoduzu"};
    for (int32 j = 0; j < 4; ++j)
        AddLoop(w, heads[j], {tbSampleFrontendAddCentred(w, Writer::DiscPicture(24, headColours[j]))}, 1.0f);
    // A small pointer to the right: a blade and a handle.
    const int32 cursor =
        w.AddFrame(Writer::ShapePicture(16, 8, ktbSampleFrontendGold,
                                        [](int32 x, int32 y) { return x < 6 ? (y > 0 && y < 7) : (y == 3 || y == 4); }),
                   -16.0f, -4.0f);
    AddLoop(w, "gorvinCursor", {cursor}, 1.0f);
    return w.Build();
}

std::vector<uint8> GenderSymbolsBundle() {
    Writer w;
    // Frame 0 a symbol as a choice, frame 1 the same symbol as the current setting.
    const struct {
        const char* name;
        uint32 colour;
        bool (*shape)(int32 x, int32 y);
    } kSymbols[] = {
        {"male", 0xfff0a040u,
         [](int32 x, int32 y) {
             return (x - 6) * (x - 6) + (y - 10) * (y - 10) < 30 || (x > 8 && y < 6 && x - 8 < 6 - y + 4);
         }},
        {"female", 0xffc060f0u,
         [](int32 x, int32 y) { return (x - 8) * (x - 8) + (y - 6) * (y - 6) < 30 || (x > 6 && x < 10 && y > 10); }},
        {"neutral", 0xff60f060u, [](int32 x, int32 y) { return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 36; }},
    };
    for (const auto& symbol : kSymbols) {
        const int32 off = tbSampleFrontendAddCentred(w, Writer::ShapePicture(16, 16, 0xff808080u, symbol.shape));
        const int32 on = tbSampleFrontendAddCentred(w, Writer::ShapePicture(16, 16, symbol.colour, symbol.shape));
        AddLoop(w, symbol.name, {off, on}, 1.0f);
    }
    return w.Build();
}

std::vector<uint8> CalibrationBundle() {
    Writer w;
    // A corner mark: an L pointing into the top-right corner, its origin at the corner.
    const int32 corner = w.AddFrame(
        Writer::ShapePicture(16, 16, kWhite, [](int32 x, int32 y) { return y < 3 || x > 12; }), -16.0f, 0.0f);
    AddLoop(w, "cornerArrow", {corner}, 1.0f);
    // Eight tiles from black to white; the second is the one that should barely show.
    Writer::Picture steps = Writer::SolidPicture(160, 20, 0);
    for (int32 y = 0; y < 20; ++y) {
        for (int32 x = 0; x < 160; ++x) {
            const uint32 g = uint32((x / 20) * 255 / 7);
            steps.pixels[size_t(y * 160 + x)] = 0xff000000u | (g << 16) | (g << 8) | g;
        }
    }
    const int32 pattern = tbSampleFrontendAddCentred(w, steps);
    AddLoop(w, "brightnessTiles", {pattern}, 1.0f);
    // One world unit of black, scaled over the whole screen.
    AddLoop(w, "backdrop", {tbSampleFrontendAddCentred(w, Writer::SolidPicture(10, 10, kBlack))}, 1.0f);
    return w.Build();
}

std::vector<uint8> SplashLayout() {
    Page logos{"logos", {tbSampleFrontendMakeItem("presents", 1, "splash_presents", 0.0f, 1.5f)}};
    Page credits{"credits", {tbSampleFrontendMakeItem("made_with", 2, "splash_made_with", 0.0f, -2.0f)}};
    return Build({logos, credits});
}

std::vector<uint8> TitleLayout() {
    Item logo = tbSampleFrontendMakeItem("logo", 1, "", 0.0f, 5.0f);
    logo.animPath = "menus/titleScreen.anb";
    logo.animName = "title";
    Page base{"base", {logo, tbSampleFrontendMakeItem("footer", 2, "title_footer", 0.0f, -11.0f)}};
    Page menu{"menu", {}};
    const char* const startTexts[4] = {"title_start_gk", "title_start_dvk", "title_start_ddvk", "title_start_zvk"};
    constexpr struct {
        uint32 id;
        const char* text;
    } kEntries[] = {{6, "title_versus"},       {7, "title_challenges"}, {8, "title_soundtest"},
                    {9, "title_achievements"}, {10, "title_options"},   {11, "title_filetransfer"},
                    {12, "title_unused12"},    {13, "title_unused13"},  {14, "title_quit"}};
    for (uint32 variant = 1; variant <= 4; ++variant) {
        Item start = tbSampleFrontendMakeItem("start", 5, startTexts[variant - 1], 0.0f, -1.0f);
        start.variant = variant;
        start.down = 6;
        start.up = 14;
        menu.items.push_back(start);
    }
    // The file transfer and the two spare entries are always taken off the menu, so they get no row
    // of their own: they share the quit entry's, which then sits right under the options and stays
    // clear of the footer even with every other entry shown.
    f32 y = -2.3f;
    for (const auto& entry : kEntries) {
        Item item = tbSampleFrontendMakeItem(entry.text + 6, entry.id, entry.text, 0.0f, y);
        item.up = entry.id - 1;
        item.down = entry.id == 14 ? 5 : entry.id + 1;
        menu.items.push_back(item);
        if (entry.id < 11 || entry.id == 14) y -= 1.3f;
    }
    return Build({base, menu});
}

std::vector<Page> FileSelectPages() {
    std::vector<Page> pages;
    Page base{"base",
              {tbSampleFrontendMakeItem("header", 1, "file_header", 0.0f, 10.5f),
               tbSampleFrontendMakeItem("empty_panel", 8, "file_empty", 0.0f, 0.0f),
               tbSampleFrontendMakeItem("help_delete", 9, "file_help_delete", 0.0f, 0.0f),
               tbSampleFrontendMakeItem("help_copy", 10, "file_help_copy", 0.0f, 0.0f),
               tbSampleFrontendMakeItem("help_page", 11, "file_help_page", 0.0f, 0.0f),
               tbSampleFrontendMakeItem("help_delete_all", 12, "file_help_delete_all_key", 0.0f, 0.0f),
               tbSampleFrontendMakeItem("panel", 13, "file_panel", 0.0f, -1.0f)}};
    // The side marks and the hint follow the last campaign played: one copy per variant.
    for (uint32 variant = 1; variant <= 4; ++variant) {
        for (Item item : {tbSampleFrontendMakeItem("side_left", 14, "file_side_left", -18.0f, 0.0f),
                          tbSampleFrontendMakeItem("side_right", 15, "file_side_right", 18.0f, 0.0f),
                          tbSampleFrontendMakeItem("game_plus_hint", 16, "file_game_plus_hint", 0.0f, -8.0f)}) {
            item.variant = variant;
            base.items.push_back(item);
        }
    }
    pages.push_back(base);

    Page slots{"fileSlot", {}};
    for (uint32 i = 0; i < 10; ++i) {
        const uint32 id = 24 + i;
        // The screen writes the slot's number itself.
        Item item = tbSampleFrontendMakeItem("slot", id, " ", -12.0f + 6.0f * f32(i % 5), i < 5 ? 8.5f : 7.0f);
        item.name = "slot" + std::to_string(i);
        item.right = id == 33 ? 34 : id + 1;
        item.left = id == 24 ? 36 : id - 1;
        item.down = i < 5 ? id + 5 : 34;
        item.up = i < 5 ? 34 : id - 5;
        slots.items.push_back(item);
    }
    constexpr struct {
        uint32 id;
        const char* text;
        f32 x;
        uint32 left, right;
    } kSide[] = {{34, "file_page", -14.0f, 33, 35},
                 {35, "file_copy", -6.5f, 34, 36},
                 {36, "file_delete", 1.5f, 35, 24},
                 {37, "file_delete_all", 12.0f, 36, 24}};
    for (const auto& side : kSide) {
        Item item = tbSampleFrontendMakeItem(side.text + 5, side.id, side.text, side.x, -10.0f);
        item.left = side.left;
        item.right = side.right;
        item.up = 29;
        item.down = 24;
        slots.items.push_back(item);
    }
    pages.push_back(slots);

    // The page's own arrow pictures mark the scroll; side items with arrow texts would show
    // each arrow twice, so the layout places none.
    Page characters{"characterSelect",
                    {tbSampleFrontendMakeItem("charselect_title", 101, "file_charselect_title", 0.0f, 9.5f),
                     tbSampleFrontendMakeItem("charselect_name", 102, "file_title_gk", 0.0f, 2.5f),
                     tbSampleFrontendMakeItem("charselect_desc", 105, "file_charselect_gk_desc", 0.0f, 0.5f)}};
    pages.push_back(characters);

    // Each dialog: its texts, then its two answers side by side (the first answer left).
    constexpr struct {
        const char* page;
        uint32 textId;
        const char* text;
        uint32 yesId;
        const char* yes;
        uint32 noId;
        const char* no;
    } kDialogs[] = {
        {"fileConfirm", 38, "file_panel", 39, "file_confirm_start", 40, "file_confirm_back"},
        {"deleteConfirm", 41, "file_panel", 43, "file_confirm_delete", 42, "file_confirm_back"},
        {"copyConfirm", 48, "file_panel", 50, "file_confirm_copy", 49, "file_confirm_back"},
        {"deleteAllConfirm", 45, "file_help_delete_all", 47, "file_confirm_delete_all", 46, "file_confirm_back"},
        {"coopMismatchConfirm", 93, "file_confirm_coop", 94, "file_confirm_single", 95, "file_confirm_back"},
        {"bodyConfirm", 83, "file_body_question", 84, "file_yes", 85, "file_no"},
        {"cheatConfirm", 73, "file_name_cheat_desc", 75, "file_name_cheat_use", 76, "file_confirm_back"},
        {"gamePlusConfirm", 54, "file_game_plus_desc", 56, "file_yes", 57, "file_no"},
        {"gamePlusClear", 62, "file_game_plus_clear_desc", 64, "file_yes", 65, "file_no"},
    };
    for (const auto& dialog : kDialogs) {
        Item text = tbSampleFrontendMakeItem("confirm_text", dialog.textId, dialog.text, 0.0f, -4.0f);
        Item yes = tbSampleFrontendMakeItem("confirm_yes", dialog.yesId, dialog.yes, -5.0f, -7.0f);
        Item no = tbSampleFrontendMakeItem("confirm_no", dialog.noId, dialog.no, 5.0f, -7.0f);
        yes.right = yes.left = dialog.noId;
        no.right = no.left = dialog.yesId;
        Page page{dialog.page, {text, yes, no}};
        if (std::string(dialog.page) == "gamePlusConfirm")
            page.items.push_back(tbSampleFrontendMakeItem("game_plus_title", 53, "file_game_plus_title", 0.0f, -2.0f));
        pages.push_back(page);
    }
    pages.push_back(Page{"cheatActivated",
                         {tbSampleFrontendMakeItem("cheat_title", 77, "file_name_cheat_activated", 0.0f, -2.0f),
                          tbSampleFrontendMakeItem("cheat_feats", 78, "file_name_cheat_feats", 0.0f, -4.0f),
                          tbSampleFrontendMakeItem("cheat_next", 79, "file_name_cheat_next", 0.0f, -6.0f)}});
    pages.push_back(
        Page{"gamePlusHold", {tbSampleFrontendMakeItem("hold_text", 58, "file_game_plus_hold", 0.0f, -5.0f)}});
    return pages;
}

std::vector<std::pair<std::string, std::vector<uint8>>> PortraitBundles() {
    constexpr struct {
        const char* path;
        uint32 colour;
    } kPortraits[] = {{"menus/gkCharacterSelectPortrait.anb", 0xfff0a040u},
                      {"menus/dvkCharacterSelectPortrait.anb", 0xff60f060u},
                      {"menus/ddvkCharacterSelectPortrait.anb", 0xffc060f0u},
                      {"menus/zvkCharacterSelectPortrait.anb", 0xff40a0ffu}};
    std::vector<std::pair<std::string, std::vector<uint8>>> out;
    for (const auto& portrait : kPortraits) {
        Writer w;
        // A framed card with the hero's colour: a border and a disc for the head.
        const int32 frame =
            tbSampleFrontendAddCentred(w, Writer::ShapePicture(96, 128, portrait.colour, [](int32 x, int32 y) {
                                           const int32 dx = x - 48, dy = y - 40;
                                           return x < 3 || y < 3 || x > 92 || y > 124 || dx * dx + dy * dy < 400;
                                       }));
        AddLoop(w, "Default", {frame}, 1.0f);
        out.emplace_back(portrait.path, w.Build());
    }
    {
        // The heroes' character-select icons (the first hero's in both bodies): a head in the
        // hero's colour; the reaper's has its full and other looks too.
        constexpr struct {
            const char* path;
            uint32 colour;
        } kIcons[] = {{"player/gkCharacterSelectionIcon.anb", 0xfff0a040u},
                      {"player/gkCharacterSelectionIconBSwap.anb", 0xfff06040u},
                      {"menus/dvkCharacterSelectIcon.anb", 0xff60f060u},
                      {"menus/ddvkCharacterSelectIcon.anb", 0xffc060f0u},
                      {"menus/zvkCharacterSelectIcon.anb", 0xff40a0ffu}};
        for (const auto& icon : kIcons) {
            Writer w;
            const int32 frame = tbSampleFrontendAddCentred(w, Writer::DiscPicture(32, icon.colour));
            for (const char* sequence : {"idle", "idleFull", "idleJS"}) AddLoop(w, sequence, {frame}, 1.0f);
            out.emplace_back(icon.path, w.Build());
        }
    }
    {
        // The king demo's two stage cards, one sequence each.
        Writer w;
        constexpr struct {
            const char* sequence;
            uint32 colour;
        } kStages[] = {{"vuvavaruv", 0xff40c0a0u}, {"vevavuzu", 0xffc0a040u}};
        for (const auto& stage : kStages) {
            const int32 frame =
                tbSampleFrontendAddCentred(w, Writer::ShapePicture(96, 128, stage.colour, [](int32 x, int32 y) {
                                               return x < 3 || y < 3 || x > 92 || y > 124 || (y > 60 && y < 68);
                                           }));
            AddLoop(w, stage.sequence, {frame}, 1.0f);
        }
        out.emplace_back("menus/zvkStageSelect.anb", w.Build());
    }
    {
        // The co-op icon: two heads side by side.
        Writer w;
        const int32 frame =
            tbSampleFrontendAddCentred(w, Writer::ShapePicture(24, 12, 0xffffffffu, [](int32 x, int32 y) {
                                           const int32 dx = (x % 12) - 6, dy = y - 6;
                                           return dx * dx + dy * dy < 25;
                                       }));
        AddLoop(w, "Default", {frame}, 1.0f);
        out.emplace_back("menus/coop.anb", w.Build());
    }
    return out;
}

bool Write(const std::string& folder, std::string* error) {
    for (const auto& portrait : PortraitBundles()) {
        if (!tbToolFiles::Write(folder + "/" + portrait.first, portrait.second, error)) return false;
    }
    return tbToolFiles::MakeDirs(folder + "/menus", error) &&
           tbToolFiles::Write(folder + "/menus/splash.mnb", SplashLayout(), error) &&
           tbToolFiles::Write(folder + "/menus/title.mnb", TitleLayout(), error) &&
           tbToolFiles::Write(folder + "/menus/titleScreen.anb", TitleBundle(false), error) &&
           tbToolFiles::Write(folder + "/menus/titleScreenCHN.anb", TitleBundle(true), error) &&
           tbToolFiles::Write(folder + "/menus/calibration.anb", CalibrationBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/genderSymbols.anb", GenderSymbolsBundle(), error);
}

}  // namespace tbSampleFrontend
