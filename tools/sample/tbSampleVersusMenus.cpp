#include "tbSampleVersusMenus.h"

#include "tbAnbBundleWriter.h"
#include "tbFontBuilder.h"
#include "tbMenuLayoutWriter.h"
#include "tbSampleBattleArenas.h"
#include "tbSampleDevScreens.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleFrontend.h"
#include "tbToolFiles.h"
#include "tbSampleVersusTexts.h"

#include <set>

#include "framework/GameStateTable.h"
#include "frontend/BattleMoveTable.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleUnlocks.h"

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
/// The players' hues in slot order, as the set-up colours them: blue, red, green, yellow.
constexpr uint32 kPlayerColours[4] = {kVersusBlue, kVersusRed, 0xff30c030u, 0xff30d0e0u};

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

int32 Centred(VersusWriter& w, const VersusWriter::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

/// A badge that a text lays out inside its line. Its frame is the room it takes in the line
/// (the badge and a gap before the word), from the pen to the pivot at the frame's right edge,
/// where the tag's offset of one frame across puts the pivot; the badge hangs from the pivot
/// back into the room, at the height of the line's letters. Bounds and quads are both in
/// pixels, as every frame's are: the line advances by the frame's width.
int32 InLineBadge(VersusWriter& w, const VersusWriter::Picture& p) {
    constexpr f32 kRoom = 14.0f, kCentreX = -9.0f, kCentreY = 12.0f;
    const f32 left = kCentreX - p.width * 0.5f, top = kCentreY - p.height * 0.5f;
    const VersusWriter::Quad whole = {left, top, 0, 0, uint16(p.width), uint16(p.height)};
    return w.AddFrame(p, {whole}, -kRoom, 0.0f, top, top + p.height);
}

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
    // One cursor frame per player stacked on the same fighter, each with its own place for the
    // player tag (10 rows tall): just over the frame, just under it, then a row further out
    // each way, so that a tag's name never sits on the frame's edge.
    const f32 tagPlaces[4] = {21.0f, -21.0f, 31.0f, -31.0f};
    std::vector<int32> cursorFrames;
    for (f32 y : tagPlaces) {
        const int32 frame = Centred(w, Frame(32, 32, kVersusWhite, 2, 0));
        w.AddFrameNode(frame, VersusWriter::Node::Point("textPos", 0.0f, y));
        cursorFrames.push_back(frame);
    }
    Sequence(w, "characterCursor", cursorFrames, 1.0f);
    for (int32 p = 0; p < 4; ++p) {
        // Dark inside a border of the player's hue, as wide as a cell and a four-letter name
        // ("CPU2"): the name, written in that hue, reads on it.
        const int32 frame = Centred(w, Frame(34, 10, kPlayerColours[p], 1, kVersusDark));
        w.AddFrameNode(frame, VersusWriter::Node::Point("textPos", 0.0f, 0.0f));
        Sequence(w, "characterCursorP" + std::to_string(p + 1), {frame}, 1.0f);
    }
    Sequence(w, "portraitsBack", {Centred(w, Frame(30, 30, kVersusDark, 1, kVersusDark))}, 1.0f);
    Sequence(w, "characterBorder", {Centred(w, Frame(30, 30, kVersusGrey, 1, 0))}, 1.0f);
    Sequence(w, "iconKeyboard", {Centred(w, Frame(12, 8, kVersusWhite, 1, kVersusGrey))}, 1.0f);
    Sequence(w, "iconController", {Centred(w, Frame(12, 8, kVersusWhite, 1, kVersusDark))}, 1.0f);
    return w.Build();
}

/// The press-start banner: its entrance, its flash and its held loop. Both frames are bright
/// inside, so that the banner's dark letters read in either.
std::vector<uint8> StartBundle() {
    VersusWriter w;
    const int32 dim = Centred(w, Frame(400, 24, kVersusWhite, 2, kVersusGold));
    const int32 lit = Centred(w, Frame(400, 24, kVersusGold, 2, kVersusWhite));
    Sequence(w, "pressStartIntro", {dim, lit}, 0.1f);
    Sequence(w, "pressStartFlash", {lit, dim}, 0.05f);
    Sequence(w, "pressStartHold", {dim, lit}, 0.4f);
    return w.Build();
}

