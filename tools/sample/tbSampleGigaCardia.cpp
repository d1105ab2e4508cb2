#include "tbSampleGigaCardia.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleGigaCardia {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleParts::Sequence;
constexpr float kLoop = 0.1f, kOnce = 0.05f;

/// Striped frames `w` by `h` for every sequence, each frame with the hand nodes when `hands`.
void AddGigaCardiaSequences(Writer& out, const std::vector<Sequence>& sequences, int w, int h, unsigned colour,
                            bool hands) {
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            const int f = out.AddFrame(tbSampleParts::StripedPicture(w, h, colour, frame++), -w * 0.5f, -h * 0.5f);
            if (hands) {
                out.AddFrameNode(f, Node::Point("hand_left", -w * 0.4f, h * 0.1f));
                out.AddFrameNode(f, Node::Point("hand_right", w * 0.4f, h * 0.1f));
            }
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
}

// The arena: the one-room walls, a far floor at the room's foot with the "no_bounce2" layer on
// it, and a row of space blocks across the room that the fight stands on.
constexpr float kFloorTop = -10.0f, kBlockRowY = -6.0f, kBlockSpan = 17.6f, kStartX = -10.0f;
constexpr uint16 kTypeBoss = 412, kTypeBlock = 413;
constexpr unsigned kTileColour = 0xff182048u;

tbLevelWriter GigaCardiaArena() {
    const std::vector<tbLevelWriter::CollisionLayer> layers = {
        {"no_bounce2", 0x1, 0x2, {tbSamplePoints::Box(-18.4f, 18.4f, kFloorTop + 0.8f, kFloorTop)}}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kFloorTop), layers,
                                                {tbSampleArena::OneRoomRect()}, kStartX, kBlockRowY + 1.6f);
    w.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("gigaCardia", kTypeBoss, kBossX, kBossY, {}, 0.0f)));
    int index = 0;
    for (float x = -kBlockSpan; x <= kBlockSpan + 0.01f; x += 1.6f) {
        w.AddSpawnPoint(tbSampleArena::Permanent(
            tbSamplePoints::At("space" + std::to_string(index++), kTypeBlock, x, kBlockRowY, {}, 0.0f)));
    }
    return w;
}

// The encounter: the same room on a plain floor, her spawn point high enough over it that her
// summon and her table stand on the floor.
constexpr float kEncounterFloorTop = -10.0f, kEncounterHomeY = 0.4f, kEncounterStartX = -14.0f;

tbLevelWriter GigaCardiaEncounter() {
    const std::vector<tbLevelWriter::CollisionLayer> layers = {
        {"no_bounce2", 0x1, 0x2, {tbSamplePoints::Box(-18.4f, 18.4f, kEncounterFloorTop + 0.8f, kEncounterFloorTop)}}};
    tbLevelWriter w = tbSampleArena::ArenaLevel(tbSampleArena::OneRoomSolids(kEncounterFloorTop - 0.8f), layers,
                                                {tbSampleArena::OneRoomRect()}, kEncounterStartX, kEncounterFloorTop);
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("gigaCardia", kTypeBoss, 0.0f, kEncounterHomeY, {}, 0.0f)));
    return w;
}

bool WriteGigaCardiaBundle(const std::string& folder, const char* path, const Writer& out, std::string* error) {
    const std::string file = folder + "/" + path;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, out.Build(), error);
}

}  // namespace

std::vector<uint8> EsperBundle() {
    Writer esper;
    AddGigaCardiaSequences(esper,
                           {{"idle", 2, kLoop},
                            {"idleAir", 2, kLoop},
                            {"transform", 4, kOnce},
                            {"idleAirLand", 3, kOnce},
                            {"sitDown", 3, kOnce},
                            {"sitIdle", 2, kLoop},
                            {"standUp", 3, kOnce},
                            {"transformGiga", 2, kLoop},
                            {"transformGigaParticle", 2, kLoop},
                            {"idleRecover", 2, kLoop},
                            {"teleport", 4, kOnce}},
                           kEsperW, kEsperH, 0xffa020a0u, true);
    return esper.Build();
}

