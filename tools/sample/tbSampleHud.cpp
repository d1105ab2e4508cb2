#include "tbSampleHud.h"

#include <functional>

#include "player/HealthHUD.h"
#include "tbAnbBundleWriter.h"
#include "tbFontBuilder.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

const char* const kBorders[tbSampleHud::kBorderCount] = {
    "HUD/HUD_border.anb",
    "HUD/HUD_border5_3.anb",
    "HUD/HUD_border_devove.anb",
    "HUD/HUD_border5_3_devove.anb",
    "HUD/HUD_border_devedid.anb",
    "HUD/HUD_border5_3_devedid.anb",
    "HUD/HUD_border_devedidNGPlus.anb",
    "HUD/HUD_border5_3_devedidNGPlus.anb",
    "HUD/HUD_border_zova.anb",
    "HUD/HUD_border5_3_zova.anb",
    "HUD/HUD_border_zovaNGPlus.anb",
    "HUD/HUD_border5_3_zovaNGPlus.anb",
    "HUD/HUD_border_coop.anb",
};

const char* const kCaptions[] = {"ENG", "FRA", "ITA", "GER", "SPA", "RUS", "BRP", "CHS"};
const char* const kMeterSequences[] = {"devoveMeter", "devoveMeterDanger", "devoveMeterOverheat", "devedidMeter"};

Writer::Picture tbSampleHudDraw(int32 w, int32 h, const std::function<uint32(int32, int32)>& colour) {
    Writer::Picture p = Writer::SolidPicture(w, h, 0);
    for (int32 y = 0; y < h; ++y) {
        for (int32 x = 0; x < w; ++x) p.pixels[size_t(y * w + x)] = colour(x, y);
    }
    return p;
}

int32 tbSampleHudAddCentred(Writer& w, const Writer::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

void AddStill(Writer& w, const std::string& name, int32 frame) {
    const int32 s = w.AddSequence(name);
    w.AddSequenceFrame(s, frame, 1.0f);
}

/// The caption block of the HUD border, its language's three letters centred on it.
Writer::Picture CaptionPicture(const std::string& language) {
    constexpr int32 kWidth = 40, kHeight = 8, kLetterWidth = 3, kLetterHeight = 5, kAdvance = 4;
    const int32 left = (kWidth - int32(language.size()) * kAdvance + 1) / 2, top = (kHeight - kLetterHeight) / 2;
    return tbSampleHudDraw(kWidth, kHeight, [&](int32 x, int32 y) -> uint32 {
        const int32 c = (x - left) / kAdvance, cx = (x - left) % kAdvance, cy = y - top;
        const bool dot = x >= left && c < int32(language.size()) && cx < kLetterWidth && cy >= 0 &&
                         cy < kLetterHeight && tbFontBuilder::LetterDot(uint32(uint8(language[size_t(c)])), cx, cy);
        return dot ? tbSampleHud::kCaptionLetterColor : tbSampleHud::kCaptionColor;
    });
}

/// A border: two bars along the top edge of the screen in `colour`, with the caption a block in
/// its middle.
std::vector<uint8> BorderBundle(uint32 colour) {
    Writer w;
    const int32 border = tbSampleHudAddCentred(
        w, tbSampleHudDraw(400, 24, [=](int32, int32 y) -> uint32 { return (y < 3 || y >= 21) ? colour : 0u; }));
    for (const char* name : {"Border", "Border_Fancy", "Border_3DS", "Border_3DS_Fancy"}) AddStill(w, name, border);
    for (const char* name : kCaptions) {
        const int32 caption = tbSampleHudAddCentred(w, CaptionPicture(name));
        AddStill(w, name, caption);
        AddStill(w, std::string(name) + "_Fancy", caption);
    }
    return w.Build();
}

}  // namespace

