#include "tbSampleOptions.h"

#include <set>

#include "menus/OptionsMenu.h"
#include "menus/BindActionTable.h"
#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

namespace {

using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

constexpr int32 ktbSampleOptionsFrameStyle = 2;
constexpr f32 kEntryX = -12.0f;

struct tbSampleOptionsRow {
    uint32 id;
    const char* text;
    f32 y;
};

Item MakeItem(uint32 id, const std::string& text, f32 x, f32 y) {
    Item item;
    item.name = "item_" + std::to_string(id);
    item.id = id;
    item.text = text;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    return item;
}

/// A page: `entries` form a column linked up and down (a lone entry leads to itself, so that
/// it is selectable); `texts` are items without links.
Page MakePage(const std::string& name, const std::vector<tbSampleOptionsRow>& entries,
              const std::vector<tbSampleOptionsRow>& texts = {}, f32 x = kEntryX) {
    Page page{name, {}};
    for (size_t i = 0; i < entries.size(); ++i) {
        Item item = MakeItem(entries[i].id, entries[i].text, x, entries[i].y);
        item.up = i > 0 ? entries[i - 1].id : entries.back().id;
        item.down = i + 1 < entries.size() ? entries[i + 1].id : entries.front().id;
        page.items.push_back(item);
    }
    for (const tbSampleOptionsRow& row : texts) page.items.push_back(MakeItem(row.id, row.text, x, row.y));
    return page;
}

Page FramePage(int32 width, int32 height) {
    Item frame = MakeItem(1, "", 0.0f, 0.0f);
    frame.name = "frame";
    frame.frameStyle = ktbSampleOptionsFrameStyle;
    frame.width = f32(width);
    frame.height = f32(height);
    frame.z = 10.0f;
    frame.flags = 3;
    return Page{"base", {frame}};
}

std::vector<Page> OptionsPages() {
    return {
        FramePage(30, 22),
        MakePage("options", {{4, "options_game", 6.0f},
                             {5, "options_controls", 4.4f},
                             {6, "options_audio", 2.8f},
                             {7, "options_video", 1.2f},
                             {8, "options_accessibility", -0.4f},
                             {9, "options_unused", -2.0f},
                             {10, "options_data", -3.6f},
                             {3, "back_button_b", -8.6f}}),
        MakePage("controls", {{13, "controls_edit_pad", 2.6f},
                              {14, "controls_edit_keyboard", 1.0f},
                              {15, "controls_subweapons", -0.6f},
                              {12, "back_button_b", -9.0f}}),
        MakePage("controlsBattle", {{17, "back_button_b", 4.2f}}),
        MakePage("controlsEdit",
                 {{23, "controls_bind_all", 2.6f},
                  {22, "controls_bind_one", 1.0f},
                  {24, "controls_restore_defaults", -0.6f},
                  {21, "back_button_b", -9.0f}},
                 {{18, "controls_editing_keyboard", 6.0f},
                  {19, "controls_editing_pad", 6.0f},
                  {20, "controls_edit_hint", 4.4f}}),
        MakePage("subweaponsEdit", {{27, "back_button_b", 4.2f}}),
        MakePage("game", {{30, "options_language", 2.6f}, {29, "back_button_b", -9.0f}}),
        MakePage("video", {{33, "video_calibrate_full", 2.6f},
                           {34, "video_calibrate", 1.0f},
                           {35, "video_resolution", -0.6f},
                           {32, "back_button_b", -9.0f}}),
        MakePage("audio", {{37, "back_button_b", -9.0f}}),
        MakePage("accessibility", {{52, "back_button_b", -9.0f}}),
        MakePage("language", {}),
        MakePage("resolution", {{39, "back_button_b", 4.2f}}),
        MakePage("data", {{44, "data_hold_start", -3.0f}, {43, "back_button_b", -9.0f}},
                 {{41, "data_title", 6.0f}, {42, "file_delete_all_data_desc", 3.6f}}),
        MakePage("data_hold", {},
                 {{45, "data_title", 6.0f}, {46, "file_delete_all_data_desc", 3.6f}, {47, "data_hold_key", -5.6f}}),
        MakePage("data_deleted", {}, {{50, "data_deleted", 1.0f}}),
    };
}

std::vector<Page> PausePages() {
    const f32 x = -6.0f;
    return {
        FramePage(20, 20),
        MakePage("pause",
                 {{3, "pause_resume", 7.0f},
                  {4, "pause_unused", 5.4f},
                  {5, "pause_options", 3.8f},
                  {6, "pause_bodySwap", 2.2f},
                  {7, "pause_achievements", 0.6f},
                  {8, "pause_restart", -1.0f},
                  {9, "pause_leavegame", -2.6f},
                  {10, "pause_challenge", -4.2f},
                  {11, "pause_exitMap", -5.8f},
                  {12, "pause_giveup", -7.4f},
                  {13, "pause_quitTitle", -9.0f},
                  {14, "pause_quitGame", -10.6f}},
                 {}, x),
        MakePage("battlePause",
                 {{25, "pause_resume", 7.0f},
                  {26, "pause_moves", 5.4f},
                  {27, "pause_options", 3.8f},
                  {28, "pause_unlocks", 2.2f},
                  {29, "pause_battleOptions", 0.6f},
                  {30, "pause_leaveBattle", -1.0f}},
                 {{31, "battle_pause_keys", -4.2f}}, x),
        [&] {
            Page page = MakePage("confirm", {{16, "no", -2.0f}, {17, "yes", -2.0f}}, {{15, "confirm", 3.0f}}, x);
            page.items[0].x = -40.0f;
            page.items[1].x = 40.0f;
            page.items[0].left = page.items[0].right = 17;
            page.items[1].left = page.items[1].right = 16;
            return page;
        }(),
        [&] {
            Page page = MakePage("confirmStage", {{20, "no", -2.0f}, {21, "yes", -2.0f}},
                                 {{15, "pause_confirm_stage", 3.0f}}, x);
            page.items[0].x = -40.0f;
            page.items[1].x = 40.0f;
            page.items[0].left = page.items[0].right = 21;
            page.items[1].left = page.items[1].right = 20;
            return page;
        }(),
        MakePage("confirm_ok", {{23, "confirm_ok", -2.0f}}, {{22, "pause_confirm_giveup_onecard", 3.0f}}, x),
    };
}

bool tbSampleOptionsWriteLayout(const std::string& path, const std::vector<Page>& pages, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const Page& page : pages) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::Write(path, writer.Build(), error);
}

