#include "tbSampleFrontend.h"

#include <cstdlib>
#include <functional>

#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;
using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

// RGBA words, red in the lowest byte.
constexpr uint32 kWhite = 0xffffffffu;
constexpr uint32 kBlack = 0xff000000u;
constexpr uint32 kGold = 0xff30c0f0u;
constexpr uint32 kBronze = 0xff3070c0u;
constexpr uint32 kSilver = 0xffc0c0c0u;

int32 AddCentred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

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

constexpr struct {
    const char* name;
    uint32 colour;
} kLogos[] = {
    {"title_Hoardstone", 0xff40d0f0u}, {"title_gorvin", 0xfff0a040u}, {"title_devove", 0xff60f060u},
    {"title_devedid", 0xffc060f0u},    {"title_zova", 0xff40a0ffu},   {"title", 0xffffffffu},
    {"title_battle", 0xff4040f0u},
};

Item MakeItem(const std::string& name, uint32 id, const std::string& text, f32 x, f32 y) {
    Item item;
    item.name = name;
    item.id = id;
    item.text = text;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.flags = 1;  // centred
    return item;
}

std::vector<uint8> Build(const std::vector<Page>& pages) {
    tbMenuLayoutWriter writer;
    std::string error;
    for (const Page& page : pages) {
        if (!writer.AddPage(page, &error)) std::abort();
    }
    return writer.Build();
}

}  // namespace

namespace tbSampleFrontend {

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"splash_presents", "A SAMPLE GAME"},
        {"splash_made_with", "Made with our own tools"},
        {"title_footer", "Sample data - not the original game"},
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
        {"video_scale_mode_prompt", "<b menuaction=select></b> Scale:"},
    };
}

std::vector<uint8> TitleBundle() {
    Writer w;
    for (const auto& logo : kLogos) {
        const int32 frame = AddCentred(w, Logo(logo.colour));
        for (int32 k = 0; k < kSparkleNodeCount; ++k) {
            // Spread along the band, alternating above and below it.
            w.AddFrameNode(frame, Writer::Node::Point("sparkle" + std::to_string(k), -64.0f + 16.0f * f32(k), (k % 2) ? 10.0f : -10.0f));
        }
        AddLoop(w, logo.name, {frame}, 1.0f);
    }
    const int32 medalFrames[3] = {AddCentred(w, Writer::DiscPicture(12, kBronze)), AddCentred(w, Writer::DiscPicture(12, kSilver)),
                                  AddCentred(w, Writer::DiscPicture(12, kGold))};
    for (const char* medal : {"medalGorvinRuzeze", "medalRidizoZedove", "medalDaveravEruzar", "medalDoroDoduzu", "medalClashmoor"}) {
        AddLoop(w, medal, {medalFrames[0], medalFrames[1], medalFrames[2]}, 1.0f);
    }
    const uint32 headColours[4] = {0xfff0a040u, 0xff60f060u, 0xffc060f0u, 0xff40a0ffu};
    const char* const heads[4] = {"headGorvinRuzeze", "headRidizoZedove", "headDaveravEruzar", "headDoroDoduzu"};
    for (int32 j = 0; j < 4; ++j) AddLoop(w, heads[j], {AddCentred(w, Writer::DiscPicture(24, headColours[j]))}, 1.0f);
    // A small shovel pointing right: a blade and a handle.
    const int32 cursor = w.AddFrame(Writer::ShapePicture(16, 8, kGold, [](int32 x, int32 y) { return x < 6 ? (y > 0 && y < 7) : (y == 3 || y == 4); }), -16.0f, -4.0f);
    AddLoop(w, "gorvinCursor", {cursor}, 1.0f);
    return w.Build();
}

std::vector<uint8> CalibrationBundle() {
    Writer w;
    // A corner mark: an L pointing into the top-right corner, its origin at the corner.
    const int32 corner = w.AddFrame(Writer::ShapePicture(16, 16, kWhite, [](int32 x, int32 y) { return y < 3 || x > 12; }), -16.0f, 0.0f);
    AddLoop(w, "cornerArrow", {corner}, 1.0f);
    // Eight tiles from black to white; the second is the one that should barely show.
    Writer::Picture steps = Writer::SolidPicture(160, 20, 0);
    for (int32 y = 0; y < 20; ++y) {
        for (int32 x = 0; x < 160; ++x) {
            const uint32 g = uint32((x / 20) * 255 / 7);
            steps.pixels[size_t(y * 160 + x)] = 0xff000000u | (g << 16) | (g << 8) | g;
        }
    }
    const int32 pattern = AddCentred(w, steps);
    AddLoop(w, "brightnessTiles", {pattern}, 1.0f);
    // One world unit of black, scaled over the whole screen.
    AddLoop(w, "backdrop", {AddCentred(w, Writer::SolidPicture(10, 10, kBlack))}, 1.0f);
    return w.Build();
}

std::vector<uint8> SplashLayout() {
    Page logos{"logos", {MakeItem("presents", 1, "splash_presents", 0.0f, 1.5f)}};
    Page credits{"credits", {MakeItem("made_with", 2, "splash_made_with", 0.0f, -2.0f)}};
    return Build({logos, credits});
}

std::vector<uint8> TitleLayout() {
    Item logo = MakeItem("logo", 1, "", 0.0f, 5.0f);
    logo.animPath = "menus/titleScreen.anb";
    logo.animName = "title";
    Page base{"base", {logo, MakeItem("footer", 2, "title_footer", 0.0f, -11.0f)}};
    Page menu{"menu", {}};
    const char* const startTexts[4] = {"title_start_gk", "title_start_dvk", "title_start_ddvk", "title_start_zvk"};
    constexpr struct {
        uint32 id;
        const char* text;
    } kEntries[] = {{6, "title_versus"},      {7, "title_challenges"}, {8, "title_soundtest"},
                    {9, "title_achievements"}, {10, "title_options"},   {11, "title_filetransfer"},
                    {12, "title_unused12"},     {13, "title_unused13"},  {14, "title_quit"}};
    for (uint32 variant = 1; variant <= 4; ++variant) {
        Item start = MakeItem("start", 5, startTexts[variant - 1], 0.0f, -1.0f);
        start.variant = variant;
        start.down = 6;
        start.up = 14;
        menu.items.push_back(start);
    }
    f32 y = -2.3f;
    for (const auto& entry : kEntries) {
        Item item = MakeItem(entry.text + 6, entry.id, entry.text, 0.0f, y);
        item.up = entry.id - 1;
        item.down = entry.id == 14 ? 5 : entry.id + 1;
        menu.items.push_back(item);
        y -= 1.3f;
    }
    return Build({base, menu});
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/menus", error) &&
           tbToolFiles::Write(folder + "/menus/splash.mnb", SplashLayout(), error) &&
           tbToolFiles::Write(folder + "/menus/title.mnb", TitleLayout(), error) &&
           tbToolFiles::Write(folder + "/menus/titleScreen.anb", TitleBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/calibration.anb", CalibrationBundle(), error);
}

}  // namespace tbSampleFrontend
