#include "tbSampleBirdKing.h"

#include <vector>

#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleBirdKing {

namespace {

using tbSampleParts::Sequence;

/// The bomb's and the pillar's sequences (short, so that a test's bomb bursts briskly), the
/// cloak pieces the debris table names, and the king's fight.
const std::vector<Sequence> kBirdKingSequences = {
    {"bomb", 2, 0.1f},           {"bombBurst", 3, 0.05f},       {"firePillarBase", 2, 0.1f},
    {"firePillar", 2, 0.1f},     {"firePillarIntro", 2, 0.05f}, {"firePillarOutro", 2, 0.05f},
    {"capeFlutter", 4, 0.1f},    {"cloakThrown", 4, 0.1f},
    // The beam's segments: frame 10 a whole piece, frame k a piece k tenths long.
    {"laser", 11, 0.1f},         {"laserHorizontal", 11, 0.1f}, {"laserReady", 2, 0.1f},
    {"laserBlast", 3, 0.05f},
    // The king's own: short, so that a test's attack runs in few frames; the block move's blocks
    // rise from its eighth frame and a bomb falls on the bomb drop's third.
    {"idle", 2, 0.2f},           {"moveForward", 2, 0.1f},      {"moveBack", 2, 0.1f},
    {"blockMoveIntro", 9, 0.05f}, {"blockMoveIdle", 2, 0.1f},   {"blockMoveOutro", 2, 0.05f},
    {"laserShotIntro", 2, 0.05f}, {"laserShotHold", 2, 0.1f},   {"bombDrop", 4, 0.05f},
    {"teleportOut", 6, 0.05f},   {"teleport", 2, 0.1f},         {"teleportIn", 2, 0.05f},
    {"laugh", 2, 0.05f},         {"dashIntro", 2, 0.05f},       {"dash", 2, 0.1f},
    {"dashOutro", 2, 0.05f},     {"getHit", 2, 0.1f},           {"hawfelIdle", 2, 0.2f},
};

constexpr unsigned kBirdKingColour = 0xffd04020u;
constexpr unsigned kBlockColour = 0xff707880u;

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    for (const char* dir : {"/enemies", "/objects"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    // A 1.6-unit figure: the bomb's body is that size.
    const tbSampleParts::BodyBundle body{kBundlePath, 16, 16, 8.0f, 8.0f, kBirdKingColour, kBirdKingSequences};
    const int side = int(kBlockSide * 10.0f);
    const tbSampleParts::BodyBundle block{kBlockPath, side, side, side * 0.5f, side * 0.5f, kBlockColour, {{"idle", 2, 0.2f}}};
    return tbToolFiles::Write(folder + "/" + kBundlePath, tbSampleParts::BuildBody(body), error) &&
           tbToolFiles::Write(folder + "/" + kBlockPath, tbSampleParts::BuildBody(block), error);
}

}  // namespace tbSampleBirdKing