bool WriteBundles(const std::string& folder, std::string* error) {
    Writer boss;
    AddGigaCardiaSequences(boss,
                           {{"idle", 4, kLoop},
                            {"castMagicIntro", 4, kOnce},
                            {"castMagicIdle", 2, kLoop},
                            {"castMagicOutro", 4, kOnce},
                            {"cardRingFront", 6, kLoop},
                            {"cardRingBack", 6, kLoop},
                            {"cardRingFrontDeath", 4, kOnce},
                            {"cardRingBackDeath", 4, kOnce}},
                           kW, kH, 0xff603a80u, true);
    boss.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, kW * 0.3f, kH * 0.4f));
    boss.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, kW * 0.3f, kH * 0.4f));
    boss.AddBundleNode(Node::Rect("attack_collision2", -kW * 0.35f, 0.0f, kW * 0.1f, kH * 0.1f));
    boss.AddBundleNode(Node::Rect("attack_collision3", kW * 0.35f, 0.0f, kW * 0.1f, kH * 0.1f));
    boss.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, kW * 0.3f + 1.0f, kH * 0.4f + 1.0f));

    // Crystals and every projectile they release share one bundle.
    Writer crystal;
    AddGigaCardiaSequences(crystal,
                           {{"idle", 2, kLoop},
                            {"enter", 4, kOnce},
                            {"burst", 4, kOnce},
                            {"lanternProjectile", 2, kLoop},
                            {"orbSmall", 2, kLoop},
                            {"orbSpiral", 2, kLoop},
                            {"orbLarge", 2, kLoop},
                            {"flameDrop", 2, kLoop},
                            {"flameWave", 2, kLoop},
                            {"flameImpact", 3, kOnce},
                            {"flameWaveBurst", 3, kOnce}},
                           kCrystalSize, kCrystalSize, 0xff40c0e0u, false);
    const float half = kCrystalSize * 0.5f;
    crystal.AddBundleNode(Node::Rect("attack_collision", 0.0f, 0.0f, half, half));
    crystal.AddBundleNode(Node::Rect("defense_collision", 0.0f, 0.0f, half, half));

    // The sparkle of the space blocks and of the trail the king hero leaves on them.
    Writer space;
    AddGigaCardiaSequences(space, {{"intro", 3, kOnce}, {"idle", 2, kLoop}, {"outro", 3, kOnce}}, kBlockSize,
                           kBlockSize, 0xff2030a0u, false);

    // The smoke of the cells her giant form is built from, and her defeated forms.
    Writer smoke;
    AddGigaCardiaSequences(smoke, {{"intro", 3, kOnce}, {"idle", 2, kLoop}, {"outro", 3, kOnce}}, 16, 16, 0xffc0b0e0u,
                           false);
    Writer death;
    AddGigaCardiaSequences(death, {{"death", 2, kLoop}}, kW, kH, 0xff603a80u, false);
    Writer recover;
    AddGigaCardiaSequences(recover, {{"idleRecover", 2, kLoop}}, kEsperW, kEsperH, 0xffa020a0u, false);
    const std::string esperFile = folder + "/" + kEsperPath;

    return WriteGigaCardiaBundle(folder, kPath, boss, error) &&
           WriteGigaCardiaBundle(folder, "effects/gigaCardiaRevealSmoke.anb", smoke, error) &&
           WriteGigaCardiaBundle(folder, "enemies/gigaCardiaDeath.anb", death, error) &&
           WriteGigaCardiaBundle(folder, "NPCs/cardiaEsperDeath.anb", recover, error) &&
           tbToolFiles::MakeDirsFor(esperFile, error) && tbToolFiles::Write(esperFile, EsperBundle(), error) &&
           WriteGigaCardiaBundle(folder, kCrystalPath, crystal, error) &&
           WriteGigaCardiaBundle(folder, kSpacePath, space, error);
}

bool WriteChallenge(const std::string& folder, std::string* error) {
    return tbSampleArena::WritePak(folder, kChallengePak, (std::string(kChallengeStem) + ".lvb").c_str(),
                                   GigaCardiaArena(), (std::string(kChallengeStem) + ".ltb").c_str(),
                                   tbSampleArena::OneRoomLayers(kFloorTop, kTileColour), error);
}

bool WriteEncounter(const std::string& folder, std::string* error) {
    return tbSampleArena::WritePak(folder, kEncounterPak, (std::string(kEncounterStem) + ".lvb").c_str(),
                                   GigaCardiaEncounter(), (std::string(kEncounterStem) + ".ltb").c_str(),
                                   tbSampleArena::OneRoomLayers(kEncounterFloorTop - 0.8f, kTileColour), error);
}

bool Write(const std::string& folder, std::string* error) {
    return WriteBundles(folder, error) && WriteChallenge(folder, error) && WriteEncounter(folder, error);
}

}  // namespace tbSampleGigaCardia
