#include "tbSampleVersusMenus.h"

#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbSampleFrontend.h"
#include "tbToolFiles.h"

namespace {

using VersusWriter = tbAnbBundleWriter;
using VersusItem = tbMenuLayoutWriter::Item;
using VersusPage = tbMenuLayoutWriter::Page;

// RGBA words, red in the lowest byte.
constexpr uint32 kVersusWhite = 0xffffffffu;
constexpr uint32 kVersusGrey = 0xff808080u;
constexpr uint32 kVersusDark = 0xff403020u;
constexpr uint32 kVersusGold = 0xff30c0f0u;
constexpr uint32 kVersusRed = 0xff3030e0u;
constexpr uint32 kVersusBlue = 0xffe06030u;
constexpr uint32 kPlayerColours[4] = {0xff3030e0u, 0xffe06030u, 0xff30c030u, 0xff30d0e0u};

/// A frame of `w` by `h` pixels: a border `edge` thick, filled inside when `fill` is not 0.
VersusWriter::Picture Frame(int32 w, int32 h, uint32 colour, int32 edge, uint32 fill) {
    VersusWriter::Picture p = VersusWriter::SolidPicture(w, h, fill);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) {
            if (x < edge || y < edge || x >= w - edge || y >= h - edge) p.pixels[size_t(y * w + x)] = colour;
        }
    }
    return p;
}

int32 Centred(VersusWriter& w, const VersusWriter::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

int32 Sequence(VersusWriter& w, const std::string& name, const std::vector<int32>& frames, f32 seconds) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, seconds);
    return s;
}

VersusItem MakeVersusItem(const std::string& name, uint32 id, const std::string& text, f32 x, f32 y) {
    return tbSampleFrontend::MakeLayoutItem(name, id, text, x, y);
}

std::vector<uint8> BuildLayout(const std::vector<VersusPage>& pages) { return tbSampleFrontend::BuildLayout(pages); }

/// The grid's cursors (one per player, with the tag's text place), cell back and border, the
/// input device icons.
std::vector<uint8> SelectBundle() {
    VersusWriter w;
    Sequence(w, "characterCursor", {Centred(w, Frame(32, 32, kVersusWhite, 2, 0))}, 1.0f);
    for (int32 p = 0; p < 4; ++p) {
        const int32 frame = Centred(w, Frame(16, 10, kPlayerColours[p], 1, kPlayerColours[p]));
        w.AddFrameNode(frame, VersusWriter::Node::Point("textPos", 0.0f, 0.0f));
        Sequence(w, "characterCursorP" + std::to_string(p + 1), {frame}, 1.0f);
    }
    Sequence(w, "portraitsBack", {Centred(w, Frame(30, 30, kVersusDark, 1, kVersusDark))}, 1.0f);
    Sequence(w, "characterBorder", {Centred(w, Frame(30, 30, kVersusGrey, 1, 0))}, 1.0f);
    Sequence(w, "iconKeyboard", {Centred(w, Frame(12, 8, kVersusWhite, 1, kVersusGrey))}, 1.0f);
    Sequence(w, "iconController", {Centred(w, Frame(12, 8, kVersusWhite, 1, kVersusDark))}, 1.0f);
    return w.Build();
}

/// The press-start banner: its entrance, its flash and its held loop.
std::vector<uint8> StartBundle() {
    VersusWriter w;
    const int32 dim = Centred(w, Frame(400, 24, kVersusGold, 2, kVersusDark));
    const int32 lit = Centred(w, Frame(400, 24, kVersusWhite, 2, kVersusGold));
    Sequence(w, "pressStartIntro", {dim, lit}, 0.1f);
    Sequence(w, "pressStartFlash", {lit, dim}, 0.05f);
    Sequence(w, "pressStartHold", {dim, lit}, 0.4f);
    return w.Build();
}

/// The screen border of each battle kind, whole and trimmed (without the random cells).
std::vector<uint8> BorderBundle() {
    VersusWriter w;
    const char* const names[] = {"borderComplete",        "borderCompletePractice",      "borderCompleteTarget",
                                 "borderCompleteStory",   "borderCompleteTrimmed",       "borderCompleteTrimmedTarget",
                                 "borderCompleteTrimmedStory"};
    const uint32 colours[] = {kVersusGold, kVersusBlue, kVersusRed, kVersusWhite, kVersusGold, kVersusRed, kVersusWhite};
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        Sequence(w, names[i], {Centred(w, Frame(400, 240, colours[i], 3, 0))}, 1.0f);
    return w.Build();
}

