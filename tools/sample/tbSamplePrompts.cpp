#include "tbSamplePrompts.h"

#include <set>

#include "menus/MessageKindTable.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleFrontend.h"
#include "tbSampleHud.h"
#include "tbSampleItems.h"
#include "tbSamplePlayer.h"
#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

namespace {

using Item = tbMenuLayoutWriter::Item;

Item tbSamplePromptsMakeItem(const std::string& name, uint32 id, const std::string& text, f32 x, f32 y) {
    Item item;
    item.name = name;
    item.id = id;
    item.text = text;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    return item;
}

bool WriteLayout(const std::string& path, const std::vector<tbMenuLayoutWriter::Page>& pages, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const auto& page : pages) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::Write(path, writer.Build(), error);
}

/// The join pages share their ids between the two layouts: the flows differ only in the text
/// item of the join page (8 co-op, 124 figure) and of the feats warning (9 co-op, 128 figure).
constexpr f32 kJoinPageDepth = -11.0f;
/// Centred on the frame and wrapped inside it.
constexpr uint32 kJoinPageCentred = 1;
constexpr f32 kJoinPageWidth = 26.0f;

std::vector<tbMenuLayoutWriter::Page> JoinPages(bool figure) {
    tbMenuLayoutWriter::Page title{"title", {tbSamplePromptsMakeItem("title", 7, "menu_coop_title", 0.0f, 5.5f)}};
    // Page "title" holds item 7 in both; page "coop" selects 6 with 7 as its back item.
    tbMenuLayoutWriter::Page coop{"coop",
                                  {tbSamplePromptsMakeItem("coop_play", 6, "menu_coop_playcoop", 0.0f, 1.0f),
                                   tbSamplePromptsMakeItem("coop_back", 17, "coop_back", 0.0f, -1.5f)}};
    coop.items[0].down = 17;
    coop.items[1].up = 6;
    tbMenuLayoutWriter::Page choice{"coop_or_figlink",
                                    {tbSamplePromptsMakeItem("choose_coop", 11, "menu_coop_playcoop", 0.0f, 1.6f),
                                     tbSamplePromptsMakeItem("choose_figure", 12, "figlink_scan", 0.0f, 0.0f),
                                     tbSamplePromptsMakeItem("choose_back", 13, "coop_back", 0.0f, -1.6f)}};
    choice.items[0].down = 12;
    choice.items[1].up = 11;
    choice.items[1].down = 13;
    choice.items[2].up = 12;
    tbMenuLayoutWriter::Page twop{"twop",
                                  {tbSamplePromptsMakeItem("join_text", figure ? 124 : 8, "coop_2p_join", 0.0f, 1.5f)}};
    tbMenuLayoutWriter::Page feats{
        "featsWarning",
        {tbSamplePromptsMakeItem("feats_text", figure ? 128 : 9, "file_feats_disable_coop_desc", 0.0f, 2.0f),
         tbSamplePromptsMakeItem("feats_disable", figure ? 129 : 10, "file_feats_disable", 0.0f, -0.5f),
         tbSamplePromptsMakeItem("feats_keep", 11, "file_feats_keep", 0.0f, -2.0f),
         tbSamplePromptsMakeItem("feats_mark", 12, "feats_mark", -6.0f, 2.0f)}};
    feats.items[1].down = 11;
    feats.items[2].up = figure ? 129 : 10;
    std::vector<tbMenuLayoutWriter::Page> pages = {title, coop, choice, twop, feats};
    if (figure) pages.push_back({"scan", {tbSamplePromptsMakeItem("scan_text", 28, "figlink_scan_place", 0.0f, 1.0f)}});
    // The prompt's frame stands 10 in front of it and its back text 11: the pages join the text.
    for (tbMenuLayoutWriter::Page& page : pages)
        for (Item& item : page.items) {
            item.z = kJoinPageDepth;
            item.flags |= kJoinPageCentred;
            item.width = kJoinPageWidth;
        }
    return pages;
}

