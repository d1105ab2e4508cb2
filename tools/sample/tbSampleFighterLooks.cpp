#include "tbSampleFighterLooks.h"

#include "tbSampleBattleGym.h"
#include "versus/BattleSettings.h"
#include "tbSampleDevScreens.h"
#include "tbToolFiles.h"

namespace tbSampleFighterLooks {

namespace {

using Writer = tbAnbBundleWriter;
using Mark = bool (*)(int32 x, int32 y);

/// The art's square, in pixels.
constexpr int32 kArtSize = 64;
/// How far the box icon stands above its origin, in pixels, and how many rows of its feet it
/// leaves out: it fits between the fighter's name over it and the key hints under it.
constexpr f32 kIconRise = 2.0f;
constexpr int32 kIconFeetRows = 4;
/// The box icon's step: how far it rises, in pixels, and how long each pose is held.
constexpr f32 kIconStep = 1.0f, kIconStepSeconds = 0.2f;

// RGBA words, red in the lowest byte: twenty hues a wheel's eighteenth apart, light and dark in
// turn, so that neighbours differ in shade as well as hue.
constexpr uint32 kBodyColours[kFighterCount] = {
    0xff4444e4u,  // the digger: red
    0xff1947b3u,  // the alchemist: rust
    0xff44a4e4u,  // the reaper: orange
    0xff19a3b3u,  // the king: olive
    0xff44e4c4u,  // the shield fighter: lime
    0xff19b366u,  // the dark digging knight: grass
    0xff44e464u,  // the rapier fighter: light green
    0xff29b319u,  // the claw fighter: green
    0xff84e444u,  // the diving suit: mint
    0xff85b319u,  // the spade knight: teal
    0xffe4e444u,  // the pumbis: cyan
    0xffb38519u,  // the floating sorceress: sea blue
    0xffe48444u,  // the whip fighter: sky blue
    0xffb32919u,  // the boomerang fighter: deep blue
    0xffe44464u,  // the hat knight: violet
    0xffb31966u,  // the lightning sorcerer: purple
    0xffe444c4u,  // the alchemist girl: pink
    0xffa319b3u,  // the dark boomerang knight: plum
    0xffa444e4u,  // the shield-and-thrust knight: rose
    0xff4719b3u,  // the tospel: crimson
};

/// How a battle palette choice shades the fighter's colours: toward `towards` by `amount`. The
/// first is the fighter's own; the lighter one is the one a second player of it gets.
struct Shade {
    uint32 towards;
    f32 amount;
};
constexpr Shade kChoiceShades[BattleSettings::kPaletteChoices] = {
    {0xffffffffu, 0.0f}, {0xffffffffu, 0.45f}, {0xff000000u, 0.45f}, {0xff30c0ffu, 0.5f}};
/// The trim (the feet, the reaching arm) is the body's colour at this brightness.
constexpr f32 kTrimBrightness = 0.55f;

uint32 Mix(uint32 from, uint32 to, f32 amount) {
    uint32 out = 0xff000000u;
    for (int32 shift = 0; shift < 24; shift += 8) {
        const f32 a = f32((from >> shift) & 0xffu), b = f32((to >> shift) & 0xffu);
        out |= uint32(a + (b - a) * amount + 0.5f) << shift;
    }
    return out;
}

bool Within(int32 v, int32 low, int32 high) { return v >= low && v <= high; }

bool Disc(int32 x, int32 y, int32 cx, int32 cy, int32 r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// The marks, in pixels of the art's square (y down), each held in the hand at the figure's right
// or worn on its head.
bool Shovel(int32 x, int32 y) {
    return (Within(x, 50, 52) && Within(y, 14, 50)) || (Within(x, 46, 56) && Within(y, 50, 60));
}
bool Flask(int32 x, int32 y) { return (Within(x, 49, 53) && Within(y, 28, 36)) || Disc(x, y, 51, 44, 8); }
bool Scythe(int32 x, int32 y) {
    return (Within(x, 50, 52) && Within(y, 6, 62)) || (Within(x, 34, 52) && Within(y, 6, 9)) ||
           (Within(x, 34, 37) && Within(y, 10, 14));
}
bool Crown(int32 x, int32 y) {
    return Within(x, 21, 43) && (Within(y, 6, 10) || (Within(y, 0, 5) && (x - 21) % 6 < 2));
}
bool Shield(int32 x, int32 y) { return (Within(x, 4, 24) && Within(y, 30, 50)) || Disc(x, y, 14, 50, 10); }
bool Horns(int32 x, int32 y) {
    return Within(y, 0, 10) && (Within(x, 16 + y / 3, 20 + y / 3) || Within(x, 44 - y / 3, 48 - y / 3));
}
bool Rapier(int32 x, int32 y) {
    return (Within(x, 47, 63) && Within(y, 41, 42)) || (Within(x, 46, 47) && Within(y, 37, 46));
}
bool Claws(int32 x, int32 y) {
    return Within(x, 46, 60) && (Within(y, 38, 39) || Within(y, 44, 45) || Within(y, 50, 51));
}
bool Helmet(int32 x, int32 y) {
    const int32 d = (x - 32) * (x - 32) + (y - 20) * (y - 20);
    return (d >= 144 && d <= 256) || Disc(x, y, 36, 18, 4);
}
bool Spade(int32 x, int32 y) {
    return (Within(x, 50, 52) && Within(y, 12, 44)) ||
           (Within(y, 44, 60) && x - 51 <= (60 - y) / 2 && 51 - x <= (60 - y) / 2);
}
bool Wrench(int32 x, int32 y) {
    const bool head = Disc(x, y, 51, 26, 7) && !Disc(x, y, 51, 26, 3) && !(Within(x, 49, 53) && y < 26);
    return head || (Within(x, 49, 53) && Within(y, 32, 60));
}
bool Orb(int32 x, int32 y) { return Disc(x, y, 53, 38, 8) && !Disc(x, y, 55, 36, 2); }
bool Whip(int32 x, int32 y) { return Within(x, 46, 63) && Within(y - 44 - ((x / 4) % 2 == 0 ? 3 : -3), 0, 2); }
bool Boomerang(int32 x, int32 y) {
    return Within(x, 46, 58) && (Within((y - 28) - (x - 46), -2, 2) || Within((52 - y) - (x - 46), -2, 2));
}
bool TopHat(int32 x, int32 y) {
    return (Within(x, 24, 40) && Within(y, 0, 6)) || (Within(x, 16, 48) && Within(y, 7, 9));
}
bool Bolt(int32 x, int32 y) {
    return (Within(y, 18, 30) && Within(x, 54 - (y - 18) / 2, 59 - (y - 18) / 2)) ||
           (Within(y, 30, 33) && Within(x, 46, 60)) ||
           (Within(y, 33, 48) && Within(x, 54 - (y - 33) / 2, 58 - (y - 33) / 2));
}
bool Book(int32 x, int32 y) { return Within(x, 46, 62) && Within(y, 36, 50) && x != 54; }
bool Flame(int32 x, int32 y) { return Disc(x, y, 32, 5, 5) || (Within(y, 0, 4) && Within(x, 31, 33)); }
bool Anchor(int32 x, int32 y) {
    return (Within(x, 50, 52) && Within(y, 26, 54)) || (Within(x, 45, 57) && Within(y, 30, 32)) ||
           (Within(x, 43, 59) && Within(y, 52, 54)) || (Disc(x, y, 51, 22, 4) && !Disc(x, y, 51, 22, 2));
}
bool Bow(int32 x, int32 y) {
    const int32 d = (x - 40) * (x - 40) + (y - 42) * (y - 42);
    return (x >= 50 && d >= 196 && d <= 289) || (x == 50 && Within(y, 28, 56));
}

/// Each fighter's mark, by its row: what it fights with or wears.
constexpr Mark kMarks[kFighterCount] = {Shovel, Flask, Scythe, Crown,     Shield, Horns, Rapier, Claws, Helmet, Spade,
                                        Wrench, Orb,   Whip,   Boomerang, TopHat, Bolt,  Book,   Flame, Anchor, Bow};

bool IsFighter(int32 entry) { return entry >= 0 && entry < kFighterCount; }

/// The picture at half size: a pixel of the half is the mark where any of its four is, else the
/// body where any is, so that the thin marks stay.
Writer::Picture Halved(const Writer::Picture& full) {
    Writer::Picture half = Writer::SolidPicture(full.width / 2, full.height / 2, 0u);
    for (int32 y = 0; y < half.height; ++y) {
        for (int32 x = 0; x < half.width; ++x) {
            uint32& out = half.pixels[size_t(y * half.width + x)];
            for (int32 k = 0; k < 4; ++k) {
                const uint32 in = full.pixels[size_t((2 * y + k / 2) * full.width + 2 * x + k % 2)];
                if (in == kMarkColour || (in != 0u && out == 0u)) out = in;
            }
        }
    }
    return half;
}

}  // namespace

uint32 BodyColour(int32 entry) { return IsFighter(entry) ? kBodyColours[entry] : 0u; }

bool FindBattlePalette(int32 palette, int32* entry, int32* choice) {
    for (int32 e = 0; e < kFighterCount; ++e) {
        const int32 first = BattleSettings::GetCharacterPalette(e);
        if (first < 0 || palette < first || palette >= first + BattleSettings::kPaletteChoices) continue;
        *entry = e;
        *choice = palette - first;
        return true;
    }
    return false;
}

uint32 BattleColour(int32 entry, int32 choice, int32 place) {
    if (!IsFighter(entry) || choice < 0 || choice >= BattleSettings::kPaletteChoices) return 0u;
    uint32 own = 0u;
    if (place == tbSampleBattleGym::kFighterBodyPlace) own = kBodyColours[entry];
    if (place == tbSampleBattleGym::kFighterTrimPlace)
        own = Mix(kBodyColours[entry], 0xff000000u, 1.0f - kTrimBrightness);
    if (place == tbSampleBattleGym::kFighterEyePlace) own = kMarkColour;
    return own == 0u ? 0u : Mix(own, kChoiceShades[choice].towards, kChoiceShades[choice].amount);
}

std::string IconPath(int32 entry) {
    return std::string("battle/characterIcon_") + tbSampleDevScreens::FighterName(entry) + ".anb";
}

std::string ArtPath(int32 entry) {
    return std::string("battle/characterArt_") + tbSampleDevScreens::FighterName(entry) + ".anb";
}

bool IsFigurePixel(int32 x, int32 y) {
    const int32 dx = x - 32, dy = y - 20;
    return dx * dx + dy * dy < 144 || (y > 34 && x > 18 && x < 46);
}

Writer::Picture ArtPicture(int32 entry) {
    Writer::Picture p = Writer::SolidPicture(kArtSize, kArtSize, 0u);
    if (!IsFighter(entry)) return p;
    const Mark mark = kMarks[entry];
    for (int32 y = 0; y < kArtSize; ++y) {
        for (int32 x = 0; x < kArtSize; ++x) {
            uint32& pixel = p.pixels[size_t(y * kArtSize + x)];
            if (IsFigurePixel(x, y)) pixel = kBodyColours[entry];
            if (mark(x, y)) pixel = kMarkColour;
        }
    }
    return p;
}

std::vector<uint8> IconBundle(int32 entry) {
    Writer w;
    Writer::Picture p = Halved(ArtPicture(entry));
    p.height -= kIconFeetRows;
    p.pixels.resize(size_t(p.width * p.height));
    // It steps in place while its player chooses it, and stands still once chosen.
    const f32 top = -p.height * 0.5f - kIconRise;
    const int32 stand = w.AddFrame(p, -p.width * 0.5f, top);
    const int32 step = w.AddFrame(p, -p.width * 0.5f, top - kIconStep);
    const int32 choosing = w.AddSequence("characterSelectIcon");
    w.AddSequenceFrame(choosing, step, kIconStepSeconds);
    w.AddSequenceFrame(choosing, stand, kIconStepSeconds);
    w.AddSequenceFrame(w.AddSequence("idle"), stand, 1.0f);
    return w.Build();
}

std::vector<uint8> ArtBundle(int32 entry) {
    Writer w;
    const Writer::Picture p = ArtPicture(entry);
    const int32 art = w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
    for (const char* name : {"characterSelectIcon", "idle", "Default"})
        w.AddSequenceFrame(w.AddSequence(name), art, 1.0f);
    return w.Build();
}

void AddFighterSequences(tbAnbBundleWriter& w, std::vector<std::string>* own, int32 entry) {
    // The grid cell and the match's plate show the art at half size, the size of a plate's portrait.
    const Writer::Picture p = Halved(ArtPicture(entry));
    const int32 portrait = w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
    w.AddSequenceFrame(w.AddSequence("Default"), portrait, 1.0f);
    own->push_back("Default");
    tbSampleBattleGym::AddFighterSequences(w, *own);
}

bool Write(const std::string& folder, std::string* error) {
    for (int32 entry = 0; entry < kFighterCount; ++entry) {
        const std::string art = folder + "/" + ArtPath(entry), icon = folder + "/" + IconPath(entry);
        if (!tbToolFiles::MakeDirsFor(art, error) || !tbToolFiles::Write(art, ArtBundle(entry), error) ||
            !tbToolFiles::Write(icon, IconBundle(entry), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace tbSampleFighterLooks