/// The binding screen's pictures: a two-frame sequence for every action's glyph and letter
/// (the letters rest on their second frame), and "blank".
std::vector<uint8> BindingScreenBundle() {
    tbAnbBundleWriter w;
    std::set<std::string> names = {"blank"};
    const BindAction* table = BindActionTable::GetBindActionTable();
    for (int32 row = 0; row < BindActionTable::GetBindActionCount(); ++row) {
        names.insert(table[row].glyphSequence);
        if (table[row].letterSequence) names.insert(table[row].letterSequence);
    }
    uint32 shade = 0x40;
    for (const std::string& name : names) {
        const uint32 colour = 0xFF000000u | (shade << 16) | ((0xFF - shade) << 8) | 0xC0u;
        shade = (shade + 0x17) & 0xFF;
        const int32 s = w.AddSequence(name);
        const int32 size = name == "blank" ? 2 : 12;
        w.AddSequenceFrame(
            s, w.AddFrame(tbAnbBundleWriter::SolidPicture(size, size, colour), -size * 0.5f, -size * 0.5f), 0.2f);
        w.AddSequenceFrame(
            s, w.AddFrame(tbAnbBundleWriter::SolidPicture(size, size / 2 + 1, colour), -size * 0.5f, -size * 0.25f),
            0.2f);
    }
    return w.Build();
}

}  // namespace