/// The screen border of each battle kind, whole and trimmed (without the random cells).
std::vector<uint8> BorderBundle() {
    VersusWriter w;
    const char* const names[] = {
        "borderComplete",        "borderCompletePractice",      "borderCompleteTarget",      "borderCompleteStory",
        "borderCompleteTrimmed", "borderCompleteTrimmedTarget", "borderCompleteTrimmedStory"};
    const uint32 colours[] = {kVersusGold, kVersusBlue, kVersusRed,  kVersusWhite,
                              kVersusGold, kVersusRed,  kVersusWhite};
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

/// A stage icon's inside (within its one-pixel frame) and the random figure's parts: the stages'
/// tiles it is laid from, dimmed so that the mark in front reads, and the "?" mark's size.
constexpr int32 kIconEdge = 1;
constexpr int32 kIconInsideWidth = tbSampleVersusMenus::kStageIconWidth - 2 * kIconEdge;
constexpr int32 kIconInsideHeight = tbSampleVersusMenus::kStageIconHeight - 2 * kIconEdge;
constexpr int32 kRandomIconColumns = 3, kRandomIconRows = 2, kRandomIconMarkScale = 3, kRandomIconOutline = 1;
constexpr int32 kRandomPreviewColumns = 6, kRandomPreviewRows = 5, kRandomPreviewMarkScale = 11;
constexpr int32 kRandomPreviewOutline = 2, kPreviewEdge = 2;
constexpr uint32 kRandomMarkOutline = 0xff000000u;
/// The letter shapes' size in dots.
constexpr int32 kLetterColumns = 3, kLetterRows = 5;

/// Whether the "?" mark, `scale` pixels a dot and centred on a `w` by `h` picture, covers a pixel.
bool MarkAt(int32 x, int32 y, int32 w, int32 h, int32 scale) {
    const int32 left = (w - kLetterColumns * scale) / 2, top = (h - kLetterRows * scale) / 2;
    if (x < left || y < top) return false;
    return tbFontBuilder::LetterDot(uint32('?'), (x - left) / scale, (y - top) / scale);
}

/// Every arena's icon as a dimmed tile, `columns` by `rows` over the picture, in table order.
void LayStageTiles(int32 columns, int32 rows, VersusWriter::Picture* p) {
    const std::vector<tbSampleBattleArenas::ArenaDef>& arenas = tbSampleBattleArenas::Arenas();
    if (arenas.empty()) return;
    for (int32 row = 0; row < rows; ++row) {
        for (int32 column = 0; column < columns; ++column) {
            const int32 left = column * p->width / columns, top = row * p->height / rows;
            const int32 w = (column + 1) * p->width / columns - left, h = (row + 1) * p->height / rows - top;
            const auto& arena = arenas[size_t(row * columns + column) % arenas.size()];
            VersusWriter::Picture tile = tbSampleBattleArenas::IconPicture(arena, w, h);
            for (uint32& texel : tile.pixels) texel = VersusWriter::HalfBright(texel);
            VersusWriter::Paste(tile, left, top, p);
        }
    }
}

/// A white "?" in the picture's middle, `scale` pixels a dot, outlined `outline` pixels in black.
void DrawRandomMark(int32 scale, int32 outline, VersusWriter::Picture* p) {
    const int32 w = p->width, h = p->height;
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) {
            uint32& texel = p->pixels[size_t(y * w + x)];
            if (MarkAt(x, y, w, h, scale)) {
                texel = kVersusWhite;
                continue;
            }
            for (int32 dy = -outline; dy <= outline && texel != kRandomMarkOutline; ++dy) {
                for (int32 dx = -outline; dx <= outline; ++dx) {
                    if (MarkAt(x + dx, y + dy, w, h, scale)) texel = kRandomMarkOutline;
                }
            }
        }
    }
}

/// The figure of the random stage: the stages' tiles under the "?" mark.
VersusWriter::Picture RandomPicture(int32 w, int32 h, int32 columns, int32 rows, int32 scale, int32 outline) {
    VersusWriter::Picture p = VersusWriter::SolidPicture(w, h, kVersusDark);
    LayStageTiles(columns, rows, &p);
    DrawRandomMark(scale, outline, &p);
    return p;
}

/// `inside` within a frame `edge` pixels wide.
VersusWriter::Picture Framed(const VersusWriter::Picture& inside, int32 edge, uint32 colour) {
    VersusWriter::Picture p = Frame(inside.width + 2 * edge, inside.height + 2 * edge, colour, edge, 0);
    VersusWriter::Paste(inside, edge, edge, &p);
    return p;
}

/// The first stage of the table that shows an icon anim: the one whose room the icon draws.
int32 FirstStageOfIcon(const std::string& icon) {
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        if (icon == BattleStageTable::GetStage(i).iconAnim) return i;
    }
    return -1;
}

/// The backing of each stage icon (and the setup screen's background) of each battle kind and
/// the versus intro's flash: as large as a stage icon, standing where the icons do (its middle
/// 0.8 right of and 1.05 above its origin), so that neighbouring icons' backs do not overlap.
std::vector<uint8> LevelBundle() {
    VersusWriter w;
    const char* const names[] = {"levelSelectBG", "levelSelectBGPractice", "levelSelectBGTarget", "levelSelectBGStory"};
    const uint32 colours[] = {0xff402010u, 0xff103040u, 0xff101040u, 0xff301030u};
    auto backFrame = [&w](const VersusWriter::Picture& p) {
        return w.AddFrame(p, 8.0f - p.width * 0.5f, -10.5f - p.height * 0.5f);
    };
    for (size_t i = 0; i < 4; ++i)
        Sequence(w, names[i], {backFrame(VersusWriter::SolidPicture(22, 20, colours[i]))}, 1.0f);
    Sequence(w, "BGIntro", {backFrame(VersusWriter::SolidPicture(22, 20, kVersusWhite))}, 0.2f);
    // The stage grid's icons (one sequence per icon anim of the stage table), its selection
    // frame and the stage size indicators.
    std::set<std::string> icons;
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) icons.insert(BattleStageTable::GetStage(i).iconAnim);
    // An icon stands up and to the right of its origin: the grid sets each origin 0.8 left of
    // its cell and the selection frame 0.8 right and 1.05 up from it, so the icon's middle is there.
    // It blinks between a white frame and a gold one.
    auto iconFrame = [&w](const VersusWriter::Picture& p) {
        return w.AddFrame(p, 8.0f - p.width * 0.5f, -10.5f - p.height * 0.5f);
    };
    for (const std::string& icon : icons) {
        const int32 stage = FirstStageOfIcon(icon);
        const int32 a = iconFrame(tbSampleVersusMenus::StageIconPicture(stage, kVersusWhite));
        const int32 b = iconFrame(tbSampleVersusMenus::StageIconPicture(stage, kVersusGold));
        Sequence(w, icon, {a, b}, 0.5f);
    }
    Sequence(w, "levelSelectFrame", {Centred(w, Frame(24, 22, kVersusGold, 2, 0))}, 1.0f);
    Sequence(w, "sizeIndicatorSM", {Centred(w, Frame(10, 10, kVersusWhite, 1, kVersusGrey))}, 1.0f);
    Sequence(w, "sizeIndicatorMID", {Centred(w, Frame(14, 14, kVersusWhite, 1, kVersusGrey))}, 1.0f);
    Sequence(w, "sizeIndicatorLG", {Centred(w, Frame(18, 18, kVersusWhite, 1, kVersusGrey))}, 1.0f);
    // The story map's name plates (the blank one for a fighter without a name, the leading
    // player's lives plate) and the frame around a stage's preview.
    Sequence(w, "namePlate", {Centred(w, Frame(80, 14, kVersusWhite, 1, kVersusDark))}, 1.0f);
    Sequence(w, "namePlateBlank", {Centred(w, Frame(80, 14, kVersusGrey, 1, kVersusDark))}, 1.0f);
    Sequence(w, "namePlateContinues", {Centred(w, Frame(56, 12, kVersusGold, 1, kVersusDark))}, 1.0f);
    Sequence(w, "levelSelect", {Centred(w, Frame(100, 60, kVersusGold, 2, 0))}, 1.0f);
    return w.Build();
}

