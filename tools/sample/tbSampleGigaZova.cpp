#include "tbSampleGigaZova.h"

#include <cstring>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleGigaZova {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

struct GigaZovaSequence {
    const char* name;
    int frames;
    int width, height;
    unsigned colour;
};

constexpr int kLoop = 2;
constexpr unsigned kHeadColour = 0xff8a6a2au, kFaceColour = 0xfff0e0c0u, kBodyColour = 0xff6a2a8au;
constexpr unsigned kFireColour = 0xffff8020u, kGoldColour = 0xfff0c030u, kLaserColour = 0xffff2040u;
constexpr unsigned kHandColour = 0xffc0a080u;

/// Every sequence the king, his hands, his fire and the crown play.
const GigaZovaSequence kGigaZovaSequences[] = {
    {"head", kLoop, 96, 80, kHeadColour},
    {"headBroken", kOnceFrames, 96, 80, kHeadColour},
    {"mouthOpenHold", kLoop, 32, 16, kFaceColour},
    {"mouthOpen", kOnceFrames, 32, 16, kFaceColour},
    {"mouthClose", kOnceFrames, 32, 16, kFaceColour},
    {"mouthLaugh", kLoop, 32, 16, kFaceColour},
    {"mouthLaughEnd", kOnceFrames, 32, 16, kFaceColour},
    {"mouthBreathe", kLoop, 32, 16, kFaceColour},
    {"eyeLeft", kEyeFrames, 16, 16, kFaceColour},
    {"eyeRight", kEyeFrames, 16, 16, kFaceColour},
    {"eyeLeftBroken", kEyeFrames, 16, 16, kFaceColour},
    {"eyeRightBroken", kEyeFrames, 16, 16, kFaceColour},
    {"eyeLeftHit", kLoop, 16, 16, kFaceColour},
    {"eyeRightHit", kLoop, 16, 16, kFaceColour},
    {"eyeLeftBrokenHit", kLoop, 16, 16, kFaceColour},
    {"eyeRightBrokenHit", kLoop, 16, 16, kFaceColour},
    {"eyeLeftRoll", kEyeFrames, 16, 16, kFaceColour},
    {"eyeRightRoll", kEyeFrames, 16, 16, kFaceColour},
    {"eyeLeftBrokenRoll", kEyeFrames, 16, 16, kFaceColour},
    {"eyeRightBrokenRoll", kEyeFrames, 16, 16, kFaceColour},
    {"body", kLoop, 128, 64, kBodyColour},
    {"ring", kLoop, 112, 24, kGoldColour},
    {"laserReady", kOnceFrames, 8, 8, kLaserColour},
    // The eye beams' segments: frame 10 a whole piece, frame k a piece k tenths long.
    {"laser", 11, 8, 16, kLaserColour},
    {"laserHorizontal", 11, 16, 8, kLaserColour},
    {"laserBlast", kOnceFrames, 16, 16, kLaserColour},
    {"handBack", kLoop, 48, 48, kHandColour},
    {"handFront", kLoop, 48, 48, kHandColour},
    {"handBackFire", kLoop, 48, 48, kFireColour},
    {"handBackFireIntro", kOnceFrames, 48, 48, kFireColour},
    {"handBackFireFlare", kOnceFrames, 48, 48, kFireColour},
    {"handFireImpact", kOnceFrames, 48, 32, kFireColour},
    {"armPiece", kLoop, 16, 16, kHandColour},
    {"fireball", kLoop, 12, 12, kFireColour},
    {"fireballBurst", kOnceFrames, 16, 16, kFireColour},
    {"fireballLarge", kLoop, 24, 24, kFireColour},
    {"fireballLargeIntro", kOnceFrames, 24, 24, kFireColour},
    {"fireballLargeBurst", kOnceFrames, 32, 32, kFireColour},
    {"groundFireIntro", kOnceFrames, 16, 16, kFireColour},
    {"groundFire", kLoop, 16, 16, kFireColour},
    {"groundFireOutro", kOnceFrames, 16, 16, kFireColour},
    {"mace", kLoop, 16, 16, 0xff808080u},
    {"crown", kLoop, 64, 64, kGoldColour},
};

bool GigaZovaIs(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

void GigaZovaAddNodes(Writer& w, int frame, const GigaZovaSequence& s) {
    if (GigaZovaIs(s.name, "head")) {
        // Defence box 0 is the face between the eyes, 1 the crown's brow, 2 the chin.
        w.AddFrameNode(frame, Node::Rect("defense_collision", 0.0f, kEyeY, 24.0f, 10.0f));
        w.AddFrameNode(frame, Node::Rect("defense_collision2", 0.0f, 60.0f, 40.0f, 12.0f));
        w.AddFrameNode(frame, Node::Rect("defense_collision3", 0.0f, 10.0f, 30.0f, 10.0f));
        w.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, 40.0f, 44.0f, 36.0f));
        w.AddFrameNode(frame, Node::Point("eye_left", kEyeLeftX, kEyeY));
        w.AddFrameNode(frame, Node::Point("eye_right", kEyeRightX, kEyeY));
    } else if (GigaZovaIs(s.name, "eye")) {
        w.AddFrameNode(frame, Node::Point("emissionPoint", 0.0f, kEmissionY));
    } else if (std::strcmp(s.name, "body") == 0) {
        w.AddFrameNode(frame, Node::Point("arm_left", kArmX, kArmY));
        w.AddFrameNode(frame, Node::Point("arm_right", -kArmX, kArmY));
    } else if (GigaZovaIs(s.name, "hand")) {
        w.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, 24.0f, 20.0f, 20.0f));
        w.AddFrameNode(frame, Node::Rect("defense_collision", 0.0f, 24.0f, 20.0f, 20.0f));
    } else if (GigaZovaIs(s.name, "fireball") || GigaZovaIs(s.name, "groundFire") || std::strcmp(s.name, "mace") == 0 ||
               std::strcmp(s.name, "laser") == 0 || std::strcmp(s.name, "laserHorizontal") == 0) {
        w.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, 0.0f, s.width * 0.4f, s.height * 0.4f));
    }
}