/// The join boxes: the open box, its tag and its shrunk forms, also in the small and the wide
/// forms of the languages that need them.
std::vector<uint8> BoxesBundle() {
    VersusWriter w;
    const int32 box = Centred(w, Frame(96, 80, kVersusWhite, 2, kVersusDark));
    const int32 tag = Centred(w, Frame(96, 24, kVersusWhite, 2, kVersusDark));
    const int32 shrink = Centred(w, Frame(96, 40, kVersusWhite, 2, kVersusDark));
    for (const char* suffix : {"", "_CHN"}) {
        Sequence(w, std::string("characterBox") + suffix, {box}, 1.0f);
        Sequence(w, std::string("characterBoxTag") + suffix, {tag}, 1.0f);
        Sequence(w, std::string("characterBoxTagSmall") + suffix, {tag}, 1.0f);
        Sequence(w, std::string("characterBoxShrink") + suffix, {box, shrink}, 0.1f);
        Sequence(w, std::string("characterBoxShrinkSmall") + suffix, {box, shrink}, 0.1f);
    }
    return w.Build();
}

/// The setup screen's background of each battle kind and the versus intro's flash.
std::vector<uint8> LevelBundle() {
    VersusWriter w;
    const char* const names[] = {"levelSelectBG", "levelSelectBGPractice", "levelSelectBGTarget", "levelSelectBGStory"};
    const uint32 colours[] = {0xff402010u, 0xff103040u, 0xff101040u, 0xff301030u};
    for (size_t i = 0; i < 4; ++i) Sequence(w, names[i], {Centred(w, VersusWriter::SolidPicture(40, 24, colours[i]))}, 1.0f);
    Sequence(w, "BGIntro", {Centred(w, VersusWriter::SolidPicture(40, 24, kVersusWhite))}, 0.2f);
    return w.Build();
}

std::vector<uint8> BadgeBundle() {
    VersusWriter w;
    Sequence(w, "easy", {Centred(w, VersusWriter::DiscPicture(8, 0xff30c030u))}, 1.0f);
    Sequence(w, "medium", {Centred(w, VersusWriter::DiscPicture(8, kVersusGold))}, 1.0f);
    Sequence(w, "hard", {Centred(w, VersusWriter::DiscPicture(8, kVersusRed))}, 1.0f);
    return w.Build();
}

std::vector<uint8> WinBadgeBundle() {
    VersusWriter w;
    Sequence(w, "Default", {Centred(w, VersusWriter::DiscPicture(10, kVersusGold))}, 1.0f);
    return w.Build();
}

/// A fighter's large art on the boxes: a framed figure, with its grid portrait.
std::vector<uint8> ArtBundle(uint32 colour) {
    VersusWriter w;
    const int32 art = Centred(w, VersusWriter::ShapePicture(64, 64, colour, [](int32 x, int32 y) {
                                  const int32 dx = x - 32, dy = y - 20;
                                  return dx * dx + dy * dy < 144 || (y > 34 && x > 18 && x < 46);
                              }));
    Sequence(w, "characterSelectIcon", {art}, 1.0f);
    Sequence(w, "Default", {art}, 1.0f);
    return w.Build();
}

}  // namespace

