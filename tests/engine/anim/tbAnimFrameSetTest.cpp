#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimFrameSetCache.h"
#include "core/tbLogOnce.h"
#include "data/tbFileFault.h"
#include "core/tbBytes.h"
#include "data/tbSceneFormat.h"
#include "data/tbSceneNode.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbAnimFrameSetTests {

namespace {

using Writer = tbAnbBundleWriter;

std::vector<uint8> ThreeFrames(bool singleTexture = false) {
    Writer w;
    w.SetSingleTexture(singleTexture);
    for (int i = 0; i < 3; ++i) w.AddFrame(Writer::SolidPicture(10, 10, 0xff0000ffu + (uint32)i), 0.0f, 0.0f);
    const int32 s = w.AddSequence("run");
    for (int i = 0; i < 3; ++i) w.AddSequenceFrame(s, i, 0.1f);
    return w.Build();
}

class tbAnimFrameSetTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::vector<uint8>& bytes) { m_folder.WriteFile(name, bytes); }
    tbGLTestContext m_gl{400, 240};
    tbTempFolder m_folder;
};

TEST_F(tbAnimFrameSetTest, QuadsBecomeWidenedUnitVertices) {
    Write("a.anb", ThreeFrames());
    tbAnimFrameSet* set = tbAnimFrameSetCache::Get("a.anb", tbAnimFrameSet::Options());
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(3u, set->GetFrameCount());
    EXPECT_EQ(8, set->GetFrameRecord(2, false)->GetFirstVertex());
    EXPECT_EQ(4, set->GetFrameRecord(2, false)->GetVertexCount());
    const f32* v = (const f32*)set->GetVertexBuffer()->GetData();
    const f32 expected[4][5] = {{-0.0001f, 0.0001f, 0, 0, 0},
                                {1.0001f, 0.0001f, 0, 1, 0},
                                {-0.0001f, -1.0001f, 0, 0, 1},
                                {1.0001f, -1.0001f, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 5; ++c) EXPECT_NEAR(expected[i][c], v[i * 5 + c], 1e-6) << i << "," << c;
    }
    // Not streamed: every frame owns a decoded texture from the start.
    for (uint32 i = 0; i < 3; ++i) {
        const tbAnimFrame* frame = set->GetFrameRecord(i, false);
        EXPECT_NE(nullptr, frame->GetTexture());
        EXPECT_EQ(tbAnimFrame::kFlag_OwnsTexture, frame->GetFlags());
        EXPECT_EQ(5.0f, frame->GetCentreX());
        EXPECT_EQ(10.0f, frame->GetHeight());
    }
    tbAnimFrameSetCache::Release(set);
    EXPECT_EQ(0, tbAnimFrameSetCache::GetLiveCount());
    EXPECT_EQ(0, tbAnimBundleCache::GetLiveCount()) << "the set lets its bundle go once built";
}

