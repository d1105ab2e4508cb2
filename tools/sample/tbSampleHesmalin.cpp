#include "tbSampleHesmalin.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleHesmalin {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;
using tbSamplePoints::Box;

constexpr float kPi = 3.14159265f;
constexpr int kBossW = 16, kBossH = 40;
constexpr unsigned kBossColour = 0xff8040a0u, kExColour = 0xff60a0d0u, kZovaColour = 0xff40b0b0u;
constexpr unsigned kCompanionColour = 0xff3080e0u;
constexpr unsigned kBallColour = 0xffe060f0u, kLanternColour = 0xff50d0f0u, kCandleColour = 0xff60c0f0u;

using tbSampleParts::Sequence;
/// The sequences of her first fight on the main bundle (and its body-swap copy).
constexpr Sequence kBossSequences[] = {
    {"windowSittingHeadTurned", 2, 0.3f},
    {"windowSitting", 2, 0.3f},
    {"idle", 2, 0.2f},
    {"idleBackward", 2, 0.2f},
    {"energyShotIntro", 3, 0.1f},
    {"energyChargeShotLoop", 2, 0.1f},
    {"dirtCastIntro", 3, 0.1f},
    {"dirtCastChargeLoop", 2, 0.1f},
    {"dirtCast", 3, 0.1f},
    {"dashUpIntro", 2, 0.05f},
    {"dashDownIntro", 2, 0.05f},
    {"dashUp", 2, 0.05f},
    {"dashDown", 2, 0.05f},
    {"dashUpOutro", 2, 0.05f},
    {"dashDownOutro", 2, 0.05f},
    {"jewelShatterIntro", 2, 0.2f},
    {"death", 2, 0.2f},
    {"jewelShatterIdle", 2, 0.2f},
    {"jumpRise", 2, 0.1f},
    {"fall", 2, 0.1f},
};
/// Her scene actor's sequences (the shot frames come with "shoot", as the boss's do).
constexpr Sequence kActorSequences[] = {
    {"idle", 2, 0.2f},
    {"idleBackward", 2, 0.2f},
    {"energyShotIntro", 3, 0.1f},
    {"energyChargeShotLoop", 2, 0.1f},
    {"jewelShatterIntro", 2, 0.2f},
    {"exit", 3, 0.1f},
    {"laugh", 2, 0.2f},
    {"dissappear", 3, 0.1f},
    {"cloakedSit", 2, 0.3f},
    {"cloakedRise", 3, 0.2f},
    {"cloakedIdleHidden", 2, 0.3f},
    {"cloakedIdleReveal", 3, 0.2f},
    {"appear", 3, 0.1f},
    {"transformIntro", 3, 0.1f},
    {"transformIdle", 2, 0.1f},
    {"transformOutro", 3, 0.1f},
    {"liftIntro", 3, 0.1f},
    {"lift", 2, 0.2f},
    {"liftBlow", 3, 0.1f},
};
/// The giant fight's reriru vovade: her fall out of the transformation, the catch and her
/// companion moves.
constexpr Sequence kCompanionSequences[] = {
    {"transform", 2, 0.1f},
    {"transformToFall", 2, 0.1f},
    {"fall", 2, 0.1f},
    {"fallLand", 3, 0.1f},
    {"fallSitUp2", 2, 0.2f},
    {"fallSitUp3", 2, 0.2f},
    {"idle", 2, 0.2f},
    {"run", 2, 0.1f},
    {"jumpRise", 2, 0.1f},
    {"jumpFall", 2, 0.1f},
    {"jumpRiseDizadiBlock", 2, 0.1f},
    {"jumpFallDizadiBlock", 2, 0.1f},
    {"jumpRiseDizadiPlatform", 2, 0.1f},
    {"jumpFallDizadiPlatform", 2, 0.1f},
};
constexpr int kCompanionW = 12, kCompanionH = 24;
/// The shots: the ball leaves on the second of three frames, at the angle of its direction
/// (0 points up, turning clockwise for her facing right).
struct Shot {
    const char* plain;
    const char* lantern;
    float angle;
};
constexpr Shot kShots[] = {
    {"energyShotForward", "energyShotLanternForward", -kPi / 2.0f},
    {"energyShotDownAngle", "energyShotLanternDownAngle", -3.0f * kPi / 4.0f},
    {"energyShotDown", "energyShotLanternDown", kPi},
    {"energyShotUp", "energyShotLanternUp", 0.0f},
    {"energyShotUpAngle", "energyShotLanternUpAngle", -kPi / 4.0f},
};
constexpr Sequence kExSequences[] = {
    {"Default", 1, 1.0f},
    {"idle", 2, 0.2f},
    {"energyShotLanternChargeIntro", 3, 0.1f},
    {"energyShotLanternChargeLoop", 2, 0.1f},
};
constexpr Sequence kZovaSequences[] = {
    {"Default", 1, 1.0f},
    {"throneArmSit", 2, 0.3f},
    {"idle", 2, 0.2f},
    {"towerBlockCastIntro", 3, 0.1f},
    {"towerBlockCastChargeLoop", 2, 0.1f},
    {"towerBlockCast", 3, 0.1f},
};

