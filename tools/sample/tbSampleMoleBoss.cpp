#include "tbSampleMoleBoss.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleMoleBoss {

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(left, floorTop, {});
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    tbSampleParts::AddPlaced(w, left,
                             {{"moleMinionBoss", kTypeBoss, kBossX, floorTop, 1.0f, 1.0f, {}},
                              {"moleBalloon",
                               kTypeRope,
                               kBalloonX,
                               floorTop + kBalloonHeight,
                               1.0f,
                               1.0f,
                               {{"BALLOON", ""}, {"OFFSCREEN", ""}}}},
                             0.0f);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    using Writer = tbAnbBundleWriter;
    using Node = Writer::Node;
    using tbSampleParts::Sequence;
    constexpr float kLoop = 0.1f, kOnce = 0.05f;
    const std::vector<Sequence> sequences = {{"idle", 2, 0.3f},         {"move", 4, kLoop},   {"shoot", 10, kOnce},
                                             {"thrustIntro", 6, kOnce}, {"thrust", 4, kOnce}, {"shake", 3, kOnce},
                                             {"thrustOutro", 4, kOnce}};
    Writer out;
    int frame = 0;
    for (const Sequence& s : sequences) {
        const int sequence = out.AddSequence(s.name);
        const std::string name = s.name;
        for (int i = 0; i < s.frames; ++i) {
            const int f =
                out.AddFrame(tbSampleParts::StripedPicture(kW, kH, 0xff705030u, frame++), -kW * 0.5f, -float(kH));
            if (name == "shoot" && i >= 2 && i <= 7) {
                out.AddFrameNode(f, Node::Point("projectile_point", kW * 0.5f, kH * 0.6f));
            }
            if (name == "shake") out.AddFrameNode(f, Node::Point("blade_point", 12.0f, 8.0f));
            if (name == "thrust" && i == s.frames - 1) out.AddFrameNode(f, Node::Bool("extended", true));
            out.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    const int pole = out.AddSequence("pole");
    out.AddSequenceFrame(pole, out.AddFrame(Writer::SolidPicture(8, 16, 0xffa0a0a0u), -4.0f, -16.0f), kLoop);
    out.AddBundleNode(Node::Rect("world_collision", 0.0f, kH * 0.5f, kW * 0.5f, kH * 0.5f));
    out.AddBundleNode(Node::Rect("attack_collision", 0.0f, kH * 0.5f, kW * 0.5f, kH * 0.5f));
    out.AddBundleNode(Node::Rect("defense_collision", 0.0f, kH * 0.5f, kW * 0.5f + 1.0f, kH * 0.5f + 1.0f));
    const std::string file = folder + "/" + kPath;
    return tbToolFiles::MakeDirsFor(file, error) && tbToolFiles::Write(file, out.Build(), error);
}

}  // namespace tbSampleMoleBoss
