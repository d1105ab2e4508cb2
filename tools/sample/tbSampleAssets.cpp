#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleDevScreens.h"

#include <lodepng.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/tbStringTableFormat.h"
#include "framework/AchievementDefines.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteTable.h"
#include "tbPakWriter.h"
#include "tbSampleAfterStage.h"
#include "tbSampleCredits.h"
#include "tbSampleLevelMap.h"
#include "tbSampleLevelMapZova.h"
#include "tbSampleAlchemy.h"
#include "tbSampleCards.h"
#include "tbSampleShops.h"
#include "tbSampleInventory.h"
#include "tbSampleDialogue.h"
#include "tbSamplePasserby.h"
#include "tbSampleItems.h"
#include "tbSampleOptions.h"
#include "tbSampleFrontend.h"
#include "tbSamplePrompts.h"
#include "tbSampleSongs.h"
#include "tbSampleStorybook.h"
#include "tbSampleEndingLevels.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleStorybookLevels.h"
#include "tbSampleVersusMenus.h"
#include "tbSampleZovaMenus.h"
#include "tbStringTableWriter.h"

namespace {

constexpr int kPaletteWidth = 16;
constexpr int kPaletteColours = 8;
constexpr uint32 kTerminator = 0xFF00FF00u;
constexpr const char* kDamageFlashPath = "palettes/enemy_damage.png";
constexpr const char* kGreyPalettePath = "palettes/globalPaletteGrey.png";

// The colour's brightness as a grey, kept opaque as it was.
uint32 Grey(uint32 c) {
    const uint32 r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const uint32 shade = (r * 299 + g * 587 + b * 114) / 1000;
    return (c & 0xFF000000u) | (shade << 16) | (shade << 8) | shade;
}

uint32 Sepia(uint32 c) {
    const float r = float(c & 0xFF) / 255.0f, g = float((c >> 8) & 0xFF) / 255.0f, b = float((c >> 16) & 0xFF) / 255.0f;
    auto ch = [](float v) {
        const int x = int(v * 255.0f);
        return uint32(x > 255 ? 255 : x);
    };
    return (c & 0xFF000000u) | (ch(0.272f * r + 0.534f * g + 0.131f * b) << 16) |
           (ch(0.349f * r + 0.686f * g + 0.168f * b) << 8) | ch(0.393f * r + 0.769f * g + 0.189f * b);
}

std::vector<uint8> EncodeRow(const std::vector<uint32>& row) {
    std::vector<unsigned char> rgba(row.size() * 4);
    std::memcpy(rgba.data(), row.data(), rgba.size());
    std::vector<unsigned char> png;
    lodepng::encode(png, rgba, unsigned(row.size()), 1);
    return std::vector<uint8>(png.begin(), png.end());
}

// The global palette and its sepia variant hold every colour the others use, so remapping
// through an override changes every sample palette.
std::vector<uint32> PaletteRow(int index) {
    std::vector<uint32> row(kPaletteWidth, 0xFF000000u);
    const bool grey =
        index >= 0 && index < kPaletteCount && std::strcmp(g_paletteTable[index].path, kGreyPalettePath) == 0;
    int32 fighter = 0, choice = 0;
    // A fighter's battle palettes are the global one, place for place, but for its own colours:
    // its frames are indexed against the global palette.
    const bool battle = tbSampleFighterLooks::FindBattlePalette(index, &fighter, &choice);
    const bool global = index == kPalette_Global || index == kPalette_GlobalSepia || battle;
    const int count = global || grey ? kPaletteWidth - 1 : kPaletteColours;
    for (int i = 0; i < count; ++i) {
        const uint32 c = global ? tbSampleAssets::PaletteColour(i)
                                : tbSampleAssets::PaletteColour((index + i) % (kPaletteWidth - 1));
        row[i] = index == kPalette_GlobalSepia ? Sepia(c) : c;
        if (battle && tbSampleFighterLooks::BattleColour(fighter, choice, i) != 0u)
            row[i] = tbSampleFighterLooks::BattleColour(fighter, choice, i);
    }
    // The grey palette is the global one in greys, place for place: what is remapped through it
    // (a knocked-out fighter's plate portrait, a locked fighter's picture) keeps its shading and
    // loses its colour, instead of taking the colours of some other palette.
    if (grey) {
        for (int i = 0; i < count; ++i) row[size_t(i)] = Grey(tbSampleAssets::PaletteColour(i));
    }
    // The damage palette is the flash a struck enemy and a knocked-out fighter show: white
    // and light greys, so that the shape reads as the same figure lit up by the blow. Shifted
    // colours, as the other palettes take, made a knocked-out fighter held in the air look
    // like some other pink figure.
    if (index >= 0 && index < kPaletteCount && std::strcmp(g_paletteTable[index].path, kDamageFlashPath) == 0) {
        for (int i = 0; i < count; ++i) {
            const uint32 shade = uint32(255 - i * 12);
            row[size_t(i)] = 0xFF000000u | (shade << 16) | (shade << 8) | shade;
        }
    }
    // The versus set-up's theme palettes fill the fighter boxes and grid cells with their third
    // colour: a dark shade of it, so that the players' light name and label colours read on it.
    if (index >= 0 && index < kPaletteCount &&
        std::strncmp(g_paletteTable[index].path, "palettes/battleCharSelectBG", 27) == 0) {
        row[2] = 0xFF000000u | ((row[2] >> 2) & 0x3F3F3Fu);
    }
    row[count] = kTerminator;
    return row;
}

std::vector<uint8> TextTable(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::string> columns;
    for (int language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        columns.push_back(tbStringTableFormat::GetLanguageName(language));
    }
    columns.push_back(tbSampleDialogue::kKeyColumn);
    tbStringTableWriter writer(columns);
    std::string error;
    // A key that several screens' rows give keeps the first of its texts: the rows made from
    // whole tables come after the hand-written ones.
    std::set<std::string> seen;
    for (const auto& row : rows) {
        if (seen.insert(row.first).second) {
            std::vector<std::string> cells(columns.size() - 1, row.second);
            cells.push_back(row.first);
            writer.AddRow(row.first, cells, &error);
        }
    }
    return writer.BuildTable();
}

bool WriteNoteArchive(const std::string& folder, const std::string& name, std::string* error) {
    tbPakWriter pak;
    return pak.AddFile("sample/" + name + ".txt", "Sample data archive " + name + "\n", false, error) &&
           pak.AddAnimList({}, error) && pak.WriteFile(folder + "/" + name, error);
}

}  // namespace