/// Every stage's preview picture: a stage with an arena shows that arena, the random stage the
/// random figure, the others (the story's) a plain frame.
std::vector<uint8> PreviewBundle() {
    VersusWriter w;
    std::set<std::string> previews;
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        const BattleStage& stage = BattleStageTable::GetStage(i);
        if (const tbSampleBattleArenas::ArenaDef* arena = tbSampleBattleArenas::Find(stage.state)) {
            if (previews.insert(stage.previewAnim).second)
                Sequence(w, stage.previewAnim, {Centred(w, tbSampleBattleArenas::PreviewPicture(*arena))}, 1.0f);
        }
    }
    const BattleStage& random = BattleStageTable::GetStage(0);
    if (random.state == GAMESTATE_BLANK && previews.insert(random.previewAnim).second)
        Sequence(w, random.previewAnim, {Centred(w, tbSampleVersusMenus::RandomPreviewPicture())}, 1.0f);
    uint32 shade = 0xff402020u;
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) {
        const char* preview = BattleStageTable::GetStage(i).previewAnim;
        if (!previews.insert(preview).second) continue;
        Sequence(w, preview,
                 {Centred(w, Frame(tbSampleBattleArenas::kPreviewWidth, tbSampleBattleArenas::kPreviewHeight,
                                   kVersusWhite, 2, shade))},
                 1.0f);
        shade += 0x00040810u;
    }
    return w.Build();
}

/// The roulette's platform and rule frames.
std::vector<uint8> RouletteBundle() {
    VersusWriter w;
    Sequence(w, "platform", {Centred(w, Frame(64, 12, kVersusGold, 2, kVersusDark))}, 1.0f);
    const int32 frame = Centred(w, Frame(40, 40, kVersusWhite, 2, kVersusDark));
    const int32 lit = Centred(w, Frame(40, 40, kVersusGold, 3, kVersusGold));
    Sequence(w, "frame", {frame}, 1.0f);
    Sequence(w, "frameLit", {lit}, 1.0f);
    Sequence(w, "frameIntro", {lit, frame}, 0.05f);
    Sequence(w, "frameArrow", {Centred(w, Frame(8, 8, kVersusGold, 1, kVersusGold))}, 1.0f);
    // The taller frame the Chinese, Japanese and Korean texts need.
    Sequence(w, "frameTall", {Centred(w, Frame(40, 56, kVersusWhite, 2, kVersusDark))}, 1.0f);
    return w.Build();
}

/// The merchant who spins the roulette: idle, a bow of eight frames, a leap.
std::vector<uint8> MerchantBundle() {
    VersusWriter w;
    const int32 stand = Centred(w, VersusWriter::ShapePicture(32, 40, 0xff305070u, [](int32 x, int32 y) {
                                    const int32 dx = x - 16, dy = y - 10;
                                    return dx * dx + dy * dy < 64 || (y > 18 && x > 8 && x < 24);
                                }));
    std::vector<int32> bow;
    for (int32 i = 0; i < 8; ++i) bow.push_back(Centred(w, Frame(32, 40 - 2 * i, 0xff305070u, 2, 0xff203040u)));
    Sequence(w, "idle", {stand}, 1.0f);
    Sequence(w, "bow", bow, 0.06f);
    Sequence(w, "jump", {stand}, 1.0f);
    return w.Build();
}

std::vector<uint8> ProgressionBordersBundle() {
    VersusWriter w;
    Sequence(w, "descriptionBorder", {Centred(w, Frame(60, 20, kVersusWhite, 2, kVersusDark))}, 1.0f);
    return w.Build();
}

/// The item icons of the items page: thirty frames and the greyed form.
std::vector<uint8> ItemsMenuBundle() {
    VersusWriter w;
    std::vector<int32> frames;
    for (int32 i = 0; i < 30; ++i)
        frames.push_back(Centred(w, VersusWriter::DiscPicture(8, 0xff204080u + uint32(i) * 0x00060402u)));
    Sequence(w, "idle", frames, 1.0f);
    Sequence(w, "grey", {Centred(w, VersusWriter::DiscPicture(8, kVersusGrey))}, 1.0f);
    Sequence(w, "border", {Centred(w, Frame(10, 10, kVersusWhite, 1, 0))}, 1.0f);
    return w.Build();
}

std::vector<uint8> BadgeBundle() {
    VersusWriter w;
    // The bordered badges stand alone; the borderless ones mark the difficulty lines of a text.
    Sequence(w, "easy", {Centred(w, VersusWriter::DiscPicture(8, 0xff30c030u))}, 1.0f);
    Sequence(w, "medium", {Centred(w, VersusWriter::DiscPicture(8, kVersusGold))}, 1.0f);
    Sequence(w, "hard", {Centred(w, VersusWriter::DiscPicture(8, kVersusRed))}, 1.0f);
    Sequence(w, "easyNoBorder", {InLineBadge(w, VersusWriter::DiscPicture(7, 0xff30c030u))}, 1.0f);
    Sequence(w, "mediumNoBorder", {InLineBadge(w, VersusWriter::DiscPicture(7, kVersusGold))}, 1.0f);
    Sequence(w, "hardNoBorder", {InLineBadge(w, VersusWriter::DiscPicture(7, kVersusRed))}, 1.0f);
    return w.Build();
}

std::vector<uint8> WinBadgeBundle() {
    VersusWriter w;
    Sequence(w, "Default", {Centred(w, VersusWriter::DiscPicture(10, kVersusGold))}, 1.0f);
    return w.Build();
}

