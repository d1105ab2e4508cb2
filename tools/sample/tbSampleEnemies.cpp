#include "tbSampleEnemies.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleBlobs.h"
#include "tbSampleCasters.h"
#include "tbSampleMimics.h"
#include "tbSampleFliers.h"
#include "tbSampleRunners.h"
#include "tbSampleDrifters.h"
#include "tbSampleGuards.h"
#include "tbSampleParts.h"
#include "tbSampleSetPieces.h"
#include "tbSampleKnights.h"
#include "tbSampleHatBoss.h"
#include "tbSampleGigaCardia.h"
#include "tbSampleMoleBoss.h"
#include "tbSamplePotionMaster.h"
#include "tbSampleRainbowBird.h"
#include "tbSampleShooters.h"
#include "tbSampleSunfel.h"
#include "tbSampleThrowers.h"
#include "tbSampleUndead.h"
#include "tbSamplePacers.h"
#include "tbSampleWaterDwellers.h"
#include "tbSampleWindBlowers.h"
#include "tbToolFiles.h"

namespace tbSampleEnemies {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

using tbSampleParts::Sequence;

/// One enemy: its picture size in pixels, whether its origin is its feet (else its centre),
/// the body's half size in pixels and its sequences.
struct Bundle {
    const char* path;
    int width, height;
    bool standing;
    float halfX, halfY;
    unsigned colour;
    std::vector<Sequence> sequences;
};

/// A box in the colour with a dark eye on its right (the side it faces) and a stripe that
/// moves with the frame, so that frames differ.
Writer::Picture Creature(int w, int h, unsigned colour, int frame) {
    Writer::Picture p = Writer::SolidPicture(w, h, colour);
    const int eyeX = w - 3 - (w > 8 ? 1 : 0), eyeY = h / 4;
    for (int y = eyeY; y < eyeY + 2 && y < h; ++y) {
        for (int x = eyeX; x < eyeX + 2 && x < w; ++x) p.pixels[size_t(y * w + x)] = 0xff101010u;
    }
    const int stripe = (frame * 3) % (w > 4 ? w - 2 : 1) + 1;
    for (int y = h / 2; y < h; ++y) p.pixels[size_t(y * w + stripe)] = 0xffe0e0e0u;
    return p;
}

std::vector<uint8> Build(const Bundle& b, bool shootPos) {
    Writer w;
    const float left = -b.width * 0.5f, top = b.standing ? -float(b.height) : -b.height * 0.5f;
    const float centreY = b.standing ? b.halfY : 0.0f;
    int frame = 0;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = w.AddFrame(Creature(b.width, b.height, b.colour, frame++), left, top);
            if (shootPos) w.AddFrameNode(f, Node::Point("shoot_pos", kShootPosX, kShootPosY));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, centreY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, centreY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, centreY, b.halfX + 1.0f, b.halfY + 1.0f));
    return w.Build();
}

constexpr float kLoop = 0.1f, kOnce = kOnceFrameSeconds;

std::vector<Sequence> WolfSequences() {
    return {{"run", 4, 0.08f},  {"idle", 2, 0.3f},        {"idleFire", 2, 0.2f}, {"turn", 3, kOnce},
            {"fall", 1, kLoop}, {"shootIntro", 3, kOnce}, {"shoot", 2, kLoop},   {"hangOn", 1, kLoop}};
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    const Bundle bundles[] = {
        {kBeetlePath, 16, 12, true, 7.0f, 5.0f, kBeetleColor, {{"hop", 2, kLoop}, {"idle", 1, kLoop}}},
        {kAmphibianPath,
         14,
         22,
         true,
         7.0f,
         11.0f,
         kAmphibianColor,
         {{"idle", 2, 0.3f},
          {"idleSleep", 2, 0.5f},
          {"knockBack", 1, kLoop},
          {"jumpRise", 1, kLoop},
          {"jumpRiseLit", 1, kLoop},
          {"jumpRiseToFall", 2, kOnce},
          {"jumpRiseToFallLit", 2, kOnce},
          {"jumpFall", 1, kLoop},
          {"jumpFallLit", 1, kLoop},
          {"jumpLand", 2, kOnce},
          {"jumpLandLit", 2, kOnce}}},
        // The two frames of "hop" are picked by hand, one a bounce.
        {kHorsePath, 16, 20, true, 7.0f, 9.0f, kHorseColor, {{"hop", 2, kLoop}}},
        {kBarrelPath,
         20,
         24,
         true,
         9.0f,
         11.0f,
         kBarrelColor,
         {{"move", 4, kLoop},
          {"turn", 2, kOnce},
          {"turnOn", 3, kLoop},
          {"turnOnHit", 3, kLoop},
          {"idle", 1, kLoop},
          {"powerOff", 1, kLoop}}},
        {kJousterPath,
         24,
         24,
         true,
         12.0f,
         12.0f,
         kJousterColor,
         {{"idle", 2, 0.3f}, {"rush", 4, 0.06f}, {"piecesHorse", 2, kLoop}, {"piecesLance", 2, kLoop}}},
        {kCrabPath,
         13,
         13,
         false,
         6.6f,
         6.6f,
         kCrabColor,
         {{"walk", 4, kLoop}, {"shell", 1, kLoop}, {"revive", 2, kOnce}}},
        {kFireballPath, 8, 8, false, 4.0f, 4.0f, kFireballColor, {{"idle", 2, kLoop}, {"burst", 3, kOnce}}},
    };
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error) || !tbToolFiles::MakeDirs(folder + "/objects", error)) {
        return false;
    }
    for (const Bundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, Build(b, false), error)) return false;
    }
    // Both wolves carry the fireball's "shoot_pos": a commanded plain wolf howls in the fire
    // wolf's bundle, and spits from the same point.
    const Bundle wolf = {kWolfPath, 28, 16, true, 12.0f, 7.0f, kWolfColor, WolfSequences()};
    const Bundle fireWolf = {kFireWolfPath, 28, 16, true, 12.0f, 7.0f, kFireWolfColor, WolfSequences()};
    return tbToolFiles::Write(folder + "/" + wolf.path, Build(wolf, true), error) &&
           tbToolFiles::Write(folder + "/" + fireWolf.path, Build(fireWolf, true), error) &&
           tbSampleKnights::WriteBundles(folder, error) && tbSampleBlobs::WriteBundles(folder, error) &&
           tbSampleRunners::WriteBundles(folder, error) && tbSampleFliers::WriteBundles(folder, error) &&
           tbSampleShooters::WriteBundles(folder, error) && tbSampleGuards::WriteBundles(folder, error) &&
           tbSampleThrowers::WriteBundles(folder, error) && tbSampleDrifters::WriteBundles(folder, error) &&
           tbSampleSetPieces::WriteBundles(folder, error) && tbSampleWindBlowers::WriteBundles(folder, error) &&
           tbSampleWaterDwellers::WriteBundles(folder, error) && tbSampleUndead::WriteBundles(folder, error) &&
           tbSamplePacers::WriteBundles(folder, error) && tbSampleCasters::WriteBundles(folder, error) &&
           tbSampleMimics::WriteBundles(folder, error) && tbSampleSunfel::WriteBundles(folder, error) &&
           tbSampleMoleBoss::WriteBundles(folder, error) && tbSampleHatBoss::WriteBundles(folder, error) &&
           tbSamplePotionMaster::WriteBundles(folder, error) && tbSampleRainbowBird::WriteBundles(folder, error) &&
           tbSampleGigaCardia::WriteBundles(folder, error);
}

}  // namespace tbSampleEnemies
