#include "tbSampleSpriteLooks.h"

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleSpriteLooks {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

}  // namespace

uint32 PreviewColour(int32 column, int32 row) {
    return 0xFF000000u | uint32(40 + 60 * column) | (uint32(60 + 80 * row) << 8) | (uint32(200 - 40 * column) << 16);
}

std::vector<uint8> BuildPreviewBundle() {
    constexpr int32 w = kPreviewCell * kPreviewColumns, h = kPreviewCell * kPreviewRows;
    Writer out;
    Writer::Picture picture = Writer::SolidPicture(w, h, 0);
    std::vector<Writer::Quad> quads;
    for (int32 row = 0; row < kPreviewRows; ++row) {
        for (int32 column = 0; column < kPreviewColumns; ++column) {
            for (int32 y = 0; y < kPreviewCell; ++y) {
                for (int32 x = 0; x < kPreviewCell; ++x) {
                    picture.pixels[size_t((row * kPreviewCell + y) * w + column * kPreviewCell + x)] =
                        PreviewColour(column, row);
                }
            }
            // Pixel y runs down from the origin: the picture stands above it.
            quads.push_back({float(column * kPreviewCell), float(row * kPreviewCell - h), uint16(column * kPreviewCell),
                             uint16(row * kPreviewCell), uint16(kPreviewCell), uint16(kPreviewCell)});
        }
    }
    const int32 frame = out.AddFrame(picture, quads, 0.0f, float(w), float(-h), 0.0f);
    out.AddFrameNode(frame, Node::Rect("preview", kWindowX, kWindowY, kWindowHalfX, kWindowHalfY));
    out.AddSequenceFrame(out.AddSequence(kPreviewSequence), frame, 1.0f);
    return out.Build();
}

std::vector<uint8> BuildShadowBundle() {
    Writer out;
    auto frame = [&out](uint32 colour, bool shadow, bool exclude, bool boxes) {
        const int32 f = out.AddFrame(Writer::SolidPicture(16, 24, colour), -8, -24);
        if (shadow) out.AddFrameNode(f, Node::Bool("shadowRuzeze", true));
        if (exclude) out.AddFrameNode(f, Node::Bool("shadowExclude", true));
        if (boxes) {
            out.AddFrameNode(f, Node::Rect("attack_collision", 12, 12, 8, 6));
            out.AddFrameNode(f, Node::Rect("defense_collision", 0, 12, 8, 12));
        }
        return f;
    };
    const int32 idle = out.AddSequence("idle");
    out.AddSequenceFrame(idle, frame(0xFF404040u, true, false, false), 0.2f);
    out.AddSequenceFrame(idle, frame(0xFF505050u, true, false, false), 0.2f);
    out.AddSequenceFrame(out.AddSequence("jumpRise"), frame(0xFF606060u, true, false, false), 0.2f);
    const int32 attack = out.AddSequence("attack");
    out.AddSequenceFrame(attack, frame(0xFF2020A0u, true, false, true), 0.1f);
    out.AddSequenceFrame(attack, frame(0xFF2020C0u, false, true, true), 0.1f);
    const int32 vanish = out.AddSequence("vanish");
    for (int32 i = 0; i < 3; ++i)
        out.AddSequenceFrame(vanish, frame(0xFF101010u * uint32(i + 1) | 0xFF000000u, false, false, false),
                             kShadowOwnFrameSeconds);
    return out.Build();
}

std::vector<uint8> BuildMiniAnglerBundle() {
    Writer out;
    const int32 swim = out.AddSequence("swim");
    for (int32 i = 0; i < 4; ++i) {
        const uint32 body = 0xFF2080A0u + uint32(i) * 0x00000010u;
        Writer::Picture fish = Writer::ShapePicture(12, 8, body, [](int32 x, int32 y) {
            const float dx = (float(x) - 5.5f) / 6.0f, dy = (float(y) - 3.5f) / 4.0f;
            return dx * dx + dy * dy <= 1.0f;
        });
        out.AddSequenceFrame(swim, out.AddFrame(fish, -6, -4), 0.1f);
    }
    return out.Build();
}

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::Write(folder + "/" + kPreviewPath, BuildPreviewBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kShadowPath, BuildShadowBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kMiniAnglerPath, BuildMiniAnglerBundle(), error);
}

}  // namespace tbSampleSpriteLooks