Writer::Picture Striped(int w, int h, unsigned colour, int stripe) {
    Writer::Picture p = Writer::SolidPicture(w, h, colour);
    for (int y = h / 2; y < h; ++y) p.pixels[size_t(y * w + stripe % (w - 2) + 1)] = 0xffe0e0e0u;
    return p;
}

/// Her boxes, about her centre.
void AddBossBoxes(Writer& out) {
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kBossW * 0.5f, kBossH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, kBossW * 0.5f, kBossH * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, kBossW * 0.5f + 2.0f, kBossH * 0.5f + 2.0f));
}

void AddSequences(Writer& out, const Sequence* rows, int count, unsigned colour, int* n) {
    for (int k = 0; k < count; ++k) {
        const Sequence& s = rows[k];
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(Striped(kBossW, kBossH, colour, (*n)++ * 3), -kBossW * 0.5f, -kBossH * 0.5f);
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
}

void AddShots(Writer& out, bool lantern, unsigned colour, int* n) {
    for (const Shot& shot : kShots) {
        const int sequence = out.AddSequence(lantern ? shot.lantern : shot.plain);
        for (int i = 0; i < 3; ++i) {
            const int f = out.AddFrame(Striped(kBossW, kBossH, colour, (*n)++ * 3), -kBossW * 0.5f, -kBossH * 0.5f);
            if (i == 1) out.AddFrameNode(f, Node::PointValue("shoot", kShootX, kShootY, shot.angle));
            out.AddSequenceFrame(sequence, f, 0.1f);
        }
    }
}

std::vector<uint8> BossBundle(unsigned colour) {
    Writer out;
    int n = 0;
    AddSequences(out, kBossSequences, int(sizeof(kBossSequences) / sizeof(kBossSequences[0])), colour, &n);
    AddShots(out, false, colour, &n);
    // The blow: the candles go out on the frame that carries "blown".
    const int blow = out.AddSequence("windowSittingBlow");
    for (int i = 0; i < 3; ++i) {
        const int f = out.AddFrame(Striped(kBossW, kBossH, colour, n++ * 3), -kBossW * 0.5f, -kBossH * 0.5f);
        if (i == 1) out.AddFrameNode(f, Node::Point("blown", 0.0f, 0.0f));
        out.AddSequenceFrame(blow, f, 0.2f);
    }
    AddBossBoxes(out);
    return out.Build();
}

std::vector<uint8> ExBundle() {
    Writer out;
    int n = 0;
    AddSequences(out, kExSequences, int(sizeof(kExSequences) / sizeof(kExSequences[0])), kExColour, &n);
    AddShots(out, true, kExColour, &n);
    AddBossBoxes(out);
    return out.Build();
}

std::vector<uint8> ZovaBundle() {
    Writer out;
    int n = 0;
    AddSequences(out, kZovaSequences, int(sizeof(kZovaSequences) / sizeof(kZovaSequences[0])), kZovaColour, &n);
    AddBossBoxes(out);
    return out.Build();
}

std::vector<uint8> ActorBundle(unsigned colour) {
    Writer out;
    int n = 0;
    AddSequences(out, kActorSequences, int(sizeof(kActorSequences) / sizeof(kActorSequences[0])), colour, &n);
    const int shot = out.AddSequence("energyShotDownAngle");
    for (int i = 0; i < 3; ++i) {
        const int f = out.AddFrame(Striped(kBossW, kBossH, colour, n++ * 3), -kBossW * 0.5f, -kBossH * 0.5f);
        if (i == 1) out.AddFrameNode(f, Node::PointValue("shoot", kShootX, kShootY, -3.0f * kPi / 4.0f));
        out.AddSequenceFrame(shot, f, 0.1f);
    }
    return out.Build();
}

std::vector<uint8> CompanionBundle() {
    Writer out;
    for (const Sequence& s : kCompanionSequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(Striped(kCompanionW, kCompanionH, kCompanionColour, i * 3), -kCompanionW * 0.5f,
                                       -kCompanionH * 0.5f);
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kCompanionW * 0.5f, kCompanionH * 0.5f));
    out.AddBundleNode(
        Node::Rect("defense_collision", 0.0f, 0.0f, kCompanionW * 0.5f + 2.0f, kCompanionH * 0.5f + 2.0f));
    return out.Build();
}