TEST_F(tbAnimFrameSetTest, StreamedFramesDecodeOnceAndDropWhenUnseen) {
    Write("s.anb", ThreeFrames());
    tbAnimComponent a(&passWorld), b(&passWorld);
    a.SetAnimResource("s.anb", nullptr, true, false);
    b.SetAnimResource("s.anb", nullptr, true, false);
    tbAnimFrameSet* set = a.GetFrameSet();
    ASSERT_EQ(tbAnimFrameSet::kFlag_Streamed, set->GetFlags());
    tbAnimFrame* frame0 = set->GetFrameRecord(0, false);
    EXPECT_EQ(nullptr, frame0->GetTexture());

    a.PlaySequence("run", -1, 1.0f, false);
    a.Update(0.0f);
    tbTexture* texture = frame0->GetTexture();
    ASSERT_NE(nullptr, texture);
    b.PlaySequence("run", -1, 1.0f, false);
    b.Update(0.0f);
    EXPECT_EQ(texture, frame0->GetTexture()) << "a second sprite does not decode again";
    EXPECT_EQ(2, frame0->GetUseCount());
    EXPECT_EQ(texture, a.GetRenderObject().m_texture);

    a.Update(0.1f);  // a moves on to frame 1
    a.Update(0.0f);
    EXPECT_EQ(1, frame0->GetUseCount());
    EXPECT_NE(nullptr, frame0->GetTexture());
    EXPECT_NE(nullptr, set->GetFrameRecord(1, false)->GetTexture());

    // A reset lets go of the frame it drops, so its texture can go.
    b.SetVisible(false);
    b.Reset();
    EXPECT_EQ(0, frame0->GetUseCount());
    EXPECT_EQ(nullptr, frame0->GetTexture());
    EXPECT_EQ(nullptr, b.GetRenderObject().m_texture);

    // Locked frames stay decoded until unlocked.
    a.LockFrames();
    EXPECT_NE(nullptr, set->GetFrameRecord(2, false)->GetTexture());
    a.UnlockFrames();
    EXPECT_EQ(nullptr, set->GetFrameRecord(2, false)->GetTexture());
    EXPECT_NE(nullptr, set->GetFrameRecord(1, false)->GetTexture()) << "the frame a shows stays";
    m_gl.Device()->EndFrame();
}

TEST_F(tbAnimFrameSetTest, SingleTextureFramesShareFrameZerosPicture) {
    Write("one.anb", ThreeFrames(true));
    tbAnimFrameSet* set = tbAnimFrameSetCache::Get("one.anb", tbAnimFrameSet::Options());
    ASSERT_NE(nullptr, set);
    tbTexture* shared = set->GetFrameRecord(0, false)->GetTexture();
    ASSERT_NE(nullptr, shared);
    for (uint32 i = 1; i < 3; ++i) {
        tbAnimFrame* frame = set->GetFrameRecord(i, false);
        EXPECT_EQ(shared, frame->GetTexture());
        EXPECT_EQ(0, frame->GetFlags() & tbAnimFrame::kFlag_OwnsTexture);
        frame->AddUse();
        frame->Release();
        frame->DropTexture();
        EXPECT_EQ(shared, frame->GetTexture()) << "a shared texture is never dropped by its users";
    }
    // Override copies of a shared-texture set share copy 0's texture the same way.
    std::vector<uint32> colours = {0xff000000u, 0xff0000ffu, 0xff00ff00u, 0xffff0000u};
    tbTexture palette;
    palette.CreateFromPixels(colours.data(), 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    set->BuildTextureOverride(&palette);
    ASSERT_TRUE(set->HasOverrideFrames());
    tbAnimFrame* copy0 = set->GetFrameRecord(0, true);
    EXPECT_NE(shared, copy0->GetTexture());
    EXPECT_EQ(copy0->GetTexture(), set->GetFrameRecord(2, true)->GetTexture());
    EXPECT_EQ(&palette, copy0->GetPalette());
    EXPECT_EQ(set->GetFrameRecord(1, false), set->GetFrameRecord(1, false));
    set->ClearTextureOverride();
    EXPECT_FALSE(set->HasOverrideFrames());
    tbAnimFrameSetCache::Release(set);
    m_gl.Device()->EndFrame();
    palette.Destroy();
}

TEST_F(tbAnimFrameSetTest, PaletteHooksChooseThePalette) {
    std::vector<uint32> colours = {0xff000000u, 0xff0000ffu, 0xff0000feu, 0xff0000fdu};
    static tbTexture* s_palette;
    tbTexture palette;
    palette.CreateFromPixels(colours.data(), 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    s_palette = &palette;
    Writer w;
    w.SetDefaultPalette(7);
    w.AddFrame(Writer::SolidPicture(2, 2, 0xff0000feu), 0, 0);
    w.AddSequenceFrame(w.AddSequence("idle"), 0, 0.1f);
    Write("p.anb", w.Build());

    static int32 s_askedIndex;
    tbAnimPaletteByIndexHook = [](int32 index) -> const tbTexture* {
        s_askedIndex = index;
        return s_palette;
    };
    tbAnimPaletteOverrideHook = [](tbAnimFrameSet* set, int32, const tbTexture* setPalette,
                                   const tbTexture** shared) -> const tbTexture* {
        tbAnimFrameSetCache::Release(set);
        *shared = setPalette;
        return setPalette;
    };
    {
        tbAnimComponent anim(&passWorld);
        anim.SetAnimResource("p.anb");
        EXPECT_EQ(7, s_askedIndex);
        EXPECT_EQ(&palette, anim.GetFrameSet()->GetPalette());
        EXPECT_EQ(&palette, anim.GetRenderObject().m_palette);
        EXPECT_EQ(1, anim.GetFrameSet()->GetReferenceCount()) << "the hook's reference was given back";
        const tbTexture* texture = anim.GetFrameSet()->GetFrameRecord(0, false)->GetTexture();
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(tbTexture::kFormat_Index8, texture->GetFormat());
        EXPECT_EQ(3 * 255 / 4, texture->GetData()[0]) << "palette entry 2";
    }
    tbAnimPaletteByIndexHook = nullptr;
    tbAnimPaletteOverrideHook = nullptr;
    m_gl.Device()->EndFrame();
    palette.Destroy();
}

// ---------------------------------------------------------------------------------------------
// Damaged bundles

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8>&)> apply;
    const char* log;
    /// A tool that wrote the fields wrong still signs its file; damage after the writing
    /// leaves the old check.
    bool signedAfter = true;
};

