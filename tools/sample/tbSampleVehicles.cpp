#include "tbSampleVehicles.h"

#include "player/PlayerBikeShadow.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbToolFiles.h"

namespace tbSampleVehicles {

namespace {

using Writer = tbAnbBundleWriter;

/// An ellipse `w` x `h` pixels in `colour`, centred on the sprite origin.
int32 AddEllipse(Writer& w, int32 width, int32 height, uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(width, height, 0u);
    const f32 rx = f32(width) * 0.5f, ry = f32(height) * 0.5f;
    for (int32 y = 0; y < height; ++y) {
        for (int32 x = 0; x < width; ++x) {
            const f32 dx = (f32(x) + 0.5f - rx) / rx, dy = (f32(y) + 0.5f - ry) / ry;
            if (dx * dx + dy * dy <= 1.0f) p.pixels[size_t(y * width + x)] = colour;
        }
    }
    return w.AddFrame(p, -rx, -ry);
}

}  // namespace

std::vector<uint8> BikeObjectsBundle() {
    Writer w;
    const int32 shadow = w.AddSequence(PlayerBikeShadow::kSequence);
    for (int32 i = 0; i < kShadowFrames; ++i) w.AddSequenceFrame(shadow, AddEllipse(w, 32 - 8 * i, 8 - 2 * i, kShadowColor), 1.0f);
    // The same file carries the post a wrecked bike scatters, so the debris writer finds it made.
    const int32 post = w.AddSequence("post");
    for (int32 i = 0; i < tbSampleDebris::kMinFrames; ++i) {
        w.AddSequenceFrame(post, w.AddFrame(Writer::SolidPicture(4, 12, 0xff3060a0u + uint32(i) * 0x101010u), -2.0f, -6.0f),
                           tbSampleDebris::kFrameSeconds);
    }
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + PlayerBikeShadow::kBundle, BikeObjectsBundle(), error);
}

}  // namespace tbSampleVehicles
