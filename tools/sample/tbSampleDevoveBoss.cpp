#include "tbSampleDevoveBoss.h"

#include <string>
#include <initializer_list>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleDevoveBoss {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr unsigned kRobeColour = 0xff8040a0u, kSwapColour = 0xff40a080u, kBombColour = 0xff303050u;
constexpr unsigned kCoatColour = 0xffe0e0d0u, kFuseColour = 0xff30a0ffu, kSmokeColour = 0xfff0f0f0u;
constexpr int kPixelsPerUnit = 10;

struct BossSequence {
    const char* name;
    int frames;
    /// A point node on one frame (-1 none).
    const char* node = nullptr;
    int nodeFrame = -1;
};

const BossSequence kSequences[] = {
    {"idle", 2},
    {"throw", kThrowFrames, "throw", 2},
    {"throwAir", 4, "throw", 1},
    {"jumpRise", 2},
    {"jumpFall", 2},
    {"run", 4},
    {"drink", 4},
    {"caneAttack", 6, "summon", 3},
    {"teleportRecover", 4},
    {"death", 2},
    {"stunned", 2},
    {"caneSpin", 2},
};

std::vector<uint8> Boss(unsigned colour) {
    Writer w;
    const int width = int(kHalfX * 2.0f * kPixelsPerUnit), height = int(kHalfY * 2.0f * kPixelsPerUnit);
    int frame = 0;
    for (const BossSequence& s : kSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = w.AddFrame(tbSampleParts::StripedPicture(width, height, colour, frame++), -width * 0.5f,
                                     -float(height));
            if (s.node && i == s.nodeFrame) w.AddFrameNode(f, Node::Point(s.node, 6.0f, 22.0f));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    const float hx = kHalfX * kPixelsPerUnit, hy = kHalfY * kPixelsPerUnit;
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx, hy));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, hy, hx, hy));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, hy, hx + 1.0f, hy + 1.0f));
    return w.Build();
}

const BossSequence kZidevSequences[] = {
    {"idle", 2},     {"walk", 4},  {"jumpRise", 2},       {"jumpFall", 2}, {"excited", 2},      {"holdBombIntro", 4},
    {"holdBomb", 2}, {"death", 2}, {"kick", kKickFrames}, {"catapult", 2}, {"jumpRiseBomb", 2}, {"jumpFallBomb", 2},
};

std::vector<uint8> Zidev() {
    Writer w;
    const int width = int(kHalfX * 2.0f * kPixelsPerUnit), height = int(kHalfY * 2.0f * kPixelsPerUnit);
    int frame = 0;
    for (const BossSequence& s : kZidevSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = w.AddFrame(tbSampleParts::StripedPicture(width, height, kCoatColour, frame++), -width * 0.5f,
                                     -float(height));
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    const float hx = kHalfX * kPixelsPerUnit, hy = kHalfY * kPixelsPerUnit;
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, hy, hx, hy));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, hy, hx, hy));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, hy, hx + 1.0f, hy + 1.0f));
    return w.Build();
}

/// The bomb he holds overhead, one sequence per pose he holds it in.
std::vector<uint8> ZidevBomb() {
    Writer w;
    for (const char* name : {"holdBomb", "holdBomb2", "jumpRiseBomb", "jumpFallBomb"}) {
        const int s = w.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = w.AddFrame(Writer::SolidPicture(8, 8, i ? kBombColour : kFuseColour), -4.0f, -40.0f);
            w.AddSequenceFrame(s, f, 0.1f);
        }
    }
    return w.Build();
}

/// One frame per kind of science object, held still.
std::vector<uint8> ScienceThings() {
    Writer w;
    const int s = w.AddSequence("idle");
    for (int i = 0; i < kScienceKinds; ++i) {
        const int f = w.AddFrame(tbSampleParts::StripedPicture(12, 12, kCoatColour, i), -6.0f, -6.0f);
        w.AddSequenceFrame(s, f, 0.1f);
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 6.0f, 6.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 6.0f, 6.0f));
    return w.Build();
}

std::vector<uint8> Eating(unsigned colour) {
    Writer w;
    int frame = 0;
    for (const char* name : {"idle", "react", "timeOut", "flung", "idleStanding"}) {
        const int sequence = w.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = w.AddFrame(tbSampleParts::StripedPicture(24, 24, colour, frame++), -12.0f, -24.0f);
            w.AddSequenceFrame(sequence, f, kFrameSeconds * 4.0f);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 12.0f, 12.0f, 12.0f));
    return w.Build();
}

