#include <gtest/gtest.h>
#include <lodepng.h>

#include <string>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "data/tbSceneFormat.h"
#include "render/tbRenderPass.h"
#include "tbAnbBundleWriter.h"
#include "tbTempFolder.h"

namespace tbAnbBundleWriterTests {

namespace {

void WritePng(const std::string& path, unsigned w, unsigned h, uint32 colour) {
    std::vector<uint32> pixels(w * h, colour);
    ASSERT_EQ(0u, lodepng::encode(path, reinterpret_cast<const unsigned char*>(pixels.data()), w, h));
}

TEST(tbAnbBundleWriterTest, DescriptionBuildsAPlayableBundle) {
    tbTempFolder folder;
    WritePng(folder.File("a.png"), 8, 6, 0xff0000ffu);
    WritePng(folder.File("b.png"), 4, 4, 0xff00ff00u);
    const std::string description =
        "# a small hero\n"
        "palette 3\n"
        "frame a.png -4 -6\n"
        "node frame point tip 1 2\n"
        "frame b.png -2 -4\n"
        "sequence idle\n"
        "show 0 0.2   # first\n"
        "show 1 0.1\n"
        "node entry rect hit 0 3 4 3\n"
        "node sequence bool armed 1\n"
        "node bundle value origin 5 5 0.5\n";
    tbAnbBundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.ReadDescription(description, folder.Path(), &error)) << error;
    folder.WriteFile("hero.anb", writer.Build());

    tbAnimComponent anim(&passMenu);
    anim.SetAnimResource("hero.anb");
    ASSERT_NE(nullptr, anim.GetBundle());
    EXPECT_EQ(2u, anim.GetBundle()->GetFrameCount());
    EXPECT_EQ(3u, anim.GetBundle()->GetBundle().GetU32(tbAnbFormat::kDefaultPaletteField));
    anim.PlaySequence("idle", 1, 1.0f, false);
    EXPECT_EQ(2, anim.GetFrameCount());
    EXPECT_FLOAT_EQ(0.2f, anim.GetFrameDuration(0));
    EXPECT_EQ(tbVector3(0.1f, 0.2f, 0.0f), anim.GetNodePosition("tip"));
    EXPECT_TRUE(anim.HasBoolNode("armed"));
    EXPECT_FALSE(anim.HasNode("hit"));
    EXPECT_TRUE(anim.HasNode("hit", 1));
    f32 value = 0.0f;
    anim.GetNodePositionAndValue("origin", &value);
    EXPECT_EQ(0.5f, value);
    anim.Update(0.0f);
    EXPECT_EQ(tbVector3(8.0f, 6.0f, 0.0f), anim.GetFrameSize());
    EXPECT_EQ(tbVector3(0.0f, 3.0f, 0.0f), anim.GetFrameCenter());
}

TEST(tbAnbBundleWriterTest, BadDescriptionsNameTheLine) {
    tbTempFolder folder;
    WritePng(folder.File("a.png"), 2, 2, 0xffffffffu);
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frame missing.png 0 0\n", "line 1: "},
        {"frame a.png 0\n", "line 1: frame needs"},
        {"\nshow 0 0.1\n", "line 2: show before any sequence"},
        {"frame a.png 0 0\nsequence s\nshow 1 0.1\n", "line 3: show names a frame not yet added"},
        {"node entry point p 1 2\n", "nothing to attach to"},
        {"node bundle circle c 1\n", "unknown node kind"},
        {"jump\n", "unknown statement jump"},
        {"palette 1 2\n", "unexpected 2"},
        {"node bundle rect r 0 0 1 1 turn\n", "rect angle is not a number: turn"},
        {"node bundle rect r 0 0 1 1 0.5 9\n", "unexpected 9"},
    };
    for (const Case& c : cases) {
        tbAnbBundleWriter writer;
        std::string error;
        EXPECT_FALSE(writer.ReadDescription(c.text, folder.Path(), &error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.text << " gave " << error;
    }
}

TEST(tbAnbBundleWriterTest, RectNodesCarryTheirTurn) {
    tbTempFolder folder;
    tbAnbBundleWriter writer;
    std::string error;
    ASSERT_TRUE(
        writer.ReadDescription("node bundle rect turned 10 -5 4 2 0.5\nnode bundle rect flat 1 2 3 4\n"
                               "node bundle point spot 1 1\n",
                               folder.Path(), &error))
        << error;
    folder.WriteFile("turn.anb", writer.Build());
    tbAnimComponent anim(&passMenu);
    anim.SetAnimResource("turn.anb");
    tbAnimComponent::RectNodeFields rect = {};
    ASSERT_TRUE(tbAnimComponent::ReadRectNode(anim.GetNodeProperty("turned"), &rect));
    EXPECT_EQ(rect.x, 10.0f);
    EXPECT_EQ(rect.y, -5.0f);
    EXPECT_EQ(rect.extentX, 4.0f);
    EXPECT_EQ(rect.extentY, 2.0f);
    EXPECT_EQ(rect.angle, 0.5f);
    ASSERT_TRUE(tbAnimComponent::ReadRectNode(anim.GetNodeProperty("flat"), &rect));
    EXPECT_EQ(rect.angle, 0.0f);
    EXPECT_FALSE(tbAnimComponent::ReadRectNode(anim.GetNodeProperty("spot"), &rect));
    EXPECT_FALSE(tbAnimComponent::ReadRectNode(anim.GetNodeProperty("missing"), &rect));
}

TEST(tbAnbBundleWriterTest, PicturesComeAfterAllMetadata) {
    tbAnbBundleWriter writer;
    const int32 f = writer.AddFrame(tbAnbBundleWriter::SolidPicture(16, 16, 0xff123456u), 0, 0);
    writer.AddFrame(tbAnbBundleWriter::SolidPicture(16, 16, 0xff654321u), 0, 0);
    writer.AddFrameNode(f, tbAnbBundleWriter::Node::Point("p", 1, 1));
    const int32 s = writer.AddSequence("s");
    writer.AddSequenceFrame(s, 0, 0.1f);
    writer.AddBundleNode(tbAnbBundleWriter::Node::Bool("b", true));
    const std::vector<uint8> bytes = writer.Build();
    tbAnbFormat anb("mem.anb", bytes.data(), uint32(bytes.size()));
    ASSERT_TRUE(anb.IsLoaded());
    anb.TrimToHeader();
    ASSERT_TRUE(anb.IsTrimmed()) << "every node and block lies before frame 0's picture";
    EXPECT_TRUE(anb.FindSequence(tbHash::HashString("s")).IsValid());
    EXPECT_TRUE(anb.GetFrame(0).GetChild(2).FindChildByKey(tbHash::HashString("p")).IsValid());
}

}  // namespace

}  // namespace tbAnbBundleWriterTests