/// The message prompts' titles and texts, in the order of the message kinds.
const std::pair<const char*, const char*> kMessageTexts[] = {
    {"options_reset_title", "Options reset"},
    {"options_reset_desc", "The options and controls are back to their defaults."},
    {"option_controllerInput", "Controller input"},
    {"option_enabled", "On"},
    {"option_disabled", "Off"},
    {"save_display", "Saving..."},
    {"community_intro_title", "Community"},
    {"community_intro_desc", "Share your progress and see what your friends are up to."},
    {"community_viewprimary_title", "Main screen"},
    {"community_viewprimary_desc", "Look at the main screen to go on."},
    {"community_switchapp_title", "Leave the game?"},
    {"community_switchapp_desc", "The community page opens outside the game."},
    {"community_error_disabled", "The community page is not available here."},
    {"message_nosteam_title", "Store not running"},
    {"message_nosteam_desc", "The store client is not running: feats and cloud saves are off for this run."},
    {"message_steamsave_title", "Cloud saves"},
    {"message_steamsave_desc", "Your progress is kept in the cloud as well."},
    {"message_savefull_title", "No room to save"},
    {"message_savefull_desc", "There is no room left for the save. Free some space and try again."},
    {"message_item_totals", "Items found here"},
    {"message_info", "Press to read more"},
    {"message_airship", "The airship is ready to sail."},
    {"message_unlockcampaign_title", "New campaign"},
    {"message_unlockcampaign_desc", "A new campaign can be started from the title."},
    {"message_unlockchallenge_title", "Challenges open"},
    {"message_unlockchallenge_gk_desc", "New challenges for the first hero wait on the title."},
    {"message_unlockchallenge_dvk_desc", "New challenges for the alchemist wait on the title."},
    {"message_unlockchallenge_ddvk_desc", "New challenges for the reaper wait on the title."},
    {"message_unlockchallenge_zvk_desc", "New challenges for the king wait on the title."},
    {"message_unlocknewgameplus_title", "New game plus"},
    {"message_unlocknewgameplus_gk_desc", "Play the first hero's campaign again, harder, with what you found."},
    {"message_unlocknewgameplus_dvk_desc", "Play the alchemist's campaign again, harder, with what you found."},
    {"message_unlocknewgameplus_ddvk_desc", "Play the reaper's campaign again, harder, with what you found."},
    {"message_unlocknewgameplus_zvk_desc", "Play the king's campaign again, harder, with what you found."},
    {"message_unlocksoundtest_title", "Sound test"},
    {"message_unlocksoundtest_gk_desc", "The first campaign's songs can be heard in the sound test."},
    {"message_unlocksoundtest_dvk_desc", "The alchemist's songs can be heard in the sound test."},
    {"message_unlocksoundtest_ddvk_desc", "The reaper's songs can be heard in the sound test."},
    {"message_unlocksoundtest_zvk_desc", "The king's songs can be heard in the sound test."},
    {"message_unlocksoundtest_bt_desc", "The versus songs can be heard in the sound test."},
    {"message_new_BodySwap_title", "Body swap"},
    {"message_new_BodySwap_desc", "The options can now change how the heroes look."},
    {"message_new_coop_title", "Co-op"},
    {"message_new_coop_desc", "A second player can now join in from a file's menu."},
    {"message_new_duskmere_title", "A new campaign"},
    {"message_new_duskmere_desc", "The reaper's campaign has been added to the game."},
    {"message_new_soundTest_title", "Sound test"},
    {"message_new_crownhollow_title", "A new campaign"},
    {"message_new_crownhollow_desc", "The king's campaign has been added to the game."},
    {"message_new_battleMode_title", "Versus"},
    {"message_new_battleMode_desc", "Fight your friends in the versus mode."},
    {"demotimeout_display_2m", "Two minutes of the demo are left."},
    {"option_cardgame_change", "The cards change their colours."},
    {"battle_cheats_title", "Cheats"},
    {"battle_items_title", "Items"},
    {"battle_choose_team", "Choose a team"},
    {"video_vsync_legacy_warning_title", "Vertical sync"},
    {"video_vsync_legacy_warning_desc", "The older vertical sync may stutter on some displays."},
    {"custom_upgrade_get_desc", "A new look was added to your wardrobe."},
    {"playerCustom_Custome_Change", "Your look has changed."},
    {"message_saveerror_title", "Save error"},
    {"message_saveerror_open", "The save file could not be opened."},
    {"message_saveerror_write", "The save file could not be written."},
    {"message_loaderror_fail", "The save file could not be read."},
    {"deck_fail_title", "Deck"},
    {"deck_fail_desc", "A deck needs more cards than this."},
    {"message_patch_delete_title", "Old files"},
    {"message_patch_delete_desc", "Files of an older version were removed."},
    {"message_allCampaignsClear_title", "All campaigns cleared"},
    {"message_allCampaignsClear_desc", "Every campaign is cleared. Well played!"},
    {"battle_message_unlockalltemp_title", "Everything open"},
    {"battle_message_unlockalltemp_desc", "Every fighter and stage is open until the game closes."},
    {"battle_message_unlockallperm_title", "Everything open"},
    {"battle_message_unlockallperm_desc", "Every fighter and stage is open for good."},
};

}  // namespace

