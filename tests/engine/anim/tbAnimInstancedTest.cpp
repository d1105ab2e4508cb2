#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "anim/tbAnimInstanced.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbVertexBuffer.h"
#include "scene/tbTransformComponent.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbTempFolder.h"
#include "tbTestColours.h"

namespace tbAnimInstancedTests {

namespace {

using Writer = tbAnbBundleWriter;

using namespace tbTestColours;
constexpr uint32 kClearColour = 0xff202020u;

/// "cells": red, green and blue 10 x 10 frames centred on the origin, then a red one whose
/// left edge is on the origin; all cut from one strip unless `single` is false.
std::vector<uint8> CellBundle(bool single = true) {
    Writer w;
    w.SetSingleTexture(single);
    const uint32 colours[3] = {kRed, kGreen, kBlue};
    Writer::Picture strip = Writer::SolidPicture(30, 10, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) strip.pixels[y * 30 + x] = colours[x / 10];
    for (int f = 0; f < 4; ++f) {
        const f32 left = f == 3 ? 0.0f : -5.0f;
        const Writer::Quad quad = {left, -5.0f, (uint16)(10 * (f % 3)), 0, 10, 10};
        w.AddFrame(strip, {quad}, left, left + 10.0f, -5.0f, 5.0f);
    }
    const int32 cells = w.AddSequence("cells");
    for (int f = 0; f < 4; ++f) w.AddSequenceFrame(cells, f, 0.1f);
    return w.Build();
}

struct Box {
    f32 minX, maxX, minY, maxY;
};

/// The box of a slot's four vertices, and the z of its first.
Box SlotBox(const tbAnimInstanced& inst, int32 slot, f32* z = nullptr) {
    const f32* v = static_cast<const f32*>(inst.GetRenderObject().m_vertexBuffer->GetData()) + slot * 20;
    Box b = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
    for (int k = 0; k < 4; ++k) {
        b.minX = std::min(b.minX, v[k * 5]);
        b.maxX = std::max(b.maxX, v[k * 5]);
        b.minY = std::min(b.minY, v[k * 5 + 1]);
        b.maxY = std::max(b.maxY, v[k * 5 + 1]);
    }
    if (z) *z = v[2];
    return b;
}

/// 800 x 480 uncropped main target: 20 target pixels per world unit.
class tbAnimInstancedTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl.Device()->SetCroppedHeight(false);
        m_gl.Device()->SetGameResolution(400, 240);
        m_folder.WriteFile("cells.anb", CellBundle());
        tbRenderPass::SetScreenClearColor(kClearColour);
        Frame();
    }
    int64 Frame() {
        tbRenderDeviceGL::ResetStats();
        m_gl.Device()->Render(1.0f / 60.0f);
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
        return tbRenderDeviceGL::GetStats().drawCalls;
    }
    static uint32 At(f32 x, f32 y) { return tbGLTestContext::ReadPixel((int32)(400 + x * 20), (int32)(240 + y * 20)); }

    tbGLTestContext m_gl{800, 480};
    tbTempFolder m_folder;
};

TEST_F(tbAnimInstancedTest, OneDrawShowsEveryVisibleInstance) {
    tbAnimInstanced inst("cells.anb", 8, 0, false, false);
    const int32 cells = inst.GetSequenceIndex("cells");
    ASSERT_EQ(0, cells);
    EXPECT_EQ(-1, inst.GetSequenceIndex("missing"));
    EXPECT_FALSE(inst.IsRegistered());  // drawn only once it has a pass
    inst.SetRenderPass(&passWorld);
    EXPECT_TRUE(inst.IsRegistered());

    inst.SetInstance(inst.AddInstance(), cells, 0, tbVector3(-4.0f, 0.0f, 0.0f), 0);
    inst.SetInstance(inst.AddInstance(), cells, 1, tbVector3(0.0f, 0.0f, 0.0f), 0);
    const int32 hidden = inst.AddInstance();
    inst.SetInstance(hidden, cells, 2, tbVector3(4.0f, 2.0f, 0.0f), 0);
    inst.SetInstanceVisible(hidden, false);
    inst.SetInstance(inst.AddInstance(), cells, 3, tbVector3(6.0f, -3.0f, 0.0f), tbAnimInstanced::kRotate_Half);
    inst.Update(0.0f);
    const int64 draws = Frame();

    EXPECT_EQ(kRed, At(-4.0f, 0.0f));
    EXPECT_EQ(kRed, At(-3.6f, 0.4f));
    EXPECT_EQ(kClearColour, At(-3.4f, 0.0f));
    EXPECT_EQ(kGreen, At(0.0f, 0.0f));
    EXPECT_EQ(kClearColour, At(4.0f, 2.0f));
    EXPECT_EQ(kRed, At(5.5f, -3.0f));  // turned half round its origin: to the left of it
    EXPECT_EQ(kClearColour, At(6.5f, -3.0f));

    inst.SetInstanceVisible(hidden, true);
    inst.Update(0.0f);
    EXPECT_EQ(draws, Frame());
    EXPECT_EQ(kBlue, At(4.0f, 2.0f));

    inst.SetVisible(false);
    EXPECT_EQ(draws - 1, Frame());
    EXPECT_EQ(kClearColour, At(0.0f, 0.0f));
    inst.SetVisible(true);
    Frame();
    EXPECT_EQ(kGreen, At(0.0f, 0.0f));
}