/// A ball: the diagonal and the axis sprite, its burst, and the boxes of both campaigns' attacks.
std::vector<uint8> BallBundle(unsigned colour) {
    Writer out;
    const int angled = out.AddSequence("energyBallAngle");
    out.AddSequenceFrame(angled, out.AddFrame(Writer::DiscPicture(10, colour), -5.0f, -5.0f), 0.1f);
    const int axis = out.AddSequence("energyBall");
    out.AddSequenceFrame(axis, out.AddFrame(Writer::DiscPicture(10, colour), -5.0f, -5.0f), 0.1f);
    const int contact = out.AddSequence("contact");
    for (int i = 0; i < 3; ++i) {
        const int size = 12 + 4 * i;
        out.AddSequenceFrame(contact, out.AddFrame(Writer::DiscPicture(size, colour), -size * 0.5f, -size * 0.5f),
                             0.05f);
    }
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    out.AddBundleNode(Node::Rect("attack_collision_ex", 0.0f, 0.0f, 5.0f, 5.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 5.0f, 5.0f));
    return out.Build();
}

std::vector<uint8> OneSequence(const char* name, int w, int h, unsigned colour) {
    Writer out;
    const int s = out.AddSequence(name);
    out.AddSequenceFrame(s, out.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, -h * 0.5f), 1.0f);
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    return out.Build();
}

std::vector<uint8> GigaFireballBundle() {
    Writer out;
    const struct {
        const char* name;
        int size, frames;
        unsigned colour;
    } rows[] = {
        {"smallProjectile", 8, 1, 0xfff08030u},        {"fireball", 14, 1, 0xfff05020u},
        {"fireballMinimal", 14, 1, 0xffc05020u},       {"smallProjectileContact", 10, 3, 0xfff0c060u},
        {"fireballExplode", 16, 3, 0xfff0a040u},       {"fireballExplodeMinimal", 16, 2, 0xffc08040u},
        {"fireBallToBallContact", 12, 3, 0xfffff080u}, {"fireBallToBallContactMinimal", 12, 2, 0xffc0c080u},
    };
    for (const auto& r : rows) {
        const int s = out.AddSequence(r.name);
        for (int f = 0; f < r.frames; ++f) {
            const int size = r.size + 2 * f;
            out.AddSequenceFrame(s, out.AddFrame(Writer::DiscPicture(size, r.colour), -size * 0.5f, -size * 0.5f),
                                 0.05f);
        }
    }
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 5.0f, 5.0f));
    return out.Build();
}