std::vector<uint8> BuildGigaZova() {
    Writer w;
    int shade = 0;
    for (const GigaZovaSequence& s : kGigaZovaSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(s.width, s.height, s.colour);
            // A light pixel that moves from frame to frame, so the frames differ.
            p.pixels[size_t((shade * 5) % (s.width * s.height))] = 0xffffffffu;
            ++shade;
            const bool centred = GigaZovaIs(s.name, "eye") || GigaZovaIs(s.name, "fire") ||
                                 GigaZovaIs(s.name, "laser") || GigaZovaIs(s.name, "mace") ||
                                 GigaZovaIs(s.name, "groundFire") || GigaZovaIs(s.name, "crown");
            const int f = w.AddFrame(p, -s.width * 0.5f, centred ? -s.height * 0.5f : -float(s.height));
            GigaZovaAddNodes(w, f, s);
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

// --- The challenge arena ---------------------------------------------------------------------------

constexpr uint16 kGigaZovaTypePlayer = 1, kGigaZovaTypeKing = 404, kGigaZovaTypeBlock = 165, kGigaZovaTypeWinch = 0;
constexpr unsigned kGigaZovaTileColour = 0xff403858u;
/// Breakable blocks along the floor's top row, a tile apart, from wall to wall.
constexpr int kGigaZovaBlocks = 23;

tbLevelWriter GigaZovaArenaLevel() {
    using tbSamplePoints::At;
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kArenaFloorTop),
                                                // The layer the giant bosses switch off (empty here).
                                                {{"no_bounce2", 0x1, 0x2, {}}}, {tbSampleArena::OneRoomRect()},
                                                kArenaStartX, kArenaFloorTop);
    // The arena is only ever a challenge: the giant king beaten by the king's hero.
    w.AddSpawnPoint(
        tbSampleArena::BossChallengePoint("GAMESTATE_CHALLENGE_GIGAZVK", "ZVK", kArenaStartX, kArenaFloorTop));
    for (int i = 0; i < kGigaZovaBlocks; ++i) {
        const float x = -18.4f + 1.6f * float(i);
        w.AddSpawnPoint(tbSampleArena::Permanent(
            At("block_" + std::to_string(i), kGigaZovaTypeBlock, x, kArenaFloorTop - 1.6f, {}, 0.0f)));
    }
    // The king rises from the room's middle; his outro's winch stands at the left wall.
    w.AddSpawnPoint(tbSampleArena::Permanent(At("gigaZova", kGigaZovaTypeKing, 0.0f, 0.0f, {{"winch", "gigaWinch"}})));
    w.AddSpawnPoint(At("gigaWinch", kGigaZovaTypeWinch, -16.0f, kArenaFloorTop, {}));
    (void)kGigaZovaTypePlayer;
    return w;
}

}  // namespace

bool WriteArena(const std::string& folder, std::string* error) {
    const tbLayerWriter layers =
        tbSampleArena::OneRoomLayers(tbSampleArena::OneRoomSolids(kArenaFloorTop), kGigaZovaTileColour, {}, true);
    return tbToolFiles::MakeDirs(folder + "/levels/challenge", error) &&
           tbSampleArena::WritePak(folder, kArenaPak, kArenaLevelPath, GigaZovaArenaLevel(), kArenaLayerPath, layers,
                                   error);
}

bool Write(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/NPCs"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    // The outro's marchers: the court's soldiers walk in, stand, salute or kneel.
    using tbSampleParts::Sequence;
    const std::vector<Sequence> soldier = {{"walk", 4, 0.1f}, {"idle", 2, 0.2f}, {"salute", 4, 0.1f}};
    const tbSampleParts::BodyBundle tospel{kMarcherPath, 16, 24, 8.0f, 12.0f, 0xff4080d0u, soldier};
    const tbSampleParts::BodyBundle knight{kKnightPath, 16, 28, 8.0f, 14.0f, 0xff9098a0u, soldier};
    const tbSampleParts::BodyBundle kneel{kKneelPath, 16, 20, 8.0f, 10.0f, 0xff9098a0u, {{"kneel", 4, 0.1f}}};
    return tbToolFiles::Write(folder + "/" + kBundlePath, BuildGigaZova(), error) &&
           tbToolFiles::Write(folder + "/" + kMarcherPath, tbSampleParts::BuildBody(tospel), error) &&
           tbToolFiles::Write(folder + "/" + kKnightPath, tbSampleParts::BuildBody(knight), error) &&
           tbToolFiles::Write(folder + "/" + kKneelPath, tbSampleParts::BuildBody(kneel), error) &&
           WriteArena(folder, error);
}

}  // namespace tbSampleGigaZova