TEST_F(tbAnimInstancedTest, ChangesUploadOnceWithTheLastValues) {
    tbAnimInstanced inst("cells.anb", 8, 0, false, false);
    const int32 a = inst.AddInstance();
    const int32 b = inst.AddInstance();
    inst.SetInstance(a, 0, 0, tbVector3(0.0f, 0.0f, 0.0f), 0);
    inst.SetInstance(b, 0, 0, tbVector3(1.0f, 0.0f, 0.0f), 0);
    inst.SetInstance(b, 0, 1, tbVector3(2.0f, 3.0f, 0.0f), 0);
    tbRenderDeviceGL::ResetStats();
    inst.Update(0.0f);
    EXPECT_EQ(2 * 4 * 20, tbRenderDeviceGL::GetStats().uploadedBytes);
    EXPECT_EQ(8, inst.GetRenderObject().m_vertexBuffer->GetVertexCount());
    const Box box = SlotBox(inst, b);
    EXPECT_NEAR(2.0f, (box.minX + box.maxX) * 0.5f, 1e-4f);
    EXPECT_NEAR(3.0f, (box.minY + box.maxY) * 0.5f, 1e-4f);
    const f32* v = static_cast<const f32*>(inst.GetRenderObject().m_vertexBuffer->GetData());
    EXPECT_NEAR(1.0f / 3.0f, v[b * 20 + 3], 1e-5f);  // frame 1's texels

    tbRenderDeviceGL::ResetStats();
    inst.Update(0.0f);
    EXPECT_EQ(0, tbRenderDeviceGL::GetStats().uploadedBytes);
}

TEST_F(tbAnimInstancedTest, OwnedSlotsAreReusedLowestFirst) {
    tbAnimInstanced inst("cells.anb", 4, 0, true, false);
    int o1, o2, o3, o4, o5;
    EXPECT_EQ(0, inst.AddInstanceWithOwner(&o1));
    EXPECT_EQ(1, inst.AddInstanceWithOwner(&o2));
    EXPECT_EQ(2, inst.AddInstanceWithOwner(&o1));
    for (int32 s = 0; s < 3; ++s) inst.SetInstance(s, 0, 0, tbVector3((f32)s, 0.0f, 0.0f), 0);
    inst.Update(0.0f);

    // Given up without hiding: still drawn where it was until reused.
    inst.RemoveOwner(&o1, false);
    EXPECT_FALSE(inst.IsDirty());
    f32 z = 1.0f;
    SlotBox(inst, 2, &z);
    EXPECT_EQ(0.0f, z);
    EXPECT_EQ(nullptr, inst.GetOwner(0));
    EXPECT_EQ(3, inst.GetCount());
    EXPECT_EQ(0, inst.AddInstanceWithOwner(&o3));

    inst.RemoveOwner(&o2, true);
    EXPECT_TRUE(inst.IsDirty());
    SlotBox(inst, 1, &z);
    EXPECT_EQ(tbAnimInstanced::kHiddenZ, z);
    EXPECT_EQ(1, inst.AddInstanceWithOwner(&o4));
    EXPECT_EQ(2, inst.AddInstanceWithOwner(&o5));
    EXPECT_EQ(3, inst.AddInstanceWithOwner(&o5));
    EXPECT_EQ(&o5, inst.GetOwner(3));
}