std::vector<uint8> PillarBundle() {
    Writer out;
    const int w = 48, h = 64;
    const int s = out.AddSequence("idle");
    out.AddSequenceFrame(s, out.AddFrame(Writer::SolidPicture(w, h, 0xff8a8478u), -w * 0.5f, -h * 0.5f), 1.0f);
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    return out.Build();
}

/// The giant: a gown widening to the hem, her hands and mouth as the shots' emission points.
constexpr int kGigaW = 120, kGigaH = 140;
constexpr Sequence kGigaSequences[] = {
    {"idle", 2, 0.2f},
    {"eyesIntro", 3, 0.3f},
    {"mightyRoarIntro", 2, 0.1f},
    {"mightyRoar", 2, 0.1f},
    {"leftHandRaise", 2, 0.1f},
    {"rightHandRaise", 2, 0.1f},
    {"bothHandsRaise", 2, 0.1f},
    {"leftHandRaisedIdle", 2, 0.2f},
    {"rightHandRaisedIdle", 2, 0.2f},
    {"bothHandsRaisedIdle", 2, 0.2f},
    {"leftHandLower", 2, 0.1f},
    {"rightHandLower", 2, 0.1f},
    {"bothHandsLower", 2, 0.1f},
    {"fall", 2, 0.1f},
    {"pillarStomp", 2, 0.2f},
    {"rise", 2, 0.2f},
};

Writer::Picture GigaGown(unsigned colour, int stripe) {
    Writer::Picture p = Writer::ShapePicture(kGigaW, kGigaH, colour, [](int32 x, int32 y) {
        // Narrow at the head (top rows), widening down to the hem.
        const float half = 16.0f + 44.0f * float(y) / float(kGigaH);
        return std::abs(float(x) - kGigaW * 0.5f) <= half;
    });
    for (int y = kGigaH / 3; y < kGigaH; ++y) p.pixels[size_t(y * kGigaW + kGigaW / 2 + stripe % 8)] = 0xffe0e0e0u;
    return p;
}

std::vector<uint8> GigaBundle() {
    Writer out;
    int shade = 0;
    for (const Sequence& s : kGigaSequences) {
        const int sequence = out.AddSequence(s.name);
        const bool eyes = std::string(s.name) == "eyesIntro";
        for (int i = 0; i < s.frames; ++i) {
            const int f = eyes ? out.AddFrame(Writer::SolidPicture(40, 8, 0xfff04040u), -20.0f, -58.0f)
                               : out.AddFrame(GigaGown(0xff7a3090u, shade++), -kGigaW * 0.5f, -kGigaH * 0.5f);
            out.AddFrameNode(f, Node::Point("mouthEmission", 0.0f, 48.0f));
            out.AddFrameNode(f, Node::Point("leftHandEmission", -48.0f, 24.0f));
            out.AddFrameNode(f, Node::Point("rightHandEmission", 48.0f, 24.0f));
            // The eyes shake the screen as they open.
            if (eyes && i == 1) out.AddFrameNode(f, Node::Point("shake", 0.0f, 0.0f));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kGigaW * 0.4f, kGigaH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, -20.0f, kGigaW * 0.4f, kGigaH * 0.3f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, kGigaW * 0.45f, kGigaH * 0.5f));
    return out.Build();
}

/// Four stones of the breaking tower, one a frame.
std::vector<uint8> TowerDebrisBundle() {
    Writer out;
    const int s = out.AddSequence("towerDebris");
    for (int i = 0; i < 4; ++i) {
        const int size = 4 + 2 * i;
        out.AddSequenceFrame(
            s, out.AddFrame(Writer::SolidPicture(size, size - 1, 0xff6a6258u), -size * 0.5f, -size * 0.5f), 0.1f);
    }
    return out.Build();
}