/// The random entries' large art on the boxes: a figure, with its grid portrait.
std::vector<uint8> ArtBundle(uint32 colour) {
    VersusWriter w;
    const int32 art = Centred(w, VersusWriter::ShapePicture(64, 64, colour, tbSampleFighterLooks::IsFigurePixel));
    Sequence(w, "characterSelectIcon", {art}, 1.0f);
    Sequence(w, "Default", {art}, 1.0f);
    return w.Build();
}

}  // namespace

namespace tbSampleVersusMenus {

namespace {

/// What an unlock is called: the fighter or stage it opens, or its kind and number within it.
std::string UnlockName(const BattleUnlocks::Entry& entry, int32 number) {
    const char* fighter = tbSampleDevScreens::FighterName(entry.value);
    switch (entry.category) {
        case BattleUnlocks::kCategory_Character:
            if (fighter[0]) return std::string(fighter);
            break;
        case BattleUnlocks::kCategory_Stage:
            if (entry.value >= 0 && entry.value < kGameStateCount) return g_gameStates[entry.value].displayName;
            break;
        default: break;
    }
    static const char* const kKinds[] = {"Bonus", "Fighter", "Stage", "Colour set", "Costume", "Bonus"};
    const int32 category = entry.category >= 0 && entry.category <= BattleUnlocks::kCategory_Other ? entry.category : 0;
    return std::string(kKinds[category]) + " " + std::to_string(number);
}

/// How an unlock is earned, read from its condition.
std::string UnlockHowEarned(const BattleUnlocks::Entry& entry) {
    const int32 count = entry.conditions[1];
    const std::string n = std::to_string(count);
    switch (entry.conditions[0]) {
        case BattleUnlocks::kCondition_MatchesPlayed:
            return count == 1 ? "Play a versus match." : "Play " + n + " versus matches.";
        case BattleUnlocks::kCondition_StoryClears:
            return count == 1 ? "Finish a story." : "Finish a story " + n + " times.";
        case BattleUnlocks::kCondition_StoryClearWith: return "Finish a story with this fighter's rival.";
        case BattleUnlocks::kCondition_TargetsCleared:
            return count == 1 ? "Clear a target course." : "Clear " + n + " target courses.";
        case BattleUnlocks::kCondition_KnockOuts:
            return count == 1 ? "Knock out a fighter." : "Knock out " + n + " fighters.";
        case BattleUnlocks::kCondition_UnlockCount:
            return count == 1 ? "Earn another unlock." : "Earn " + n + " other unlocks.";
        default: return "Open from the start.";
    }
}

/// The unlocks' names, the texts that tell how each is earned and the fighters' reveal lines.
std::vector<std::pair<std::string, std::string>> UnlockStrings() {
    std::vector<std::pair<std::string, std::string>> rows;
    std::set<int32> described;
    int32 numbers[BattleUnlocks::kCategory_Other + 1] = {};
    for (int32 i = 0; i < BattleUnlocks::kUnlockEntryCount; ++i) {
        const BattleUnlocks::Entry* entry = BattleUnlocks::GetEntry(i);
        if (!entry) continue;
        const int32 category =
            entry->category >= 0 && entry->category <= BattleUnlocks::kCategory_Other ? entry->category : 0;
        const std::string name = UnlockName(*entry, ++numbers[category]);
        rows.push_back({"battle_unlock_" + std::to_string(i), name});
        rows.push_back({"battle_unlock_desc_" + std::to_string(i) + "_reveal", name + " joins the battle!"});
        if (described.insert(entry->descriptionNumber).second) {
            rows.push_back({"battle_unlock_desc_" + std::to_string(entry->descriptionNumber), UnlockHowEarned(*entry)});
        }
    }
    // Numbers no entry names still read as a text.
    for (int32 i = 0; i < BattleUnlocks::kUnlockEntryCount; ++i) {
        if (!described.count(i)) rows.push_back({"battle_unlock_desc_" + std::to_string(i), "Keep on battling."});
    }
    return rows;
}

}  // namespace

namespace {

/// The text of a move table's button key: its buttons as inline glyphs ("" for a key it does
/// not know).
std::string ButtonText(const std::string& key) {
    static const std::pair<const char*, const char*> kButtons[] = {
        {"parry", "<b action=buttonL></b>"},
        {"jump", "<b action=buttonA></b>"},
        {"attack", "<b action=buttonB></b>"},
        {"relic", "<b action=buttonC></b>"},
        {"down", "<b action=down></b>"},
        {"upAttack", "<b action=up></b>+<b action=buttonB></b>"},
        {"downAttack", "<b action=down></b>+<b action=buttonB></b>"},
        {"upRelic", "<b action=up></b>+<b action=buttonC></b>"},
        {"downRelic", "<b action=down></b>+<b action=buttonC></b>"},
        {"up", "<b action=up></b>"},
        {"leftRight", "<b action=left></b>/<b action=right></b>"},
    };
    const std::string prefix = "battle_moves_general_";
    const std::string suffix = "_buttons";
    if (key.size() > prefix.size() + suffix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string button = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
        for (const auto& b : kButtons) {
            if (button == b.first) return b.second;
        }
    }
    return "";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        // The versus title's line of keys: left and right turn the mode entry's kind.
        {"title_battle_footer",
         "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=left></b><b menuaction=right></b> Mode  "
         "<b menuaction=selectMenu></b> OK"},
        {"title_battle_versus", "VERSUS"},
        {"battle_hud_player", "P%i"},
        {"battle_hud_cpu", "CPU %i"},
        {"battle_hud_stock", "x%i"},
        {"battle_hud_stock_inf", "x--"},
        {"battle_respawn", "%i"},
        {"battle_respawn_steal", "PRESS TO TAKE A LIFE"},
        {"battle_score", "SCORE"},
        {"battle_goalscore", "GOAL"},
        {"battle_timer", "TIME"},
        {"battle_combo", "x%.0f"},
        {"battle_stageTally_Results", "%s %s RESULTS"},
        {"battle_stageTally_Results_Single", "%s RESULTS"},
        // The tally's title names the kind and the mode it closes.
        {"title_battle_start", "VERSUS"},
        {"battle_goal_gems", "TREASURE"},
        {"stageTally_Score", "SCORE"},
        {"stageTally_TargetScore", "TARGET SCORE"},
        {"stageTally_KO", "KOS"},
        {"stageTally_LivesRemaining", "LIVES LEFT"},
        {"stageTally_NewHighScore", "NEW HIGH SCORE!"},
        {"stageTally_HighScore", "SCORE"},
        {"battle_draw", "DRAW!"},
        {"battle_draw_m", "WINNERS:"},
        {"battle_tally_1", "1ST"},
        {"battle_tally_2", "2ND"},
        {"battle_tally_3", "3RD"},
        {"battle_tally_4", "4TH"},
        {"battle_tally_ready", "READY!"},
        {"battle_round", "ROUND"},
        {"battle_story_lives", "LIVES %i"},
        {"battle_story_attempts", "x%i"},
        {"battle_gameover", "CONTINUE?"},
        {"battle_gameover_keys",
         "<b menuaction=left></b><b menuaction=right></b> Choose  <b menuaction=buttonA></b> Confirm"},
        {"battle_new_unlock_quick", "Find it on the set-up screen."},
        {"battle_new_unlock_stage", "NEW STAGE!"},
        {"battle_new_unlock_pal", "NEW COLOURS!"},
        {"battle_new_unlock_costume", "NEW COSTUME!"},
        {"battle_new_unlock_next", "NEXT"},
        {"battle_new_unlock_done", "DONE"},
        {"battle_unlock_message_title", "UNLOCKED!"},
        {"battle_unlock_header", "UNLOCKS"},
        {"battle_unlock_sing", "ONE PLAYER"},
        {"battle_unlock_mutl", "MULTIPLAYER"},
        {"battle_unlock_toggle", "<b action=select></b> Switch list  <b menuaction=cancelMenu></b> Back"},
        {"battle_unlock_total", "UNLOCKED %i/%i (%i%%)"},
        {"battle_unlock_earned", "EARNED %i/%i (%i%%)"},
        {"battle_unlock_earned_multi", "EARNED WITH FRIENDS %i/%i (%i%%)"},
        {"battle_unlock_name", "%i. %s"},
        {"battle_unlock_name_unknown", "%i. A new %s"},
        {"battle_unlock_name_unknown2", "%i. ???"},
        {"battle_unlock_desc_unknown", "Keep playing to find out."},
        {"battle_unlock_multi", "Play %i matches with friends."},
        {"battle_unlock_count", "%i/%i"},
        {"battle_shuffle_ad", "Its platforms shuffle as you fight."},
        {"battle_hazards_ad", "Mind its hazards."},
        {"battle_wiltop_ad", "A new place to fight."},
        {"battle_unlock_allchars", "Every fighter is yours."},
        {"battle_unlock_allstages", "Every stage is yours."},
        {"battle_unlock_allcontent", "Everything is yours."},
        {"battle_unlock_20hr", "20 hours of versus!"},
        {"battle_unlock_50hr", "50 hours of versus!"},
        {"battle_unlock_100hr", "100 hours of versus!"},
        {"battle_unlock_500hr", "500 hours of versus!"},
        {"battle_roundnum", "%i"},
        {"battle_tally_stat_ko", "KOS"},
        {"battle_tally_stat_deaths", "DEATHS"},
        {"battle_tally_stat_damage", "DAMAGE"},
        {"battle_tally_stat_gems", "GEMS"},
        {"battle_tally_stat_food", "FOOD"},
        {"battle_tally_stat_powerup", "POWER-UPS"},
        {"battle_tally_stat_time", "TIME"},
        {"battle_tally_stat_score", "SCORE"},
        {"battle_tally_target_hit", "TARGETS"},
        {"battle_tally_stat_chain", "CHAIN"},
        {"battle_tally_stat_ACC", "ACCURACY"},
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
        {"battle_options", "<b menuaction=select></b> Options"},
        {"battle_story_panel_keys",
         "<b menuaction=buttonA></b> Fight  <b menuaction=select></b> Turn the page  <b menuaction=cancelMenu></b> Leave"},
        {"battle_story_team_players", "Your side: %s"},
        {"battle_story_team_opponents", "Against you: %s"},
        {"battle_stage_keys",
         "<b menuaction=left></b><b menuaction=right></b><b menuaction=up></b><b menuaction=down></b> Choose  "
         "<b menuaction=selectMenu></b> Fight here  <b menuaction=cancelMenu></b> Back"},
        {"battle_stage_keys_rules",
         "<b menuaction=left></b><b menuaction=right></b><b menuaction=up></b><b menuaction=down></b> Choose  "
         "<b menuaction=selectMenu></b> Fight here  <b menuaction=select></b> Rules  <b menuaction=cancelMenu></b> Back"},
        {"battle_options_keys",
         "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=left></b><b menuaction=right></b> Change  "
         "<b menuaction=selectMenu></b><b menuaction=cancelMenu></b> Done"},
        {"battle_ai", "<b menuaction=buttonR></b> Add a computer"},
        {"battle_option_stage", "STAGE"},
        {"battle_story_difficulty", "DIFFICULTY"},
        {"battle_press_start", "PRESS <b menuaction=start></b>"},
        {"battle_press_start_setup", "PRESS <b menuaction=start></b> TO START"},
        {"battle_hold_back", "Hold to go back"},
        {"battle_join", "Press <b menuaction=selectMenu></b> to join"},
        {"battle_joined", "JOINED!"},
        {"battle_joined_ai", "COMPUTER JOINED"},
        {"battle_jointext", "Open slot"},
        {"battle_jointext_ai", "Computer slot"},
        {"battle_ready", "READY!"},
        {"battle_exit", "Leave?"},
        {"battle_ai_choose", "P%d: set up the computer"},
        {"battle_ai_fighter", "Fighter"},
        {"battle_ai_choose_done", "Done"},
        {"battle_edit_ai_edit", "Edit"},
        {"battle_edit_ai_remove", "Remove"},
        {"battle_edit_ai_remove_ask", "Remove %s?"},
        {"battle_locked_fighter", "Locked. %s"},
        {"battle_keys_fighter",
         "<b menuaction=left></b><b menuaction=right></b><b menuaction=up></b><b menuaction=down></b> Choose  "
         "<b menuaction=selectMenu></b> Pick"},
        {"battle_keys_ready", "<b menuaction=cancelMenu></b> Choose again"},
        {"battle_keys_choice", "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=selectMenu></b> OK"},
        {"battle_keys_computer_join",
         "<b menuaction=left></b><b menuaction=right></b><b menuaction=up></b><b menuaction=down></b> Other box  "
         "<b menuaction=cancelMenu></b> Cancel"},
        {"battle_keys_computer_edit",
         "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=selectMenu></b> OK\n"
         "<b menuaction=left></b><b menuaction=right></b> Other box  <b menuaction=cancelMenu></b> Back"},
        {"battle_keys_computer_ready",
         "<b menuaction=buttonR></b> then <b menuaction=left></b><b menuaction=right></b><b menuaction=up></b>"
         "<b menuaction=down></b>\nto here: Edit"},
        {"battle_keys_level",
         "<b menuaction=left></b><b menuaction=right></b> Level  <b menuaction=selectMenu></b> OK"},
        {"battle_cpu_level", "Level"},
        {"battle_cpu_join", "Press <b menuaction=selectMenu></b> to add"},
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
        {"battle_costume_ddvk_js", "Moonlit Shroud"},
        {"battle_costume_zvk_crown", "Baron's Crown"},
        {"battle_costume_ga_dragon", "Dragon Armour"},
        {"map_stage_display", "STAGE:\n%s"},
        {"battle_option_roulette", "ROULETTE"},
        {"battle_roulette_go", "<b menuaction=selectMenu></b> Fight!"},
        {"battle_roulette_info", "<b menuaction=select></b> About the rule"},
        {"battle_roulette_spin", "<b menuaction=selectMenu></b> Spin the roulette"},
        {"battle_team", "Teams"},
        {"options_title", "MATCH RULES"},
        {"battle_leader", "Leader: P%d"},
        {"battle_option_mode", "Mode"},
        {"battle_mode_rirozudo", "Treasure"},
        {"battle_mode_survival", "Survival"},
        {"battle_mode_roulette", "Roulette"},
        {"battle_option_timelimit", "Time"},
        {"battle_option_stage_default", "Stage default"},
        {"battle_option_minutesf", "%.1f minutes"},
        {"battle_option_minute", "1 minute"},
        {"battle_option_minutes", "%d minutes"},
        {"battle_option_unlimited", "Unlimited"},
        {"battle_option_stock", "Stock"},
        {"battle_option_stockcount", "%d"},
        {"battle_option_gems", "Gems"},
        {"battle_option_gemscount_f", "x%.1f"},
        {"battle_option_gemscount_d", "x%.0f"},
        {"battle_option_gemscount", "%d"},
        {"battle_option_suddendeath", "Sudden death"},
        {"battle_option_team_shuffle", "Shuffle"},
        {"battle_option_autobalance", "Auto-balance"},
        {"battle_option_leader", "Leader"},
        {"battle_option_leader_first", "First"},
        {"battle_option_leader_loser", "Loser"},
        {"battle_option_leader_winner", "Winner"},
        {"battle_option_leader_random", "Random"},
        {"battle_option_leader_turns", "Turns"},
        {"battle_option_hazard", "Hazards"},
        {"battle_option_items", "Items"},
        {"battle_cheats", "Cheats"},
        {"battle_item_frequency", "Frequency"},
        {"battle_item_frequency_none", "None"},
        {"battle_item_frequency_low", "Low"},
        {"battle_item_frequency_med", "Medium"},
        {"battle_item_frequency_high", "High"},
        {"battle_item_powerups", "Power-ups"},
        {"battle_item_platters", "Platters"},
        {"battle_item_bubbles", "Bubbles"},
        {"battle_cheat_jump", "Moon jump"},
        {"battle_cheat_run", "Fast run"},
        {"battle_cheat_giant", "Giants"},
        {"battle_cheat_knock", "Big knockback"},
        {"battle_cheat_damage", "Double damage"},
        {"battle_cheat_playerignore", "Pass through"},
        {"battle_cheat_health", "Low health"},
        {"battle_cheat_allgems", "All gems"},
        {"battle_cheat_slow", "Slow motion"},
        {"battle_cheat_fast", "Fast motion"},
        {"battle_cheat_bumkel", "Bumkels"},
        {"battle_cheat_fairy", "Fairies"},
        {"battle_cheat_wind", "Wind"},
        {"battle_team_cpu", "<b menuaction=down></b> Set the computers' teams"},
        {"battle_team_off", "Teams are off"},
        {"battle_team_on", "Teams are on"},
        {"battle_story_difficulty_choose", "Choose the difficulty"},
        {"battle_story_difficulty_keys",
         "<b menuaction=upMenu></b><b menuaction=downMenu></b> Choose  <b menuaction=selectMenu></b> OK\n"
         "<b menuaction=cancelMenu></b> Back"},
        {"battle_cpu_1", "Easy"},
        {"battle_cpu_2", "Medium"},
        {"battle_cpu_3", "Hard"},
        {"battle_arcade_characterClear", "Cleared on"},
        {"battle_arcade_characterUnclear", "Not cleared"},
        {"battle_besttime", "Best time"},
        {"battle_highscore", "Session best"},
        {"battle_totalhighscore", "All-time best"},
        {"battle_cooperative", "Together"},
        {"battle_bind", "Use a layout of your own?"},
        {"battle_bind_choose", "Choose a layout"},
        {"battle_bind_remove", "Choose one to delete"},
        {"battle_bind_invalid_delete", "That layout is in use"},
        {"battle_bind_invalid_type", "That layout is for another device"},
        {"battle_bind_new", "New"},
        {"battle_bind_delete", "Delete"},
        {"battle_press", "Press and hold for"},
        {"battle_bind_confirm", "Hold start to keep, select to drop"},
        {"battle_bind_confirming", "Keeping..."},
        {"battle_bind_canceling", "Dropping..."},
        {"battle_bind_name", "Name your layout"},
        {"battle_bind_invalid_name", "That name is taken"},
        {"battle_name_confirm", "<b menuaction=start></b> Done"},
        {"battle_bound", "Layout stored!"},
        {"battle_config_deleted", "%s deleted"},
        {"shop_chicken_name", "Chicken"},
        {"relic_ddvk_time_name", "Stopwatch"},
        {"battle_hud_boss", "BOSS"},
    };
    // The pause sub-menus: the options review, the controller sync, the practice menu.
    const std::pair<const char*, const char*> pauseRows[] = {
        {"battle_pause_keys",
         "<b menuaction=up></b><b menuaction=down></b> Choose  <b menuaction=selectMenu></b> OK  "
         "<b menuaction=cancelMenu></b> Resume"},
        {"battle_pause_options_title", "MATCH RULES"},
        {"battle_pause_options_return", "Back"},
        {"battle_sync_title", "CONTROLLERS"},
        {"battle_p_needed", "Player %d needed (P%d)"},
        {"battle_p_join", "P%d: hold any button on the controller player %d will use"},
        {"game_p_needed", "Player %d needed (P%d)"},
        {"game_p_join", "P%d: hold any button on the controller player %d will use"},
        {"pause_leavegame_req", "<b menuaction=selectMenu></b> Player %d leaves the game (P%d)"},
        {"battle_practice_resume", "Resume"},
        {"battle_practice_moves", "Moves list"},
        {"battle_practice_options", "Options"},
        {"battle_practice_quit", "Quit practice"},
        {"battle_practice_quit_title", "Leave the practice?"},
        {"battle_practice_quit_back", "Keep practising"},
        {"battle_practice_quit_fighters", "Choose fighters"},
        {"battle_practice_quit_setup", "Choose a mode"},
        {"battle_practice_quit_title_screen", "Back to the title"},
        {"battle_practice_items", "Spawn item"},
        {"battle_practice_playerCharacter", "Your fighter"},
        {"battle_practice_health", "Health"},
        {"battle_practice_health_normal", "Normal"},
        {"battle_practice_health_infinite", "Infinite"},
        {"battle_practice_enemyCharacter", "Opponent"},
        {"battle_practice_enemyControl", "Opponent control"},
        {"battle_practice_enemyControl_AI", "Computer"},
        {"battle_practice_enemyControl_Player2", "Player 2"},
        {"battle_practice_enemyState", "Opponent does"},
        {"battle_practice_enemyState_idle", "Stand"},
        {"battle_practice_enemyState_jump", "Jump"},
        {"battle_practice_enemyState_moving", "Move"},
        {"battle_practice_enemyState_attacking", "Fight"},
        {"battle_practice_enemyDifficulty", "Opponent level"},
        {"battle_practice_enemyParry", "Opponent parries"},
        {"battle_practice_enemyParry_Default", "Sometimes"},
        {"battle_practice_enemyParry_Always", "Always"},
        {"battle_practice_enemyParry_Never", "Never"},
        {"battle_moves_title", "MOVES"},
    };
    for (const auto& row : pauseRows) rows.push_back({row.first, row.second});
    // The move table's button keys show their buttons; its names and descriptions, the roulette
    // rules and the battle items have texts of their own.
    std::set<std::string> buttons;
    for (const BattleMoveTable::Record& record : BattleMoveTable::kMoveTable) {
        for (const BattleMoveTable::Move& move : record.moves) {
            if (!move.name) break;
            if (move.buttons && *move.buttons && buttons.insert(move.buttons).second)
                rows.push_back({move.buttons, ButtonText(move.buttons)});
        }
    }
    for (const auto& row : tbSampleVersusTexts::MoveRows()) rows.push_back(row);
    for (const auto& row : tbSampleVersusTexts::RuleRows()) rows.push_back(row);
    for (const auto& row : tbSampleVersusTexts::ItemRows()) rows.push_back(row);
    // The unlocks' names and the fighters' reveal lines.
    for (const auto& row : UnlockStrings()) rows.push_back(row);
    return rows;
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
    } kEntries[] = {{5, "versus", "title_battle_versus"},   {6, "mode", "title_battle_arcade"},
                    {7, "unlocks", "title_battle_unlocks"}, {8, "soundtest", "title_battle_soundtest"},
                    {9, "options", "title_battle_options"}, {10, "collection", "title_battle_collection"},
                    {11, "unused", "title_battle_unused"},  {12, "quit", "title_battle_quit"}};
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
                         // Clear of the screen's rim, which covered their letters' feet.
                         {MakeVersusItem("battle_options", 2, "battle_options", -12.0f, -10.5f),
                          MakeVersusItem("battle_ai", 3, "battle_ai", 12.0f, -10.5f)}};
    // The stage and difficulty steps name themselves through the screen's step title.
    VersusPage stage{"SelectStage", {}};
    VersusPage difficulty{"SelectDifficulty", {}};
    VersusPage roulette{"SelectRoulette", {MakeVersusItem("roulette_spin", 6, "battle_roulette_spin", 0.0f, -11.0f)}};
    VersusPage spun{"SelectedRoulette", {}};
    VersusPage options{"Options", {}};
    std::vector<VersusPage> pages = {base, character, stage, difficulty, roulette, spun, options};
    for (const char* page : {"OptionsPopup", "OptionsCheats", "OptionsItems", "OptionsTeam"})
        pages.push_back({page, {}});
    return BuildLayout(pages);
}