std::vector<uint8> Bomb() {
    Writer w;
    const int f = w.AddFrame(Writer::SolidPicture(8, 8, kBombColour), -4.0f, -4.0f);
    const int s = w.AddSequence("idle");
    w.AddSequenceFrame(s, f, 0.1f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 5.0f, 5.0f));
    return w.Build();
}

/// A puff of smoke that swells in, drifts and thins out again.
std::vector<uint8> RevealSmoke() {
    struct Puff {
        const char* name;
        int firstSize, step;
    };
    Writer w;
    int frame = 0;
    for (const Puff& puff : {Puff{"intro", 6, 4}, Puff{"idle", 16, 0}, Puff{"outro", 14, -4}}) {
        const int sequence = w.AddSequence(puff.name);
        for (int i = 0; i < 3; ++i) {
            const int size = puff.firstSize + puff.step * i;
            const int f = w.AddFrame(tbSampleParts::StripedPicture(size, size, kSmokeColour, frame++), -size * 0.5f,
                                     -size * 0.5f);
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

// --- The scientist's room ------------------------------------------------------------------------

constexpr uint32 kTilePixels = 16;
constexpr uint32 kRoomW = 25, kRoomH = 15;
constexpr int32 kRoomPixelsW = int32(kRoomW * kTilePixels), kRoomPixelsH = int32(kRoomH * kTilePixels);
constexpr int32 kLeftPixels = -kRoomPixelsW / 2, kTopPixels = -kRoomPixelsH / 2;
constexpr float kLeft = -20.0f, kTop = 12.0f;
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTypeScientist = 400, kTypeAlchemist = 123;
constexpr unsigned kTileColour = 0xff606878u;

struct BossPlace {
    const char* name;
    uint16 type;
    float x;
};

/// The walled room with the hero at `startX` and the bosses' points on its floor, in order.
bool WriteBossRoom(const std::string& folder, const char* pak, const char* levelPath, const char* layerPath,
                   float startX, std::initializer_list<BossPlace> bosses, std::string* error) {
    const std::vector<tbLevelWriter::Shape> solids = tbSampleArena::WalledFloor(kLeft, kTop, kScientistFloorTop);
    const tbSampleArena::Grid grid{kTilePixels, kRoomW, kRoomH, 1, kLeftPixels, kTopPixels, kLeft + 0.8f, kTop - 0.8f};
    tbLayerWriter layers(kTilePixels, kRoomW, kRoomH);
    const uint32 tile = tbSampleArena::AddPlainTile(layers, kTilePixels, kTileColour);
    const uint32 uv = layers.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    layers.AddLayer(tbSampleArena::SolidLayer(grid, "PF", tile, uv, solids, kTile));
    tbLevelWriter level = tbSampleArena::ArenaLevel(
        solids, {}, {{kLeftPixels, kTopPixels, kRoomPixelsW, kRoomPixelsH, 0, 0}}, startX, kScientistFloorTop);
    for (const BossPlace& boss : bosses) {
        level.AddSpawnPoint(
            tbSampleArena::Permanent(tbSamplePoints::At(boss.name, boss.type, boss.x, kScientistFloorTop, {})));
    }
    return tbSampleArena::WritePak(folder, pak, levelPath, level, layerPath, layers, error);
}

}  // namespace

bool WriteScientistRoom(const std::string& folder, std::string* error) {
    return WriteBossRoom(folder, kScientistPak, kScientistLevelPath, kScientistLayerPath, kScientistStartX,
                         {{"scientist", kTypeScientist, kScientistX}}, error);
}

bool WriteEncounter(const std::string& folder, std::string* error) {
    return WriteBossRoom(
        folder, kEncounterPak, kEncounterLevelPath, kEncounterLayerPath, kEncounterStartX,
        {{"scientist", kTypeScientist, kEncounterScientistX}, {"alchemist", kTypeAlchemist, kEncounterAlchemistX}},
        error);
}

/// The giant head: its mouth shut, open and stunned, the shots' points in every frame.
std::vector<uint8> GigaTop() {
    Writer w;
    const struct {
        const char* name;
        int frames;
    } rows[] = {{"closed", 2}, {"open", 2}, {"stunned", 2}, {"openToStunned", 2}, {"stunnedToOpen", 2}};
    int shade = 0;
    for (const auto& r : rows) {
        const int sequence = w.AddSequence(r.name);
        for (int i = 0; i < r.frames; ++i) {
            const bool open = std::string(r.name) != "closed";
            Writer::Picture p = Writer::SolidPicture(80, 70, 0xff8a4aa0u);
            // The mouth: a dark slot when shut, a wide hole when open.
            for (int y = 46; y < (open ? 62 : 50); ++y)
                for (int x = 24; x < 56; ++x) p.pixels[size_t(y * 80 + x)] = 0xff201020u;
            p.pixels[size_t(10 * 80 + 10 + (shade++ % 40))] = 0xffffffffu;
            const int f = w.AddFrame(p, -40.0f, -35.0f);
            w.AddFrameNode(f, Node::Point("mouth_pos", 0.0f, -18.0f));
            w.AddFrameNode(f, Node::Point("vudi_pos", 0.0f, -18.0f));
            w.AddSequenceFrame(sequence, f, 0.15f);
        }
    }
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 36.0f, 30.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, -18.0f, 16.0f, 10.0f));
    w.AddBundleNode(Node::Rect("defense_collision2", 0.0f, 8.0f, 38.0f, 24.0f));
    return w.Build();
}

