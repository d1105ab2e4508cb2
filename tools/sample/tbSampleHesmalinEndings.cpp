#include "tbSampleHesmalinEndings.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleHesmalinEndings {
namespace {

using Writer = tbAnbBundleWriter;

constexpr unsigned kFlameColour = 0xffc040a0u, kBaseColour = 0xff802070u, kLocketColour = 0xff40c0f0u;
constexpr unsigned kCourtierColour = 0xff3070b0u;

using Sequence = tbSampleParts::PictureSequence;

/// The flame column: 16 px across, a flame a block (16 px) high.
constexpr Sequence kFlameSequences[] = {
    {"bottomIntro", 3, 0.1f, 16, 8, kBaseColour}, {"bottom", 4, 1.0f / 12.0f, 16, 8, kBaseColour},
    {"top", 2, 0.1f, 16, 16, kFlameColour},       {"middle", 2, 0.1f, 16, 16, kFlameColour},
    {"dissipate", 3, 0.1f, 16, 16, 0xff60208au},
};
constexpr Sequence kLocketSequences[] = {
    {"locketTransformed", 2, 0.2f, 10, 12, kLocketColour},
    {"locketActivateIntro", 3, 0.1f, 12, 14, kLocketColour},
    {"locketActivateIdle", 2, 0.1f, 14, 16, kLocketColour},
    {"locketActivateOutro", 3, 0.1f, 12, 14, kLocketColour},
    {"locketEnergy", 2, 0.1f, 6, 6, 0xfff0f0a0u},
    // The sepia scenes': the locket at rest, its transformation, and its throw at the camp fire.
    {"locketIdle", 1, 0.2f, 10, 12, kLocketColour},
    {"locketTransformIntro", 3, 0.1f, 12, 14, kLocketColour},
    {"locketTransformIdle", 2, 0.1f, 14, 16, kLocketColour},
    {"locketTransformOutro", 3, 0.1f, 12, 14, kLocketColour},
    {"locketThrownAngle", 2, 0.1f, 10, 12, kLocketColour},
    {"locketThrownShine", 2, 0.1f, 12, 14, 0xfff0f0a0u},
};
/// A courtier: 10 px wide, 20 px high.
constexpr Sequence kCourtierSequences[] = {
    {"idle", 2, 0.2f, 10, 20, kCourtierColour}, {"idleBasic", 2, 0.3f, 10, 20, kCourtierColour},
    {"walk", 4, 0.1f, 10, 20, kCourtierColour}, {"cheer", 2, 0.15f, 10, 20, kCourtierColour},
    {"getHit", 2, 0.1f, 12, 18, 0xff5090d0u},   {"freakOut", 3, 0.08f, 10, 20, 0xff2050a0u},
};
/// The fenmok ruzeze of the alchemist's ending, who also carries the first hero to the camp fire.
constexpr unsigned kFenmokColour = 0xff30a050u;
constexpr Sequence kFenmokSequences[] = {
    {"idle", 2, 0.2f, 12, 22, kFenmokColour},
    {"run", 4, 0.08f, 14, 22, kFenmokColour},
    // The first hero's camp fire: he carries the hero in, sets him down and waits, arms crossed.
    {"pickupGK", 3, 0.1f, 14, 20, kFenmokColour},
    {"idleCrossed", 2, 0.3f, 12, 22, kFenmokColour},
};

std::vector<uint8> Bundle(const Sequence* rows, int count) {
    Writer out;
    for (int k = 0; k < count; ++k) {
        const Sequence& s = rows[k];
        const int sequence = out.AddSequence(s.name);
        for (int f = 0; f < s.frames; ++f) {
            // Each frame a little shorter, so that the frames differ.
            const int h = s.height - f;
            const int frame = out.AddFrame(Writer::SolidPicture(s.width, h, s.colour), -s.width * 0.5f, -h * 0.5f);
            out.AddSequenceFrame(sequence, frame, s.seconds);
        }
    }
    return out.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    for (const char* dir : {"/effects", "/playerDevedid", "/NPCs"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    auto put = [&](const char* path, const std::vector<uint8>& bytes) {
        return tbToolFiles::Write(folder + "/" + path, bytes, error);
    };
    return put(kFlameCoverPath, Bundle(kFlameSequences, int(sizeof(kFlameSequences) / sizeof(kFlameSequences[0])))) &&
           put(kLocketPath, Bundle(kLocketSequences, int(sizeof(kLocketSequences) / sizeof(kLocketSequences[0])))) &&
           put(kCourtierPath,
               Bundle(kCourtierSequences, int(sizeof(kCourtierSequences) / sizeof(kCourtierSequences[0])))) &&
           put(kFenmokPath, Bundle(kFenmokSequences, int(sizeof(kFenmokSequences) / sizeof(kFenmokSequences[0]))));
}

bool Write(const std::string& folder, std::string* error) { return WriteBundles(folder, error); }

}  // namespace tbSampleHesmalinEndings
