#include "tbSampleGigaRirir.h"

#include <cstring>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleGigaRirir {
namespace {

struct GigaRirirSequence {
    const char* name;
    int frames;
    int width, height;
    unsigned colour;
};

constexpr int kGigaRirirLoop = 2;
constexpr unsigned kGigaRirirBody = 0xff4a3a7au, kGigaRirirFire = 0xff40c0ffu, kGigaRirirLantern = 0xfff0c040u;

/// Every sequence the giant and his shots play.
const GigaRirirSequence kGigaRirirSequences[] = {
    {"idle", kGigaRirirLoop, 96, 160, kGigaRirirBody},
    {"idleForward", kGigaRirirLoop, 96, 160, kGigaRirirBody},
    {"death", kGigaRirirLoop, 96, 160, kGigaRirirBody},
    {"deathLand", kGigaRirirLoop, 96, 160, kGigaRirirBody},
    {"lanternShootIntro", kOnceFrames, 96, 160, kGigaRirirBody},
    {"lanternShootIdle", kGigaRirirLoop, 96, 160, kGigaRirirBody},
    {"lanternShootOutro", kOnceFrames, 96, 160, kGigaRirirBody},
    {"lanternShootEffect", kOnceFrames, 32, 32, kGigaRirirLantern},
    {"chestBulletAntic", kGigaRirirLoop, 48, 48, kGigaRirirFire},
    {"fingerPoint", kOnceFrames, 96, 160, kGigaRirirBody},
    {"fingerPointIdle", kGigaRirirLoop, 96, 160, kGigaRirirBody},
    {"lanternProjectile", kGigaRirirLoop, 16, 16, kGigaRirirLantern},
    {"chestBulletProjectile", kGigaRirirLoop, 10, 10, kGigaRirirFire},
    {"fingerFlameProjectileIntro", kGigaRirirLoop, 12, 12, kGigaRirirFire},
    {"fingerFlameProjectile", kGigaRirirLoop, 12, 12, kGigaRirirFire},
};

bool GigaRirirIsBody(const GigaRirirSequence& s) { return s.colour == kGigaRirirBody; }

void GigaRirirAddNodes(tbAnbBundleWriter& w, int frame, const GigaRirirSequence& s) {
    using Node = tbAnbBundleWriter::Node;
    if (GigaRirirIsBody(s)) {
        // The body box is centred on the actor, so his position is his middle.
        w.AddFrameNode(frame, Node::Rect("world_collision", 0.0f, 0.0f, 40.0f, 70.0f));
        w.AddFrameNode(frame, Node::Rect("defense_collision", 0.0f, 80.0f, 40.0f, 70.0f));
        w.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, 80.0f, 36.0f, 64.0f));
        w.AddFrameNode(frame, Node::Point("head_left", kHeadX, kHeadY));
        w.AddFrameNode(frame, Node::Point("chest_left", -kChestX, kChestY));
        w.AddFrameNode(frame, Node::Point("chest_right", kChestX, kChestY));
        if (std::strncmp(s.name, "fingerPoint", 11) == 0)
            w.AddFrameNode(frame, Node::PointValue("proj", kFingerX, kFingerY, kFingerAngle));
    } else {
        w.AddFrameNode(frame, Node::Rect("attack_collision", 0.0f, 0.0f, s.width * 0.4f, s.height * 0.4f));
        w.AddFrameNode(frame, Node::Rect("defense_collision", 0.0f, 0.0f, s.width * 0.4f, s.height * 0.4f));
    }
}

std::vector<uint8> BuildGigaRirir() {
    tbAnbBundleWriter w;
    int shade = 0;
    for (const GigaRirirSequence& s : kGigaRirirSequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(s.width, s.height, s.colour);
            p.pixels[size_t((shade * 7) % (s.width * s.height))] = 0xffffffffu;
            ++shade;
            const bool standing = GigaRirirIsBody(s);
            const int f = w.AddFrame(p, -s.width * 0.5f, standing ? -float(s.height) : -s.height * 0.5f);
            GigaRirirAddNodes(w, f, s);
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

/// The sparks that form a rail piece as it comes into view.
std::vector<uint8> BuildGigaRirirRailForm() {
    tbAnbBundleWriter w;
    for (const char* name : {"top", "bottom"}) {
        const int sequence = w.AddSequence(name);
        for (int i = 0; i < kOnceFrames; ++i) {
            const int f = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xfff0f0ffu), -4.0f, -4.0f);
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

struct GigaRirirFigureSequence {
    const char* name;
    int frames;
};

/// A bundle of small figures of one colour, a sequence each.
template <size_t N>
std::vector<uint8> BuildGigaRirirFigures(const GigaRirirFigureSequence (&sequences)[N], int width, int height,
                                         unsigned colour) {
    tbAnbBundleWriter w;
    for (const auto& s : sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(width, height, colour);
            p.pixels[size_t(i)] = 0xffffffffu;
            const int f = w.AddFrame(p, -width * 0.5f, -height * 0.5f);
            w.AddSequenceFrame(sequence, f, kFrameSeconds);
        }
    }
    return w.Build();
}

/// The redemption's flames, with the small acolyte's figure among them.
std::vector<uint8> BuildGigaRirirRedemption() {
    const GigaRirirFigureSequence sequences[] = {
        {"fireball", 2}, {"intro", kOnceFrames},     {"idle", 3}, {"sparks", 2}, {"dissipate", kOnceFrames},
        {"ririr", 2},    {"ririrOutro", kOnceFrames}};
    return BuildGigaRirirFigures(sequences, 12, 16, 0xff40a0ffu);
}

/// The small acolyte left when the giant is gone: falling, lying, looking up and carried.
std::vector<uint8> BuildGigaRirirPassedOut() {
    const GigaRirirFigureSequence sequences[] = {{"passedOutFall", 2},
                                                 {"passedOut", 2},
                                                 {"passedOutLookUp", 2},
                                                 {"passedOutLifted", kOnceFrames},
                                                 {"passedOutHeld", 2}};
    return BuildGigaRirirFigures(sequences, 16, 10, 0xff6a5aa0u);
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/enemies", error) || !tbToolFiles::MakeDirs(folder + "/effects", error) ||
        !tbToolFiles::MakeDirs(folder + "/NPCs", error))
        return false;
    return tbToolFiles::Write(folder + "/" + kBundlePath, BuildGigaRirir(), error) &&
           tbToolFiles::Write(folder + "/" + kRailFormPath, BuildGigaRirirRailForm(), error) &&
           tbToolFiles::Write(folder + "/" + kRedemptionPath, BuildGigaRirirRedemption(), error) &&
           tbToolFiles::Write(folder + "/" + kPassedOutPath, BuildGigaRirirPassedOut(), error);
}

}  // namespace tbSampleGigaRirir