/// The flask: eight frames of damage while open, stunned and its closing.
std::vector<uint8> GigaBottom() {
    Writer w;
    const int open = w.AddSequence("open");
    for (int i = 0; i < 8; ++i) {
        Writer::Picture p = Writer::SolidPicture(60, 60, 0xff40a0c0u);
        for (int k = 0; k < i * 6; ++k) p.pixels[size_t((k % 60) * 60 + (k * 7) % 60)] = 0xffffffffu;
        const int f = w.AddFrame(p, -30.0f, -30.0f);
        w.AddFrameNode(f, Node::Point("laser_shot", 0.0f, -24.0f));
        w.AddSequenceFrame(open, f, 0.1f);
    }
    for (const char* name : {"stunned", "close"}) {
        const int sequence = w.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = w.AddFrame(Writer::SolidPicture(60, 56 - 4 * i, 0xff3080a0u), -30.0f, -30.0f);
            w.AddFrameNode(f, Node::Point("laser_shot", 0.0f, -24.0f));
            w.AddSequenceFrame(sequence, f, 0.15f);
        }
    }
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, 26.0f, 26.0f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, 24.0f, 24.0f));
    w.AddBundleNode(Node::Rect("defense_collision2", 0.0f, 28.0f, 20.0f, 4.0f));
    w.AddBundleNode(Node::Rect("defense_collision3", 0.0f, -28.0f, 20.0f, 4.0f));
    return w.Build();
}

/// One looping sequence per name, a small block of a colour each, with its attack box.
std::vector<uint8> GigaShots(std::initializer_list<const char*> names, int width, int height, unsigned colour) {
    Writer w;
    for (const char* name : names) {
        const int sequence = w.AddSequence(name);
        for (int i = 0; i < 2; ++i) {
            const int f = w.AddFrame(Writer::SolidPicture(width, height - i, colour), -width * 0.5f, -height * 0.5f);
            w.AddSequenceFrame(sequence, f, 0.1f);
        }
    }
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, width * 0.4f, height * 0.4f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, width * 0.5f, height * 0.5f));
    return w.Build();
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    return tbToolFiles::MakeDirs(f + "enemies", error) && tbToolFiles::MakeDirs(f + "objects", error) &&
           tbToolFiles::MakeDirs(f + "effects", error) &&
           tbToolFiles::Write(f + kRevealSmokePath, RevealSmoke(), error) &&
           tbToolFiles::Write(f + kBossPath, Boss(kRobeColour), error) &&
           tbToolFiles::Write(f + kSwapPath, Boss(kSwapColour), error) &&
           tbToolFiles::Write(f + kEatingPath, Eating(kRobeColour), error) &&
           tbToolFiles::Write(f + kEatingSwapPath, Eating(kSwapColour), error) &&
           tbToolFiles::Write(f + kBombPath, Bomb(), error) && tbToolFiles::Write(f + kZidevPath, Zidev(), error) &&
           tbToolFiles::Write(f + kZidevBombPath, ZidevBomb(), error) &&
           tbToolFiles::Write(f + kScienceThingsPath, ScienceThings(), error) &&
           tbToolFiles::Write(f + kGigaTopPath, GigaTop(), error) &&
           tbToolFiles::Write(f + kGigaBottomPath, GigaBottom(), error) &&
           tbToolFiles::Write(f + kGigaLaserPath, GigaShots({"bottomChargeEffect", "bottomLaser"}, 16, 6, 0xfff04080u),
                              error) &&
           tbToolFiles::Write(f + kGigaBubblePath, GigaShots({"bubble"}, 8, 8, 0xff80e0f0u), error) &&
           tbToolFiles::Write(
               f + kGigaVudiPath,
               GigaShots({"phantomVudiIdle", "phantomVudiGonnaBlow", "phantomVudiExplode"}, 12, 12, 0xffa060e0u),
               error);
}

}  // namespace tbSampleDevoveBoss