TEST_F(tbAnimInstancedTest, RotationsTurnAboutTheSpriteOrigin) {
    tbAnimInstanced inst("cells.anb", 4, 0, false, false);
    struct Case {
        int32 rotation;
        Box box;  // of frame 3 (x 0..1, y -0.5..0.5) at the origin
        f32 z;
    };
    const Case cases[] = {
        {tbAnimInstanced::kRotate_None, {0.0f, 1.0f, -0.5f, 0.5f}, 5.0f},
        {tbAnimInstanced::kRotate_QuarterCCW, {-0.5f, 0.5f, 0.0f, 1.0f}, 0.0f},
        {tbAnimInstanced::kRotate_QuarterCW, {-0.5f, 0.5f, -1.0f, 0.0f}, 0.0f},
        {tbAnimInstanced::kRotate_Half, {-1.0f, 0.0f, -0.5f, 0.5f}, 0.0f},
    };
    const int32 slot = inst.AddInstance();
    for (const Case& c : cases) {
        inst.SetInstance(slot, 0, 3, tbVector3(10.0f, 20.0f, 5.0f), c.rotation);
        f32 z = 0.0f;
        const Box b = SlotBox(inst, slot, &z);
        EXPECT_NEAR(c.box.minX + 10.0f, b.minX, 1e-3f) << c.rotation;
        EXPECT_NEAR(c.box.maxX + 10.0f, b.maxX, 1e-3f) << c.rotation;
        EXPECT_NEAR(c.box.minY + 20.0f, b.minY, 1e-3f) << c.rotation;
        EXPECT_NEAR(c.box.maxY + 20.0f, b.maxY, 1e-3f) << c.rotation;
        EXPECT_EQ(c.z, z) << c.rotation;
    }
}

TEST_F(tbAnimInstancedTest, BoundsFollowTheUploadedInstancesAndTheOwner) {
    tbAnimInstanced inst("cells.anb", 4, 0, false, true);
    inst.SetPosition(10.0f, 0.0f, 0.0f);
    inst.SetInstance(inst.AddInstance(), 0, 0, tbVector3(-4.0f, 0.0f, 0.0f), 0);
    inst.SetInstance(inst.AddInstance(), 0, 0, tbVector3(2.0f, 1.0f, 0.0f), 0);
    inst.Update(0.0f);  // the bounds come from the previous upload: none yet
    const tbParticleEffectAnimRenderer& ro = inst.GetRenderObject();
    EXPECT_FALSE(ro.HasBounds());
    inst.Update(0.0f);
    // The box in the object's own frame: the translation is not taken off again.
    EXPECT_NEAR(-1.0f, ro.m_bounds[tbRenderObject::kBounds_CentreX], 1e-3f);
    EXPECT_NEAR(0.5f, ro.m_bounds[tbRenderObject::kBounds_CentreY], 1e-3f);
    EXPECT_NEAR(3.5f, ro.m_bounds[tbRenderObject::kBounds_HalfWidth], 1e-3f);
    EXPECT_NEAR(1.0f, ro.m_bounds[tbRenderObject::kBounds_HalfHeight], 1e-3f);
    EXPECT_FLOAT_EQ(10.0f, ro.m_transform.m[3]);

    tbTransformComponent owner;
    owner.SetPosition(tbVector3(1.0f, 2.0f, 3.0f));
    inst.SetOwnerTransform(&owner, tbAnimInstanced::kFollow_Position);
    inst.Update(0.0f);
    EXPECT_FLOAT_EQ(11.0f, ro.m_transform.m[3]);
    EXPECT_FLOAT_EQ(2.0f, ro.m_transform.m[7]);
    EXPECT_FLOAT_EQ(3.0f, ro.m_transform.m[11]);
    inst.SetOwnerTransform(&owner, 0);
    inst.Update(0.0f);
    EXPECT_FLOAT_EQ(10.0f, ro.m_transform.m[3]);
}

enum Misuse { kTooMany, kSlotPastTheEnd, kManyTextures };

void Misuse(Misuse what) {
    tbGLTestContext gl;
    tbTempFolder folder;
    folder.WriteFile("cells.anb", CellBundle(what != kManyTextures));
    tbAnimInstanced inst("cells.anb", 2, 0, false, false);
    inst.AddInstance();
    inst.AddInstance();
    if (what == kTooMany) inst.AddInstance();
    if (what == kSlotPastTheEnd) inst.SetInstance(2, 0, 0, tbVector3(0.0f, 0.0f, 0.0f), 0);
}

TEST(tbAnimInstancedDeathTest, MisuseAsserts) {
    EXPECT_EXIT(Misuse(kTooMany), ::testing::ExitedWithCode(255), "m_count < m_maxCount");
    EXPECT_EXIT(Misuse(kSlotPastTheEnd), ::testing::ExitedWithCode(255), "drawIdx < m_maxCount");
    EXPECT_EXIT(Misuse(kManyTextures), ::testing::ExitedWithCode(255), "m_singleTexture");
}

}  // namespace

}  // namespace tbAnimInstancedTests
