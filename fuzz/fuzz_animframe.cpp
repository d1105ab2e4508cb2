// Bundle frame pictures from arbitrary bytes, decoded on a real render device as sprites
// decode them: every frame of the bundle, with and without a palette, streamed and kept; then
// the bundle drawn as a HUD draws its rows of icons.
#include <cstdint>
#include <vector>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimInstanced.h"
#include "data/tbSceneFormat.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "tbFuzzRenderDevice.h"
#include "tbFuzzSetup.h"

namespace {
volatile uint32 g_sink;
tbTexture* g_palette;

// What a HUD asks of its bundle: drawn from one texture, each row's sequence found by name and
// every frame of it (and past it) placed in the slots.
void DrawAsTheHud() {
    tbAnimComponent probe(nullptr);
    probe.SetAnimResource("frames.anb");
    const tbAnbFormat* bundle = probe.GetBundle();
    if (!bundle || !probe.GetFrameSet() || bundle->GetBundle().GetU32(tbAnbFormat::kSingleTextureField) == 0) return;
    constexpr int32 kSlots = 4;
    tbAnimInstanced icons("frames.anb", kSlots, 0, true, true);
    for (int32 slot = 0; slot < kSlots; ++slot) icons.AddInstance();
    for (const char* name : {"walk", "idle", "zero", "missing"}) {
        const int32 sequence = icons.GetSequenceIndex(name);
        for (int32 frame = -1; frame < 4; ++frame) {
            icons.SetInstance((frame + 1) % kSlots, sequence, frame, tbVector3(1.0f, 2.0f, 0.0f), frame & 3);
        }
    }
    icons.SetInstance(0, 99, 0, tbVector3(), 0);
    icons.Update(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    tbFuzzStartRenderDevice();
    std::vector<uint32> row(16);
    for (uint32 i = 0; i < row.size(); ++i) row[i] = 0xFF000000u | (i * 0x111111u);
    g_palette = new tbTexture();
    g_palette->CreateFromPixels(row.data(), int32(row.size()), 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<uint8> file = tbFuzzMarked(tbSceneFormat::kMark, data, size);
    tbFuzzArchive archive("frames.anb", file.data(), file.size());
    const bool streamed = size && (data[0] & 1);
    for (const tbTexture* palette :
         {static_cast<const tbTexture*>(nullptr), static_cast<const tbTexture*>(g_palette)}) {
        tbAnimComponent anim(&passWorld);
        anim.SetAnimResource("frames.anb", palette, streamed, palette != nullptr);
        tbAnimFrameSet* set = anim.GetFrameSet();
        if (!set) return 0;
        anim.LockFrames();
        for (int32 s = 0; s < anim.GetSequenceCount() && s < 8; ++s) {
            anim.PlaySequenceByIndex(uint32(s), -1, 1.0f, true);
            anim.Update(0.05f);
            if (const tbAnimFrame* frame = anim.GetCurrentFrame()) g_sink = frame->GetTexture() ? 1u : 0u;
        }
        anim.UnlockFrames();
    }
    DrawAsTheHud();
    return 0;
}