std::vector<uint8> GigaDieBundle() {
    Writer out;
    const int s = out.AddSequence("Default");
    out.AddSequenceFrame(s, out.AddFrame(GigaGown(0xff503070u, 0), -kGigaW * 0.5f, -kGigaH * 0.5f), 1.0f);
    return out.Build();
}

std::vector<uint8> JewelFragmentsBundle() {
    Writer out;
    const int s = out.AddSequence("flash");
    out.AddSequenceFrame(s, out.AddFrame(Writer::SolidPicture(4, 4, 0xfff060f0u), -2.0f, -2.0f), 0.05f);
    out.AddSequenceFrame(s, out.AddFrame(Writer::SolidPicture(3, 3, 0xffffffffu), -1.5f, -1.5f), 0.05f);
    return out.Build();
}

/// The candle: lit, blown out, and out.
std::vector<uint8> CandleBundle() {
    Writer out;
    const int lit = out.AddSequence("idle");
    for (int i = 0; i < 2; ++i) {
        out.AddSequenceFrame(lit, out.AddFrame(Writer::SolidPicture(6, 12 + i, kCandleColour), -3.0f, -12.0f), 0.2f);
    }
    const int blow = out.AddSequence("blowOut");
    for (int i = 0; i < 3; ++i) {
        out.AddSequenceFrame(blow, out.AddFrame(Writer::SolidPicture(6, 12 - 2 * i, kCandleColour), -3.0f, -12.0f),
                             0.1f);
    }
    const int off = out.AddSequence("off");
    out.AddSequenceFrame(off, out.AddFrame(Writer::SolidPicture(6, 6, 0xff405060u), -3.0f, -6.0f), 1.0f);
    return out.Build();
}

// --- The arenas -----------------------------------------------------------------------------

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeCandle = 46, kTypeHesmalin = 167, kTypeChallengePoint = 0;
constexpr const char* kGiantChallengeState = "GAMESTATE_CHALLENGE_GIGADDVK";
constexpr unsigned kTileColor = 0xff504068u;

/// The layers her fight names; only "PF" carries tiles (the walls).
constexpr const char* kEmptyLayers[] = {
    "PF_BG2",       "stainedGlass", "stainedGlassCrack1", "stainedGlassCrack2", "stainedGlassCrack3", "BG",
    "BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3",       "BGSpaceRain4",       "BGSpaceRain5",       "BGSpaceRain6",
    "PF_BG",        "darkness"};

/// Both walls, reaching down past the pit; the pit's ground under her floor is the "death_pit"
/// layer, which the alchemist's ending opens.
std::vector<Shape> Solids() {
    return {Box(kLeft - 1.6f, kLeft, kTop, kPitTop - 2.4f), Box(kRight, kRight + 1.6f, kTop, kPitTop - 2.4f)};
}

tbLayerWriter Layers() {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    tbLayerWriter::Image sheet;
    sheet.width = kTilePixels;
    sheet.height = kTilePixels;
    sheet.compress = true;
    sheet.pixels.assign(kTilePixels * kTilePixels, kTileColor);
    const uint32 image = w.AddImage(sheet);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    auto layer = [&](const char* name, bool tiles) {
        tbLayerWriter::Layer l;
        l.name = name;
        l.batches = {{1, image, 0, 0, uv}};
        l.roomsAcross = 1;
        l.roomsDown = 1;
        l.originX = kLeft + 0.8f;
        l.originY = kTop - 0.8f;
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        for (uint32 y = 0; tiles && y < kRoomH; ++y) {
            room[y * kRoomW] = kTile;
            room[y * kRoomW + kRoomW - 1] = kTile;
        }
        l.rooms.push_back(room);
        w.AddLayer(l);
    };
    layer("PF", true);
    for (const char* name : kEmptyLayers) layer(name, false);
    return w;
}