namespace tbSamplePrompts {

std::vector<uint8> HudBundle() {
    tbAnbBundleWriter writer;
    writer.SetPackedTexture(true);
    // A clock face: a ring with one hand.
    tbAnbBundleWriter::Picture clock = tbAnbBundleWriter::SolidPicture(12, 12, 0u);
    for (int32 y = 0; y < 12; ++y) {
        for (int32 x = 0; x < 12; ++x) {
            const int32 dx = 2 * x - 11, dy = 2 * y - 11, d = dx * dx + dy * dy;
            const bool ring = d >= 81 && d <= 121;
            const bool hand = x == 6 && y >= 2 && y <= 6;
            if (ring || hand) clock.pixels[size_t(y * 12 + x)] = 0xFF38C0FCu;
        }
    }
    const int32 frame = writer.AddFrame(clock, 0.0f, 0.0f);
    const int32 sequence = writer.AddSequence("profileClock");
    writer.AddSequenceFrame(sequence, frame, 0.5f);
    // The money icon: a gold coin standing on its point, so a column head placed just above a
    // row of text stays above it.
    const tbAnbBundleWriter::Picture coin = tbAnbBundleWriter::ShapePicture(8, 8, 0xFF38C0FCu, [](int32 x, int32 y) {
        const int32 dx = 2 * x - 7, dy = 2 * y - 7;
        return dx * dx + dy * dy <= 64 && !(x >= 3 && x <= 4 && y >= 2 && y <= 5);
    });
    const int32 money = writer.AddSequence("profileMoney");
    writer.AddSequenceFrame(money, writer.AddFrame(coin, -4.0f, -8.0f), 0.5f);
    // The item icons' frames and the overheat overlay show the ring too.
    tbSampleItems::AddIconSequences("HUD/HUD.anb", &writer, frame);
    tbSamplePlayer::AddHudSequences(&writer);
    tbSampleHud::AddHudSequences(&writer);
    return writer.Build();
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows;
    std::set<std::string> seen;
    auto add = [&](const std::string& key, const std::string& text) {
        if (seen.insert(key).second) rows.push_back({key, text});
    };
    // Every message kind's title and text (keys some kinds share are written once). A message
    // that any button closes says so with the confirm button's glyph.
    std::set<std::string> anyInput;
    for (const MessageKind& kind : g_messageKinds) {
        if (kind.mode == kMessageMode_AnyInput && kind.textKey) anyInput.insert(kind.textKey);
    }
    for (const auto& row : kMessageTexts) {
        add(row.first, anyInput.count(row.first)
                           ? std::string(row.second) + " Press <b menuaction=selectMenu></b> to close."
                           : std::string(row.second));
    }
    add("message_saveerror_retrying", "Retrying...");
    add("message_loaderror_retrying", "Retrying...");
    add("confirm_yes", "<b menuaction=selectMenu></b> Retry");
    add("confirm_no", "<b menuaction=cancelMenu></b> Cancel");
    add("confirm_button_a", "<b menuaction=selectMenu></b> OK");
    add("defaultName_gorvin", "GORVIN");
    add("defaultName_devove", "RIDIZO");
    add("defaultName_devedid", "DAVERAV");
    add("defaultName_zova", "DORO");
    // The stage banner: the stage's number and its hero.
    const std::pair<const char*, const char*> journeys[] = {
        {"gk", "Gorvin"}, {"dvk", "Devove"}, {"ddvk", "Devedid"}, {"zvk", "Zova"}};
    for (const auto& journey : journeys) {
        for (int32 i = 0; i < 9; ++i) {
            add(std::string("level_intro_") + journey.first + "_" + std::to_string(i),
                "Stage " + std::to_string(i + 1) + ": onward, " + journey.second + "!");
        }
    }
    for (int32 i = 0; i < 3; ++i) add("level_intro_ddvk_sepia_" + std::to_string(i), "Long ago...");
    // The camp fire's banners: the dream's catch, and the jump that wakes a hero after the night.
    add("level_intro_catchher", "Catch her!");
    add("level_intro_saveher", "Save her!");
    add("level_intro_wakeup", "Jump (K or Space) to wake up");
    add("name_hiragana", "HIRA");
    add("name_katakana", "KATA");
    add("name_alphanumeric", "ABC");
    add("name_end", "END");
    add("name_keys",
        "<b menuaction=selectMenuBPadOnly></b> TYPE  <b menuaction=cancelMenu></b> DELETE  <b menuaction=start></b> END");
    add("gen_achievements", "Feats");
    add("coop_2p_join", "Player %i: hold <b menuaction=selectMenu></b> to join as player %i");
    add("menu_coop_title", "Co-op");
    add("menu_coop_playcoop", "Play co-op");
    add("coop_back", "Back");
    add("menu_button_select", "<b action=select></b>");
    add("menu_button_b", "<b menuaction=buttonB></b>");
    add("figlink_taporpress_select", "Join");
    add("figlink_taporpress", "Figures");
    add("figlink_scan", "Scan a figure");
    add("figlink_scan_place", "Place a figure on the reader");
    add("figlink_no_figure", "No figure was found.");
    add("figlink_joined", "Player 2 joined.");
    add("back_button_b", "<b menuaction=buttonB></b> Back");
    add("file_feats_disable_coop_desc", "Feats are off while two play.");
    add("file_feats_disable_custom_desc", "Feats are off with this figure.");
    add("file_feats_disable", "Turn feats off");
    add("file_feats_keep", "Keep feats");
    add("feats_mark", "!");
    for (const char* figure : {"figlink_gorvinruzeze_gold", "figlink_gorvinruzeze", "figlink_ridizozedove",
                               "figlink_daveraveruzar", "figlink_dorododuzu"}) {
        add(figure, "Figure");
    }
    add("menu_player_indicator", "P%i");
    add("figlink_pause_player", "Player %i paused. Player %i: press <b menuaction=start></b>");
    add("coop_revive", "Hold <b menuaction=selectMenu></b> to revive");
    add("level_intro_sp_record", "Recording!");
    add("level_intro_sp_view", "Replay");
    add("level_intro_sp_fight", "Fight!");
    add("level_intro_sp_round", "Round %i");
    // Over the seated reaper at a level's start: the keys that stand him up.
    add("reaper_hint_stand", "<b menuaction=buttonA></b> or <b menuaction=buttonB></b> stand up");
    // The guest course's section hints: what each section wants and the keys it takes.
    add("guest_hint_rappel",
        "<b menuaction=up></b><b menuaction=down></b> climb  <b menuaction=left></b><b menuaction=right></b> swing  "
        "<b menuaction=buttonB></b> strike");
    add("guest_hint_bike",
        "<b menuaction=up></b><b menuaction=down></b> lanes  <b menuaction=buttonA></b> jump  <b menuaction=buttonB></b> strike");
    // After a reward: how many cards of the collection are still out there.
    add("card_hint_left_to_find", "%i cards are still out there to be found");
    add("textDisplay_title", "Prompt previews");
    return rows;
}

/// The challenge's retry menu: the frame (item 1) opens on "base", then "retry" shows its two
/// choices, 3 to play again and 4 back to the challenge screen, and under the frame the keys
/// they take (item 5, which no move reaches). The frame is centred on its place and its tiles
/// are 1.6 units, so eight by three hold the two lines, which start at the left of their place.
std::vector<tbMenuLayoutWriter::Page> RetryPages() {
    Item frame = tbSamplePromptsMakeItem("frame", 1, "", 0.0f, 0.0f);
    frame.frameStyle = 2;
    frame.width = 8.0f;
    frame.height = 3.0f;
    frame.z = 10.0f;
    frame.flags = 3;
    Item retry = tbSamplePromptsMakeItem("retry", 3, "challenge_retry", -3.6f, 0.8f);
    Item back = tbSamplePromptsMakeItem("back", 4, "challenge_back", -3.6f, -0.8f);
    retry.down = retry.up = 4;
    back.down = back.up = 3;
    Item keys = tbSamplePromptsMakeItem("keys", 5, "challenge_retry_keys", 0.0f, -3.0f);
    keys.flags = 1;
    return {{"base", {frame}}, {"retry", {retry, back, keys}}};
}

bool Write(const std::string& folder, std::string* error) {
    tbMenuLayoutWriter::Page nameEntry{
        "nameEntry",
        {tbSamplePromptsMakeItem("name_hiragana", 67, "name_hiragana", -9.0f, -8.0f),
         tbSamplePromptsMakeItem("name_katakana", 68, "name_katakana", -3.0f, -8.0f),
         tbSamplePromptsMakeItem("name_alphanumeric", 69, "name_alphanumeric", 3.0f, -8.0f),
         tbSamplePromptsMakeItem("name_end", 70, "name_end", 9.0f, -8.0f)}};
    // The keys the keyboard answers to, below it from its first column; no entry leads here.
    tbMenuLayoutWriter::Item keys = tbSamplePromptsMakeItem("name_keys", 71, "name_keys", -10.9f, -10.0f);
    keys.flags = 0;
    nameEntry.items.push_back(keys);
    std::vector<tbMenuLayoutWriter::Page> fileSelect = tbSampleFrontend::FileSelectPages();
    fileSelect.push_back(nameEntry);
    return WriteLayout(folder + "/menus/fileSelect.mnb", fileSelect, error) &&
           WriteLayout(folder + "/menus/coop.mnb", JoinPages(false), error) &&
           WriteLayout(folder + "/menus/figlink.mnb", JoinPages(true), error) &&
           WriteLayout(folder + "/menus/retry.mnb", RetryPages(), error) &&
           tbToolFiles::Write(folder + "/HUD/HUD.anb", HudBundle(), error) && tbSampleHud::Write(folder, error);
}

}  // namespace tbSamplePrompts
