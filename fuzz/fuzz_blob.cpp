// Scene blobs and animation bundles from arbitrary bytes: every node, field and key block
// reachable through the accessors, then trimming.
#include <cstdint>

#include "anim/tbAnbFormat.h"
#include "data/tbSceneFormat.h"
#include "data/tbSceneNode.h"
#include "tbFuzzMark.h"

namespace {
volatile uint32 g_sink;

void Walk(const tbSceneNode& node, int depth) {
    if (!node.IsValid() || depth > 64) return;
    g_sink = node.GetType() + node.GetU32(16) + node.GetU32(40);
    if (const uint8* p = node.GetPtr(32, 4)) g_sink = p[3];
    node.FindChildByKey(0x12345678u);
    node.GetThirdChild();
    node.GetNode(16);
    for (uint32 i = 0; i < node.GetSize(); ++i) Walk(node.GetChild(i), depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    const std::vector<uint8> file = tbFuzzMarked(tbSceneFormat::kMark, data, size);
    tbAnbFormat anb("fuzz.anb", file.data(), uint32(file.size()));
    if (!anb.IsLoaded()) return 0;
    Walk(anb.GetBundle(), 0);
    anb.FindSequence(0);
    for (uint32 i = 0; i < anb.GetSequenceCount(); ++i) Walk(anb.GetSequence(i), 0);
    for (uint32 i = 0; i < anb.GetFrameCount(); ++i) Walk(anb.GetFrame(i), 0);
    if (anb.GetFrameCount() && anb.GetFrame(0).GetSize()) anb.TrimToHeader();
    Walk(anb.GetBundle(), 0);
    return 0;
}