/// Node offsets of the sample bundle, found through its own tree.
uint32 BundleNode(const std::vector<uint8>& b) {
    const tbSceneNode top(b.data(), (uint32)b.size(), tbSceneFormat::kRootOffset);
    return top.GetChild(0).GetOffset();
}
tbSceneNode Child(const std::vector<uint8>& b, uint32 node, uint32 index) {
    return tbSceneNode(b.data(), (uint32)b.size(), node).GetChild(index);
}
void Put(std::vector<uint8>& b, uint32 at, uint32 value) { tbBytes::WriteU32(&b[at], value); }

TEST_F(tbAnimFrameSetTest, DamagedBundlesFailWithALogLine) {
    const Damage cases[] = {
        {"frame counts past the children", [](std::vector<uint8>& b) { Put(b, BundleNode(b) + 20, 9); },
         "more sequences and frames"},
        {"entry shows a missing frame",
         [](std::vector<uint8>& b) {
             const uint32 entry = Child(b, Child(b, BundleNode(b), 0).GetOffset(), 1).GetOffset();
             Put(b, entry + 16, 3);
         },
         "shows a frame the bundle does not have"},
        {"sequence frame count past its children",
         [](std::vector<uint8>& b) { Put(b, Child(b, BundleNode(b), 0).GetOffset() + 20, 40); },
         "more frames than children"},
        {"quad count past the file",
         [](std::vector<uint8>& b) {
             const uint32 quads = Child(b, Child(b, BundleNode(b), 2).GetOffset(), 1).GetOffset();
             Put(b, quads + 16, 0x10000000u);
         },
         "the quads of frame 1"},
        {"sequence keys past the file",
         [](std::vector<uint8>& b) { tbBytes::WriteU64(&b[BundleNode(b) + 32], b.size() - 4); }, "key block"},
        {"cut short", [](std::vector<uint8>& b) { b.resize(b.size() / 3); }, "\"bad.anb\" is not a valid scene blob"},
        {"cut after writing", [](std::vector<uint8>& b) { b.resize(b.size() / 3); }, "do not match the check", false},
        {"a byte changed after writing", [](std::vector<uint8>& b) { b[b.size() / 2] ^= 0x40; },
         "do not match the check", false},
        {"zeroed", [](std::vector<uint8>& b) { std::fill(b.begin(), b.end(), 0); },
         "not marked as a file of its format", false},
        {"empty", [](std::vector<uint8>& b) { b.clear(); }, "\"bad.anb\" is not a usable animation bundle: empty",
         false},
    };
    Writer w;
    for (int i = 0; i < 3; ++i) w.AddFrame(Writer::SolidPicture(10, 10, 0xff0000ffu), 0, 0);
    const int32 s = w.AddSequence("run");
    for (int i = 0; i < 3; ++i) w.AddSequenceFrame(s, i, 0.1f);
    const std::vector<uint8> good = w.Build();
    for (const Damage& d : cases) {
        std::vector<uint8> bytes = good;
        d.apply(bytes);
        if (d.signedAfter) tbSceneFormat::Sign(bytes.data(), uint32(bytes.size()));
        // A fault is told once per file: each case is a file of its own.
        tbFileFault::Reset();
        tbLogOnceReset();
        Write("bad.anb", bytes);
        tbLogCapture log;
        tbAnimComponent anim(&passWorld);
        anim.SetAnimResource("bad.anb");
        EXPECT_EQ(nullptr, anim.GetBundle()) << d.name;
        EXPECT_EQ(nullptr, anim.GetFrameSet()) << d.name;
        EXPECT_TRUE(log.Contains(d.log)) << d.name << ": " << log.Text();
        anim.PlaySequence("run", -1, 1.0f, false);
        anim.Update(0.1f);
        EXPECT_FALSE(anim.IsPlaying("run"));
    }
}