/// The frame of a pause sub-menu: item `id` of page `page`, `w` by `h` tiles.
VersusPage PauseFramePage(const std::string& page, uint32 id, f32 w, f32 h) {
    VersusItem frame = MakeVersusItem("frame", id, "", 0.0f, 0.0f);
    frame.frameStyle = 2;
    frame.width = w;
    frame.height = h;
    frame.z = 10.0f;
    frame.flags = 3;
    return VersusPage{page, {frame}};
}

/// A column of entries linked up and down, wrapping.
void AddColumn(VersusPage* page, const std::vector<std::pair<uint32, const char*>>& entries, f32 x, f32 top, f32 step) {
    f32 y = top;
    for (size_t i = 0; i < entries.size(); ++i) {
        VersusItem item =
            MakeVersusItem("entry_" + std::to_string(entries[i].first), entries[i].first, entries[i].second, x, y);
        item.up = entries[i == 0 ? entries.size() - 1 : i - 1].first;
        item.down = entries[(i + 1) % entries.size()].first;
        page->items.push_back(item);
        y -= step;
    }
}

std::vector<uint8> BattleOptionsLayout() {
    VersusPage options{"options", {MakeVersusItem("title", 2, "battle_pause_options_title", 0.0f, 8.0f)}};
    AddColumn(&options, {{3, "battle_pause_options_return"}}, 0.0f, 4.0f, 1.6f);
    VersusPage sync{"sync", {MakeVersusItem("title", 4, "battle_sync_title", 0.0f, 7.0f)}};
    return BuildLayout({PauseFramePage("base", 1, 34, 24), options, sync, {"sync_switch", {}}});
}