namespace tbSampleAssets {

// Colours are words with red in the lowest byte, as the texture keeps them.
uint32 PaletteColour(int i) {
    const uint32 r = uint32(40 + i * 13) & 0xFF, g = uint32(200 - i * 11) & 0xFF, b = uint32(90 + i * 7) & 0xFF;
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

uint32 PaletteRowColour(int index, int entry) {
    int first = index;
    if (index >= 0 && index < kPaletteCount) {
        for (int j = 0; j < index; ++j) {
            if (std::strcmp(g_paletteTable[j].path, g_paletteTable[index].path) == 0) {
                first = j;
                break;
            }
        }
    }
    const std::vector<uint32> row = PaletteRow(first);
    return row[size_t(entry) % row.size()];
}

bool Write(const std::string& folder, std::string* error) {
    tbPakWriter global;
    if (!global.AddFile("sample/global.txt", "Sample data archive global.pak\n", false, error)) return false;
    for (int i = 0; i < kPaletteCount; ++i) {
        const char* path = g_paletteTable[i].path;
        if (std::strncmp(path, "palettes/", 9) != 0) continue;
        // Rows that share one image name it once.
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j) seen = std::strcmp(g_paletteTable[j].path, path) == 0;
        if (seen) continue;
        if (!global.AddFile(path, EncodeRow(PaletteRow(i)), false, error)) return false;
    }
    if (!global.AddFile("dialogue/speakers.stb", tbSampleDialogue::SpeakerTable(), false, error) ||
        !global.AddFile(tbSamplePasserby::kTablePath, tbSamplePasserby::Table(), false, error) ||
        !global.AddFile("battle/characterEntry.stb", tbSampleDevScreens::CharacterEntryTable(), false, error) ||
        !global.AddFile("battle/characterAttributes.stb", tbSampleBattleGym::CharacterAttributeTable(), false, error) ||
        !global.WriteFile(folder + "/global.pak", error)) {
        return false;
    }

    tbPakWriter loctext;
    std::vector<std::pair<std::string, std::string>> menus;
    for (int state = 0; state < kGameStateCount; ++state)
        menus.push_back({g_gameStates[state].enumName, g_gameStates[state].displayName});
    // The saving icon's text and the achievement pop-ups' title and names (the store names).
    menus.push_back({"save_display_small", "Saving"});
    // The players' name tags, with the player number.
    menus.push_back({"menu_player_short", "P%d"});
    menus.push_back({"menu_ai_short", "CPU%d"});
    // The confirm prompt's and the confirm button's texts.
    menus.push_back({"confirm", "Are you sure?"});
    menus.push_back({"yes", "Yes"});
    menus.push_back({"no", "No"});
    menus.push_back({"confirm_ok", "OK"});
    // The prompts' texts: message kinds, default names, intro lines, join and display texts.
    for (const auto& row : tbSamplePrompts::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleOptions::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleFrontend::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleVersusMenus::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleAfterStage::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleCredits::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleLevelMap::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleLevelMapZova::MenuStrings()) menus.push_back(row);
    menus.push_back({"achievement_all_title", "Achievement: "});
    for (int i = 0; i < AchievementDefines::kAchievementCount; ++i) {
        menus.push_back({"achievement_name_" + std::to_string(i + 1),
                         tbSampleDevScreens::FeatName(AchievementDefines::kAchievementTable[i].storeName)});
    }
    for (const auto& row : tbSampleDevScreens::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleItems::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleAlchemy::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleShops::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleInventory::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleSongs::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleZovaMenus::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleCards::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleStorybook::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleStorybookLevels::MenuStrings()) menus.push_back(row);
    for (const auto& row : tbSampleEndingLevels::MenuStrings()) menus.push_back(row);
    if (!loctext.AddFile("loctext/menus.stb", TextTable(menus), false, error) ||
        !loctext.AddFile("loctext/dialogue.stb", tbSampleDialogue::DialogueTable(), false, error) ||
        !loctext.WriteFile(folder + "/loctext_global.pak", error)) {
        return false;
    }
    for (int language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        const std::string name = std::string("loctext") + tbStringTableFormat::GetLanguageSuffix(language) + ".pak";
        if (!WriteNoteArchive(folder, name, error)) return false;
    }
    // The versus mode's animation archive, mounted when a versus state is entered (the card
    // archives are the card game's own sample data).
    for (const char* name : {"battle_global_free.pak"}) {
        if (!WriteNoteArchive(folder, name, error)) return false;
    }
    // Archives of the menu states that name one.
    for (int state = 0; state < kGameStateCount; ++state) {
        const GameStateDef& row = g_gameStates[state];
        if (row.worldType != kWorldType_Menu || !row.shortName[0]) continue;
        if (!WriteNoteArchive(folder, std::string(row.shortName) + ".pak", error)) return false;
    }
    return true;
}

}  // namespace tbSampleAssets