namespace tbSampleHud {

const char* GetBorderPath(int32 index) { return (index >= 0 && index < kBorderCount) ? kBorders[index] : nullptr; }

void AddHudSequences(Writer* writer) {
    Writer& w = *writer;
    // Full, half and empty bubbles, then the second layer (or bonus) full, half and empty.
    auto bubbles = [&](uint32 colour) {
        std::vector<int32> frames;
        for (int32 fill : {8, 4, 0, 8, 4, 0}) {
            const bool second = frames.size() >= 3;
            const uint32 layer = second ? 0xffffffffu : colour;
            // The second layer lies over the first: its empty part lets the first show.
            const uint32 empty = second ? 0u : kBubbleEmptyColor;
            frames.push_back(tbSampleHudAddCentred(w, tbSampleHudDraw(8, 8, [=](int32 x, int32 y) -> uint32 {
                                                       if (x == 0 || y == 0 || x == 7 || y == 7) return 0xff000000u;
                                                       return x <= fill ? layer : empty;
                                                   })));
        }
        return frames;
    };
    const std::vector<int32> player = bubbles(kBubbleColor), boss = bubbles(kBossColor);
    for (int32 kind = 0; kind < HealthHUD::kKindCount; ++kind) {
        const std::vector<int32>& frames = HealthHUD::IsBossKind(kind) ? boss : player;
        const int32 s = w.AddSequence(HealthHUD::GetSequenceName(kind));
        for (int32 f : frames) w.AddSequenceFrame(s, f, 1.0f);
    }
    const int32 piece = tbSampleHudAddCentred(w, tbSampleHudDraw(13, 6, [](int32, int32) { return kMeterColor; }));
    // The bar is one pip wide: the meter stretches it by the pips it lights, so a wider picture
    // would run far past the frame.
    const int32 pip = tbSampleHudAddCentred(w, tbSampleHudDraw(1, 4, [](int32, int32) { return kMeterColor; }));
    for (const char* name : kMeterSequences) AddStill(w, name, pip);
    // The frame takes its first, middle and last piece by frame number.
    const int32 meterFrame = w.AddSequence("devoveMeterFrame");
    for (int32 i = 0; i < 3; ++i) w.AddSequenceFrame(meterFrame, piece, 1.0f);
    const int32 unlit = tbSampleHudAddCentred(w, tbSampleHudDraw(8, 8, [](int32, int32) { return 0xff606060u; }));
    const int32 lit = tbSampleHudAddCentred(w, tbSampleHudDraw(8, 8, [](int32, int32) { return 0xff40e040u; }));
    const int32 gem = w.AddSequence("gem");
    w.AddSequenceFrame(gem, unlit, 1.0f);
    w.AddSequenceFrame(gem, lit, 1.0f);
    // The king map's stage coins, collected and still to find.
    AddStill(w, "mapCoinIcon", lit);
    AddStill(w, "mapCoinIconEmpty", unlit);
}

bool Write(const std::string& folder, std::string* error) {
    for (int32 i = 0; i < kBorderCount; ++i) {
        // Files of the 5:3 layout carry "5_3" in their names.
        const bool tall = std::string(kBorders[i]).find("5_3") != std::string::npos;
        if (!tbToolFiles::Write(folder + "/" + kBorders[i], BorderBundle(tall ? kBorderTallColor : kBorderColor),
                                error))
            return false;
    }
    Writer potions;
    const int32 count = potions.AddSequence("Default");
    for (int32 i = 0; i < 11; ++i) {
        const int32 pips = i + 1;
        potions.AddSequenceFrame(
            count,
            tbSampleHudAddCentred(
                potions,
                tbSampleHudDraw(24, 4, [=](int32 x, int32) -> uint32 { return x / 2 < pips ? 0xff3030f0u : 0u; })),
            1.0f);
    }
    Writer arena;
    AddStill(arena, "hud", tbSampleHudAddCentred(arena, tbSampleHudDraw(400, 24, [](int32, int32 y) -> uint32 {
                                                     return y < 3 ? kBorderColor : 0u;
                                                 })));
    AddStill(arena, "ENG", tbSampleHudAddCentred(arena, CaptionPicture("ENG")));
    return tbToolFiles::Write(folder + "/HUD/healthBagsCount.anb", potions.Build(), error) &&
           tbToolFiles::Write(folder + "/HUD/passby_arena_HUD.anb", arena.Build(), error);
}

}  // namespace tbSampleHud