namespace tbSampleVersusMenus {

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"title_battle_footer", "sample data, generated by tools/"},
        {"title_battle_versus", "VERSUS"},
        {"title_battle_arcade", "< STORY >"},
        {"title_battle_targets", "< TARGETS >"},
        {"title_battle_practice", "< PRACTICE >"},
        {"title_battle_unlocks", "UNLOCKS"},
        {"title_battle_soundtest", "SOUND TEST"},
        {"title_battle_options", "OPTIONS"},
        {"title_battle_collection", "BACK TO THE COLLECTION"},
        {"title_battle_unused", "-"},
        {"title_battle_quit", "QUIT"},
        {"battle_setup_title", "CHOOSE YOUR FIGHTERS"},
        {"battle_options", "<b menuaction=buttonC></b> Options"},
        {"battle_ai", "<b menuaction=buttonR></b> Add a computer"},
        {"battle_option_stage", "STAGE"},
        {"battle_story_difficulty", "DIFFICULTY"},
        {"battle_press_start", "PRESS START"},
        {"battle_hold_back", "Hold to go back"},
        {"battle_join", "PRESS TO JOIN"},
        {"battle_joined", "JOINED!"},
        {"battle_joined_ai", "COMPUTER JOINED"},
        {"battle_jointext", "Press to join"},
        {"battle_jointext_ai", "Add a computer"},
        {"battle_ready", "READY!"},
        {"battle_exit", "Leave?"},
        {"battle_ai_choose", "P%d: pick the computer's fighter"},
        {"battle_ai_choose_done", "Done"},
        {"battle_edit_ai_edit", "Edit"},
        {"battle_edit_ai_remove", "Remove"},
        {"battle_cpu_level", "Level"},
        {"battle_team_p", "TEAM %d"},
        {"menu_level_short", "LV%d"},
        {"hesmalin_prompt_trunc", "..."},
        {"nalket_prompt_trunc", "..."},
        {"battle_unlock_category_none", "EVERYTHING"},
        {"battle_unlock_category_character", "FIGHTERS"},
        {"battle_unlock_category_costume", "COSTUMES"},
        {"battle_unlock_category_palette", "COLOURS"},
        {"battle_unlock_category_stage", "STAGES"},
        {"battle_unlock_category_other", "OTHER"},
    };
}

std::vector<uint8> TitleBattleLayout() {
    VersusItem logo = MakeVersusItem("logo", 1, "", 0.0f, 5.0f);
    logo.animPath = "menus/titleScreen.anb";
    logo.animName = "title_battle";
    VersusPage base{"base", {logo, MakeVersusItem("footer", 2, "title_battle_footer", 0.0f, -11.0f)}};
    VersusPage menu{"menu", {}};
    constexpr struct {
        uint32 id;
        const char* name;
        const char* text;
    } kEntries[] = {{5, "versus", "title_battle_versus"},       {6, "mode", "title_battle_arcade"},
                    {7, "unlocks", "title_battle_unlocks"},     {8, "soundtest", "title_battle_soundtest"},
                    {9, "options", "title_battle_options"},     {10, "collection", "title_battle_collection"},
                    {11, "unused", "title_battle_unused"},      {12, "quit", "title_battle_quit"}};
    f32 y = -1.0f;
    for (const auto& entry : kEntries) {
        VersusItem item = MakeVersusItem(entry.name, entry.id, entry.text, 0.0f, y);
        item.up = entry.id == 5 ? 12 : entry.id - 1;
        item.down = entry.id == 12 ? 5 : entry.id + 1;
        menu.items.push_back(item);
        y -= 1.2f;
    }
    return BuildLayout({base, menu});
}

std::vector<uint8> BattleSetupLayout() {
    VersusPage base{"base", {MakeVersusItem("title", 1, "battle_setup_title", 0.0f, 10.2f)}};
    VersusPage character{"Character",
                         {MakeVersusItem("battle_options", 2, "battle_options", -12.0f, -11.0f),
                          MakeVersusItem("battle_ai", 3, "battle_ai", 12.0f, -11.0f)}};
    VersusPage stage{"SelectStage", {MakeVersusItem("stage_title", 4, "battle_option_stage", 0.0f, 10.2f)}};
    VersusPage difficulty{"SelectDifficulty",
                          {MakeVersusItem("difficulty_title", 5, "battle_story_difficulty", 0.0f, 10.2f)}};
    return BuildLayout({base, character, stage, difficulty});
}

bool Write(const std::string& folder, std::string* error) {
    const std::pair<const char*, std::vector<uint8>> files[] = {
        {"menus/titleBattle.mnb", TitleBattleLayout()},
        {"menus/battleSetup.mnb", BattleSetupLayout()},
        {"menus/battleCharacterSelect.anb", SelectBundle()},
        {"menus/battleCharacterSelectStart.anb", StartBundle()},
        {"menus/battleCharacterSelectBorder.anb", BorderBundle()},
        {"menus/battleCharacterSelectBoxes.anb", BoxesBundle()},
        {"menus/battleLevelSelect.anb", LevelBundle()},
        {"menus/battleDifficultyIcons.anb", BadgeBundle()},
        {"battle/winBadges.anb", WinBadgeBundle()},
        {kFighterArt, ArtBundle(0xffc0c0c0u)},
        {kRandomArt, ArtBundle(kVersusGold)},
        {"battle/characterArtRandomR.anb", ArtBundle(kVersusGold)},
    };
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.first;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, file.second, error)) return false;
    }
    return true;
}

}  // namespace tbSampleVersusMenus