tbLevelWriter Level(bool giantChallenge) {
    tbLevelWriter w =
        tbSampleArena::ArenaLevel(Solids(), {{"death_pit", 0x1, 0x2, {Box(kLeft, kRight, kPitTop, kPitTop - 2.4f)}}},
                                  {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}, kStartX, kStartY);
    using tbSampleArena::Permanent;
    w.AddSpawnPoint(Permanent(tbSamplePoints::At("hesmalin", kTypeHesmalin, kSeatX, kSeatY, {}, 0.0f)));
    for (float x : {kSeatX - kCandleX, kSeatX + kCandleX}) {
        w.AddSpawnPoint(Permanent(tbSamplePoints::At("candle", kTypeCandle, x, kSeatY - 1.6f,
                                                     {{"animResource", kCandlePath}, {"animSequence", "idle"}})));
    }
    if (giantChallenge) {
        // The giant acolyte's challenge: the reaper starts at her late start, below her floor
        // where the giant's rail chase begins at once.
        w.AddSpawnPoint(Permanent(tbSamplePoints::At(
            "challengeStart", kTypeChallengePoint, kStartX, kStartY,
            {{"challenge", kGiantChallengeState}, {"goal", "defeatBoss"}, {"player", "DDVK"}, {"bossValue", "2"}},
            0.0f)));
    }
    return w;
}

bool WriteArena(const std::string& folder, const char* pakName, const char* levelPath, const char* layerPath,
                std::string* error, bool giantChallenge = false) {
    const std::vector<uint8> layers = Layers().Build(error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    return pak.AddFile(levelPath, Level(giantChallenge).Build(), false, error) &&
           pak.AddFile(layerPath, layers, false, error) && pak.WriteFile(folder + "/" + pakName, error);
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/NPCs", "/playerDevove", "/levels/tower", "/effects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    auto put = [&](const char* path, const std::vector<uint8>& bytes) {
        return tbToolFiles::Write(folder + "/" + path, bytes, error);
    };
    return put(kBossPath, BossBundle(kBossColour)) && put(kBossSwapPath, BossBundle(0xffa050c0u)) &&
           put(kExPath, ExBundle()) && put(kZovaPath, ZovaBundle()) && put(kActorPath, ActorBundle(kBossColour)) &&
           put(kNpcPath, ActorBundle(0xff9048b0u)) && put(kNpcSwapPath, ActorBundle(0xffa050c0u)) &&
           put(kCloakPath, ActorBundle(0xff403050u)) && put(kBirdKingPath, ActorBundle(0xff40b0b0u)) &&
           put(kCompanionPath, CompanionBundle()) && put(kCompanionSwapPath, CompanionBundle()) &&
           put(kBallPath, BallBundle(kBallColour)) && put(kLanternBallPath, BallBundle(kLanternColour)) &&
           put(kSparklerPath, OneSequence("Default", 8, 8, 0xfff0f080u)) && put(kCandlePath, CandleBundle()) &&
           put(kJewelFragmentsPath, JewelFragmentsBundle()) && put(kPillarPath, PillarBundle()) &&
           put(kGigaFireballPath, GigaFireballBundle()) && put(kGigaPath, GigaBundle()) &&
           put(kGigaDiePath, GigaDieBundle()) && put(kTowerDebrisPath, TowerDebrisBundle());
}

bool Write(const std::string& folder, std::string* error) {
    // The tower top's second version is the same level.
    return WriteBundles(folder, error) &&
           WriteArena(folder, kChallengePak, kChallengeLevelPath, kChallengeLayerPath, error) &&
           WriteArena(folder, kTowerPak, kTowerLevelPath, kTowerLayerPath, error) &&
           WriteArena(folder, kTowerV2Pak, kTowerV2LevelPath, kTowerV2LayerPath, error) &&
           WriteArena(folder, kGiantChallengePak, kGiantChallengeLevelPath, kGiantChallengeLayerPath, error, true) &&
           WriteArena(folder, kGiantChallengeV2Pak, kGiantChallengeV2LevelPath, kGiantChallengeV2LayerPath, error,
                      true);
}

}  // namespace tbSampleHesmalin