std::vector<uint8> BattlePracticeLayout() {
    VersusPage options{"options", {}};
    AddColumn(&options,
              {{4, "battle_practice_resume"},
               {5, "battle_practice_moves"},
               {6, "battle_practice_options"},
               {7, "battle_practice_quit"}},
              -8.0f, 8.0f, 1.6f);
    VersusPage quit{"quit", {MakeVersusItem("quit_title", 9, "battle_practice_quit_title", 0.0f, 6.0f)}};
    AddColumn(&quit,
              {{10, "battle_practice_quit_back"},
               {11, "battle_practice_quit_fighters"},
               {12, "battle_practice_quit_setup"},
               {13, "battle_practice_quit_title_screen"}},
              0.0f, 3.0f, 1.6f);
    VersusPage sync{"sync", {MakeVersusItem("title", 14, "battle_sync_title", 0.0f, 7.0f)}};
    return BuildLayout({PauseFramePage("base", 1, 34, 24),
                        PauseFramePage("base_wide", 2, 38, 24),
                        options,
                        quit,
                        sync,
                        {"sync_switch", {}}});
}

VersusWriter::Picture StageIconPicture(int32 stage, uint32 frame) {
    const int32 w = kIconInsideWidth, h = kIconInsideHeight;
    if (stage >= 0 && stage < BattleStageTable::kStageCount) {
        const BattleStage& record = BattleStageTable::GetStage(stage);
        if (record.state == GAMESTATE_BLANK) {
            return Framed(
                RandomPicture(w, h, kRandomIconColumns, kRandomIconRows, kRandomIconMarkScale, kRandomIconOutline),
                kIconEdge, frame);
        }
        if (const tbSampleBattleArenas::ArenaDef* arena = tbSampleBattleArenas::Find(record.state))
            return Framed(tbSampleBattleArenas::IconPicture(*arena, w, h), kIconEdge, frame);
    }
    // A stage without a room of its own (the story's) keeps a plain box.
    return Frame(kStageIconWidth, kStageIconHeight, frame, kIconEdge, kVersusDark);
}