namespace tbSampleOptions {

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        // Options pages.
        {"options_game", "Game"},
        {"options_controls", "Controls"},
        {"options_audio", "Audio"},
        {"options_video", "Video"},
        {"options_accessibility", "Accessibility"},
        {"options_unused", "-"},
        {"options_data", "Data"},
        {"options_battle_data", "Versus data"},
        {"options_language", "Language"},
        {"controls_edit", "Edit controls"},
        {"controls_edit_pad", "Edit game pad"},
        {"controls_edit_keyboard", "Edit keyboard"},
        {"controls_subweapons", "Sub-weapon input"},
        {"controls_bind_all", "Bind every action"},
        {"controls_bind_one", "Bind one action"},
        {"controls_restore_defaults", "Restore defaults"},
        {"controls_editing_keyboard", "Keyboard"},
        {"controls_editing_pad", "Game pad"},
        {"controls_edit_hint", "Choose how to bind"},
        {"controls_press_key", "Press a key"},
        {"controls_press_button", "Press a button"},
        {"bind_cancel_backspace", "Backspace cancels"},
        {"bind_confirm_b", "Backspace: done"},
        {"bind_num_quickSubweapon", "Quick select uses L and R"},
        {"controls_dir_up", "Up"},
        {"controls_dir_down", "Down"},
        {"controls_dir_left", "Left"},
        {"controls_dir_right", "Right"},
        {"controls_button_jump", "Jump"},
        {"controls_button_attack", "Attack"},
        {"controls_button_attack2", "Attack 2"},
        {"controls_button_subweapon", "Sub-weapon"},
        {"controls_button_subweapon_l", "Sub-weapon left"},
        {"controls_button_subweapon_r", "Sub-weapon right"},
        {"controls_button_parry", "Parry"},
        {"controls_button_inventory", "Inventory"},
        {"controls_button_pause", "Pause"},
        {"video_calibrate_full", "Calibrate screen"},
        {"video_calibrate", "Screen position"},
        {"video_resolution", "Resolution"},
        {"resolution_current", "current"},
        {"data_title", "Erase data"},
        {"data_battle_title", "Erase versus data"},
        // The entry is chosen as any other; the page it opens fills its meter while the
        // inventory button ("select") is held.
        {"data_hold_start", "<b menuaction=selectMenu></b> Erase everything"},
        {"data_hold_key", "Hold <b menuaction=select></b> to erase"},
        {"data_deleted", "All data erased."},
        {"file_delete_all_data_desc", "Erases every save file and setting."},
        {"file_delete_all_battle_data_desc", "Erases the versus records and settings."},
        {"file_delete_all_battle_game_data_desc", "Erases every record and setting."},
        // Settings and values.
        {"option_configAllowed", "Control setup"},
        {"option_confirmCancel", "Confirm / cancel"},
        {"option_screenEffect", "Screen effects"},
        {"option_screenShake", "Screen shake"},
        {"option_cardcolors_mode", "Card colours"},
        {"battle_option_stagemusic", "Stage music"},
        {"settings_default", "Default volumes"},
        {"option_showAchievements", "Show feats"},
        {"audio_sound_volume", "Sound effects"},
        {"audio_music_volume", "Music"},
        {"option_HUDAllowed", "HUD"},
        {"option_miniHUDAllowed", "Mini HUD"},
        {"option_pauseOnLostFocus", "Pause on lost focus"},
        {"option_gk_subweaponInput", "Sub-weapon input"},
        {"option_dvk_subweaponInput", "Sub-weapon input"},
        {"option_ddvk_subweaponInput", "Sub-weapon input"},
        {"option_zvk_subweaponInput", "Sub-weapon input"},
        {"option_subweaponQuickSelect", "Quick select"},
        {"option_alchemyQuickSelect", "Alchemy quick select"},
        {"option_controllerInput", "Game pad input"},
        {"option_relicIsAttack", "Sub-weapons use attack"},
        {"video_border", "Border"},
        {"video_fullscreen", "Full screen"},
        {"video_monitor", "Monitor"},
        {"video_vsync", "Vertical sync"},
        {"option_disabled", "Off"},
        {"option_enabled", "On"},
        {"option_on", "On"},
        {"option_off", "Off"},
        {"option_borderless", "Borderless"},
        {"option_full", "Full"},
        {"option_minimal", "Minimal"},
        {"option_colorblind_standard", "Standard"},
        {"option_colorblind_on", "Colour-blind"},
        {"option_input_AB", "<b menuaction=selectMenu></b> / <b menuaction=cancelMenu></b>"},
        {"option_subscreen", "Sub screen"},
        {"option_mainscreen", "Main screen"},
        {"iteminfo_use_option", "Up + attack"},
        {"iteminfo_use_option_alt", "Sub-weapon button"},
        {"battle_option_music_stage", "Stage"},
        {"battle_option_music_theme", "Theme"},
        {"video_vsync_legacy", "Adaptive"},
        {"video_scale_mode_fit", "Fit"},
        {"video_scale_mode_oneone", "1:1"},
        // Pause entries and confirmations.
        {"pause", "-PAUSE-"},
        {"pause_resume", "Resume"},
        {"pause_unused", "-"},
        {"pause_options", "Options"},
        {"pause_bodySwap", "Body swap"},
        {"pause_achievements", "Feats"},
        {"pause_unlocks", "Unlocks"},
        {"pause_moves", "Moves"},
        {"pause_battleOptions", "Battle options"},
        {"pause_leaveBattle", "Leave battle"},
        {"pause_restart", "Restart"},
        {"pause_leavegame", "Leave game"},
        {"pause_challenge", "Back to challenges"},
        {"pause_exitMap", "Exit to map"},
        {"pause_exitMapDevedid", "Exit to tower"},
        {"pause_giveup", "Give up"},
        {"pause_quitTitle", "Quit to title"},
        {"pause_quitGame", "Quit game"},
        {"pause_confirm_stage", "Unsaved progress will be lost."},
        {"pause_leavegame_confirm", "Player %i leaves? Player %i's progress is kept."},
        {"pause_confirm_giveup", "You lose the card you bet."},
        {"pause_confirm_giveup_onecard", "A match with a card at stake cannot be given up: play it to its end."},
        {"exit_confirm", "Leave the match?"},
    };
    char key[64];
    static const char* const kNames[] = {"English", "Francais", "Italiano",  "Deutsch", "Espanol", "Kanji",
                                         "Kana",    "Russkiy",  "Portugues", "Hangul",  "Jianti",  "Fanti"};
    for (int32 language = 0; language < kLanguage_Count; ++language) {
        OptionsMenu::LanguageKey(language, key, sizeof(key));
        rows.push_back({key, kNames[language]});
    }
    return rows;
}

bool Write(const std::string& folder, std::string* error) {
    return tbSampleOptionsWriteLayout(folder + "/menus/options.mnb", OptionsPages(), error) &&
           tbSampleOptionsWriteLayout(folder + "/menus/pause.mnb", PausePages(), error) &&
           tbToolFiles::Write(folder + "/menus/bindingScreen.anb", BindingScreenBundle(), error);
}

}  // namespace tbSampleOptions
