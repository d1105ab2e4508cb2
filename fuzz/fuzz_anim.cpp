// Animation bundles from arbitrary bytes, taken by a sprite as actors take them (headless: the
// frame set keeps its records and draws nothing): every sequence is played forwards and
// backwards through a range of steps, and the named nodes and frame queries are asked of it.
#include <cstdint>

#include "anim/tbAnimComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "tbAnbBundleWriter.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "data/tbSceneFormat.h"
#include "tbFuzzSetup.h"

namespace {
volatile float g_sink;

void Ask(tbAnimComponent& anim) {
    for (const char* node : {"spot", "box", "on", "value"}) {
        g_sink = anim.GetNodePosition(node).x;
        // The game asks for rectangles it placed; asking for one that is not there asserts.
        if (anim.GetNodeProperty(node).GetType() == tbAnbBundleWriter::Node::kRect) {
            g_sink = anim.GetRectNodeSize(node).y + anim.GetRectNodeShape(node).GetCenterRef().x +
                     anim.GetRectNodePosition(node).x;
        }
        g_sink = anim.GetBoolNode(node, false) + anim.HasBoolNode(node);
        f32 value = 0.0f;
        g_sink = anim.GetNodePositionAndValue(node, &value).y + value;
    }
    g_sink = anim.GetFrameSize().x + anim.GetFrameCenter().y + anim.GetFrameWidth();
    if (anim.GetFrameCount() > 0) g_sink = float(anim.GetFrameTag()) + anim.GetFrameDuration(anim.GetFrame());
    g_sink = float(anim.PeekFrameAfter(0.5f)) + anim.WillFinishWithin(1.0f);
}
// What the game's actors ask of their bundles: the body and hit rectangles a character is
// built from, on a physics world, as a hero or fighter builds its own.
void BuildBodies(tbAnimComponent& anim) {
    tbPhysicsWorldComponent world(tbVector3(0.0f, -32.0f, 0.0f));
    tbVector3 half;
    for (const char* shape : {"world_collision", "defense_collision", "box"}) {
        g_sink = anim.GetRectNodeShape(shape).GetHalfExtentsRef().x + anim.GetRectNodeSize(shape).y;
        tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            &world, nullptr,
            tbAnimShapeBodyDef(tbVector3(), &anim, shape).Gravity(1.0f).Priority(1).HalfExtentsOut(&half));
        delete body;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<uint8> file = tbFuzzMarked(tbSceneFormat::kMark, data, size);
    tbFuzzArchive archive("fuzz.anb", file.data(), file.size());
    const bool streamed = size && (data[size - 1] & 1);
    tbAnimComponent anim(&passWorld);
    anim.SetAnimResource("fuzz.anb", nullptr, streamed);
    if (!anim.GetBundle()) return 0;
    Ask(anim);
    const int32 sequences = anim.GetSequenceCount();
    for (int32 s = 0; s < sequences && s < 16; ++s) {
        for (const f32 speed : {1.0f, -1.0f, 3.5f}) {
            anim.PlaySequenceByIndex(uint32(s), s % 3 == 0 ? -1 : s % 3, speed, true);
            Ask(anim);
            for (const f32 dt : {0.0f, 1.0f / 60.0f, 0.25f, 3.0f, 1000.0f}) {
                anim.Update(dt);
                Ask(anim);
            }
        }
    }
    BuildBodies(anim);
    anim.LockFrames();
    anim.UnlockFrames();
    anim.PlaySequenceByIndex(0, -1, 1.0f, true);
    anim.Update(0.1f);
    Ask(anim);
    return 0;
}