VersusWriter::Picture RandomPreviewPicture() {
    const int32 w = tbSampleBattleArenas::kPreviewWidth, h = tbSampleBattleArenas::kPreviewHeight;
    return Framed(RandomPicture(w - 2 * kPreviewEdge, h - 2 * kPreviewEdge, kRandomPreviewColumns, kRandomPreviewRows,
                                kRandomPreviewMarkScale, kRandomPreviewOutline),
                  kPreviewEdge, kVersusWhite);
}

std::vector<uint8> BattleMoveListLayout() {
    VersusPage moves{"moves", {MakeVersusItem("title", 2, "battle_moves_title", 0.0f, 10.2f)}};
    return BuildLayout({PauseFramePage("base", 1, 38, 26), moves});
}

bool Write(const std::string& folder, std::string* error) {
    const std::pair<const char*, std::vector<uint8>> files[] = {
        {"menus/battle_options.mnb", BattleOptionsLayout()},
        {"menus/battle_practice.mnb", BattlePracticeLayout()},
        {"menus/battle_movelist.mnb", BattleMoveListLayout()},
        {"menus/titleBattle.mnb", TitleBattleLayout()},
        {"menus/battleSetup.mnb", BattleSetupLayout()},
        {"menus/battleCharacterSelect.anb", SelectBundle()},
        {"menus/battleCharacterSelectStart.anb", StartBundle()},
        {"menus/battleCharacterSelectBorder.anb", BorderBundle()},
        {"menus/battleCharacterSelectBoxes.anb", BoxesBundle()},
        {"menus/battleLevelSelect.anb", LevelBundle()},
        {"menus/battleDifficultyIcons.anb", BadgeBundle()},
        {"menus/battleLevelSelectPreviews.anb", PreviewBundle()},
        {"menus/battleRoulette.anb", RouletteBundle()},
        {"menus/battleProgressionBorders.anb", ProgressionBordersBundle()},
        {"NPCs/shadyMerchant.anb", MerchantBundle()},
        {"HUD/HUD_battleItemsMenu.anb", ItemsMenuBundle()},
        {"battle/winBadges.anb", WinBadgeBundle()},
        {kRandomArt, ArtBundle(kVersusGold)},
        {"battle/characterArtRandomR.anb", ArtBundle(kVersusGold)},
    };
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.first;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, file.second, error)) return false;
    }
    return tbSampleFighterLooks::Write(folder, error);
}

}  // namespace tbSampleVersusMenus
