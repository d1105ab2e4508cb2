#include "tbSampleBirdKing.h"

#include <vector>

#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleBirdKing {

namespace {

using tbSampleParts::Sequence;

/// The bomb's and the pillar's sequences (short, so that a test's bomb bursts briskly), and the
/// cloak pieces the debris table names.
const std::vector<Sequence> kBirdKingSequences = {
    {"bomb", 2, 0.1f},           {"bombBurst", 3, 0.05f},       {"firePillarBase", 2, 0.1f},
    {"firePillar", 2, 0.1f},     {"firePillarIntro", 2, 0.05f}, {"firePillarOutro", 2, 0.05f},
    {"capeFlutter", 4, 0.1f},    {"cloakThrown", 4, 0.1f},
};

constexpr unsigned kBirdKingColour = 0xffd04020u;

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error)) return false;
    // A 1.6-unit figure: the bomb's body is that size.
    const tbSampleParts::BodyBundle body{kBundlePath, 16, 16, 8.0f, 8.0f, kBirdKingColour, kBirdKingSequences};
    return tbToolFiles::Write(folder + "/" + kBundlePath, tbSampleParts::BuildBody(body), error);
}

}  // namespace tbSampleBirdKing
