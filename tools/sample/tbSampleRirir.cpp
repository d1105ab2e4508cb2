#include "tbSampleRirir.h"

#include <cstring>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleRirir {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using Shape = tbLevelWriter::Shape;
using tbSampleParts::Sequence;

constexpr Sequence kBossSequences[] = {
    {"idleCombat", 2, 0.2f},
    {"idleCombatNoBoom", 2, 0.2f},
    {"idleMap", 2, 0.3f},
    {"idleStandingNoBoom", 2, 0.3f},
    {"idleStandingToCombat", 3, 0.1f},
    {"idleEmbarrassed", 2, 0.3f},
    {"jumpRise", 1, 0.2f},
    {"jumpRiseNoBoom", 1, 0.2f},
    {"jumpFall", 1, 0.2f},
    {"jumpFallNoBoom", 1, 0.2f},
    {"getHit", 2, 0.1f},
    {"throw", 4, 0.08f},
    {"diveKick", 2, 0.1f},
    {"diveKickNoBoom", 2, 0.1f},
    {"fireSummonIntro", 3, 0.1f},
    {"fireSummonLift", 2, 0.1f},
    {"fireSummonLoop", 2, 0.1f},
    {"fireSummonOutro", 3, 0.1f},
    {"death", 2, 0.2f},
    {"deathLand", 2, 0.2f},
    {"deathJumpBack", 2, 0.2f},
};

constexpr unsigned kBossColour = 0xff40a0d0u, kBoomerangColour = 0xffe0b040u;
constexpr unsigned kFireColour = 0xffff8020u;
constexpr int kBossW = 16, kBossH = 30, kBoomerangSize = 20, kFireSize = 12;
/// The hands the boomerangs leave from, in pixels from his feet (y up).
constexpr float kHandX = 10.0f, kHandY = 20.0f;

std::vector<uint8> BossBundle() {
    Writer out;
    int n = 0;
    for (const Sequence& s : kBossSequences) {
        const int sequence = out.AddSequence(s.name);
        const bool throwing = std::strcmp(s.name, "throw") == 0;
        for (int i = 0; i < s.frames; ++i) {
            const int frame = out.AddFrame(tbSampleParts::StripedPicture(kBossW, kBossH, kBossColour, n++),
                                           -kBossW * 0.5f, -float(kBossH));
            AddBodyBoxes(out, frame, 0.0f, kBossH * 0.5f, kBossW * 0.5f, kBossH * 0.5f);
            if (throwing && i == kThrow2Frame) out.AddFrameNode(frame, Node::Point("throw2", kHandX, kHandY));
            if (throwing && i == kThrow1Frame) out.AddFrameNode(frame, Node::Point("throw1", kHandX, kHandY - 4.0f));
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    // The boomerang spins in his bundle.
    const int spin = out.AddSequence("boomerangSpin");
    for (int i = 0; i < 2; ++i) {
        const int frame =
            out.AddFrame(Writer::DiscPicture(kBoomerangSize, kBoomerangColour - unsigned(i) * 0x00202000u),
                         -kBoomerangSize * 0.5f, -kBoomerangSize * 0.5f);
        AddBodyBoxes(out, frame, 0.0f, 0.0f, kBoomerangSize * 0.5f, kBoomerangSize * 0.5f);
        out.AddSequenceFrame(spin, frame, 0.05f);
    }
    return out.Build();
}

// --- The room ------------------------------------------------------------------------------------

constexpr uint16 kTypeBoss = 158, kTypeBlocker = 149;
constexpr unsigned kTileColour = 0xff6a5a48u;
/// The room's walls stand just outside the view, their faces 20 either side of its centre and
/// 1.6 thick: beaten, the boy leaves the room to a hero who walks to the view's edge, and a
/// wall inside the view would stop him short of it.
constexpr float kWallX = 20.0f + 1.6f, kRoomTop = 12.0f;

std::vector<tbLevelWriter::Shape> Solids() { return tbSampleArena::WalledFloor(-kWallX, kRoomTop, kFloorTop); }

/// The room; with a challenge point when `challenge` names the challenge played in it by the
/// hero `player`.
tbLevelWriter Level(const char* challenge = nullptr, const char* player = nullptr) {
    tbLevelWriter w = tbSampleArena::ArenaLevel(Solids(), {}, {tbSampleArena::OneRoomRect()}, kStartX, kFloorTop);
    if (challenge) w.AddSpawnPoint(tbSampleArena::BossChallengePoint(challenge, player, kStartX, kFloorTop));
    w.AddSpawnPoint(
        tbSampleArena::Permanent(tbSamplePoints::At("ririr", kTypeBoss, kBossX, kFloorTop, {{"SONG", "6"}})));
    AddWallBlockers(w, kWallX);
    return w;
}

bool WriteRoom(const std::string& folder, const char* pakName, const std::string& stem, const tbLevelWriter& level,
               std::string* error) {
    return tbSampleArena::WritePak(folder, pakName, (stem + ".lvb").c_str(), level, (stem + ".ltb").c_str(),
                                   tbSampleArena::OneRoomLayers(Solids(), kTileColour, {}), error);
}

}  // namespace

std::vector<uint8_t> FireBundle() {
    Writer out;
    const int flame = out.AddSequence("ririrFire");
    for (int i = 0; i < 2; ++i) {
        const int frame = out.AddFrame(Writer::DiscPicture(kFireSize, kFireColour - unsigned(i) * 0x00300000u),
                                       -kFireSize * 0.5f, -kFireSize * 0.5f);
        AddBodyBoxes(out, frame, 0.0f, 0.0f, kFireSize * 0.5f, kFireSize * 0.5f);
        out.AddSequenceFrame(flame, frame, 0.08f);
    }
    return out.Build();
}

void AddBodyBoxes(tbAnbBundleWriter& out, int frame, float cx, float cy, float hw, float hh) {
    out.AddFrameNode(frame, Node::Rect("world_collision", cx, cy, hw, hh));
    out.AddFrameNode(frame, Node::Rect("attack_collision", cx, cy, hw, hh));
    out.AddFrameNode(frame, Node::Rect("defense_collision", cx, cy, hw + 1.0f, hh + 1.0f));
}

void AddWallBlockers(tbLevelWriter& w, float wallX) {
    // A blocker inside each wall, 0.8 wide and the room's height (sizes in tenths of a unit),
    // set back 0.4 from the wall's face. A blocker's category is the one an enemy's hazard sensor
    // looks for, so one the boss can reach would kill him the first time a hop carries him to
    // the wall; back here only a hero pressed through the wall would meet it.
    for (const float x : {-wallX + 0.8f, wallX - 0.8f}) {
        tbLevelWriter::SpawnPoint blocker =
            tbSampleArena::Permanent(tbSamplePoints::At("blocker", kTypeBlocker, x, 1.6f, {}));
        blocker.param0 = 8.0f;
        blocker.param1 = 240.0f;
        w.AddSpawnPoint(blocker);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/enemies", error) &&
           tbToolFiles::Write(folder + "/" + kBossPath, BossBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kFirePath, FireBundle(), error);
}

bool Write(const std::string& folder, std::string* error) {
    // The first hero's challenge reads its rules from the level; the alchemist's names her.
    return WriteBundles(folder, error) && WriteRoom(folder, kEncounterPak, kEncounterStem, Level(), error) &&
           WriteRoom(folder, kChallengePaks[0], kChallengeStems[0], Level(), error) &&
           WriteRoom(folder, kChallengePaks[1], kChallengeStems[1], Level("GAMESTATE_CHALLENGE_RIRIRDVK", "DVK"),
                     error);
}

}  // namespace tbSampleRirir