TEST_F(tbAnimFrameSetTest, DamagedPicturesLeaveTheFrameUndrawn) {
    Writer w;
    w.AddFrame(Writer::SolidPicture(10, 10, 0xff0000ffu), 0, 0);
    w.AddSequenceFrame(w.AddSequence("run"), 0, 0.1f);
    std::vector<uint8> bytes = w.Build();
    // The picture claims another size than its stream holds.
    const uint32 image = Child(bytes, Child(bytes, BundleNode(bytes), 1).GetOffset(), 0).GetOffset();
    Put(bytes, image + 16, 11);
    tbSceneFormat::Sign(bytes.data(), uint32(bytes.size()));
    Write("pic.anb", bytes);
    tbLogCapture log;
    tbAnimComponent anim(&passWorld);
    anim.SetAnimResource("pic.anb");
    ASSERT_NE(nullptr, anim.GetFrameSet());
    EXPECT_EQ(nullptr, anim.GetFrameSet()->GetFrameRecord(0, false)->GetTexture());
    EXPECT_TRUE(log.Contains("unpacks to 400 bytes, not the 440")) << log.Text();
}

TEST_F(tbAnimFrameSetTest, APictureLargerThanItsStreamCouldHoldIsNeverAllocated) {
    Writer w;
    w.AddFrame(Writer::SolidPicture(10, 10, 0xff0000ffu), 0, 0);
    w.AddSequenceFrame(w.AddSequence("run"), 0, 0.1f);
    std::vector<uint8> bytes = w.Build();
    // 16384 x 16384 pixels and a stream header that agrees: a gigabyte from a few bytes.
    const tbSceneNode image = Child(bytes, Child(bytes, BundleNode(bytes), 1).GetOffset(), 0);
    const uint32 stream = uint32(image.GetPtrOffset(tbAnbFormat::kFrameDataField)) + 8;
    Put(bytes, image.GetOffset() + tbAnbFormat::kImageWidthField, 0x4000);
    Put(bytes, image.GetOffset() + tbAnbFormat::kImageHeightField, 0x4000);
    Put(bytes, stream + 8, 0x40000000u);
    tbSceneFormat::Sign(bytes.data(), uint32(bytes.size()));
    Write("huge.anb", bytes);
    tbLogCapture log;
    tbAnimComponent anim(&passWorld);
    anim.SetAnimResource("huge.anb");
    ASSERT_NE(nullptr, anim.GetFrameSet());
    EXPECT_EQ(nullptr, anim.GetFrameSet()->GetFrameRecord(0, false)->GetTexture());
    EXPECT_TRUE(log.Contains("of 16384 x 16384 pixels cannot come from its")) << log.Text();
}

}  // namespace

}  // namespace tbAnimFrameSetTests
