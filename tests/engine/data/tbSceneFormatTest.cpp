#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/tbAnbFormat.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbPakFile.h"
#include "data/tbSceneFormat.h"
#include "data/tbSceneNode.h"
#include "tbAnbWriter.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbSceneWriter.h"
#include "tbTempFolder.h"

namespace tbSceneFormatTests {

namespace {

std::vector<uint8> SampleBundle() {
    return tbAnbWriter::Build({"idle", "run", "jump"}, {std::vector<uint8>(64, 1), std::vector<uint8>(32, 2)});
}

bool Valid(std::vector<uint8> blob) {
    return tbSceneFormat::FixUp(blob.data(), uint32(blob.size()), tbSceneFormat::kRootOffset);
}

}  // namespace

TEST(tbSceneFormat, DescriptorsHoldTheRegisteredLayouts) {
    const NodeDesc& bundle = tbSceneFormat::GetDesc(13);
    EXPECT_EQ(bundle.num4Swaps, 6u);
    EXPECT_EQ(bundle.swaps4[2], 20u);  // registered 20 before 16
    EXPECT_EQ(bundle.numPtrOffsets, 1u);
    EXPECT_EQ(bundle.ptrOffsets[0], 32u);
    EXPECT_EQ(bundle.numPtrOffsetArrays, 1u);
    EXPECT_EQ(bundle.ptrOffsetArrays[0], 8u);
    EXPECT_EQ(tbSceneFormat::GetDesc(7).num4Swaps, 9u);
    EXPECT_EQ(tbSceneFormat::GetDesc(0).numPtrOffsets, 0u);
}

TEST(tbSceneFormat, FixUpMarksOnceAndUnfixRestoresEveryByte) {
    const std::vector<uint8> original = SampleBundle();
    std::vector<uint8> blob = original;
    ASSERT_TRUE(tbSceneFormat::FixUp(blob.data(), uint32(blob.size()), tbSceneFormat::kRootOffset));
    EXPECT_TRUE(tbSceneFormat::IsFixedUp(blob.data(), uint32(blob.size())));
    const std::vector<uint8> fixed = blob;
    ASSERT_TRUE(tbSceneFormat::FixUp(blob.data(), uint32(blob.size()), tbSceneFormat::kRootOffset));
    EXPECT_EQ(blob, fixed);
    tbSceneFormat::UnfixUp(blob.data(), uint32(blob.size()), tbSceneFormat::kRootOffset);
    EXPECT_EQ(blob, original);
}

TEST(tbSceneFormat, AMissingPointerArrayIsSkippedWhateverItsCount) {
    tbSceneWriter writer;
    writer.AddNode(0, 0);
    std::vector<uint8> blob = writer.Build();
    tbBytes::WriteU32(&blob[24 + 4], 1000000);  // a count, but no children array
    EXPECT_TRUE(Valid(blob));
    EXPECT_EQ(tbSceneNode(blob.data(), uint32(blob.size()), 24).GetSize(), 0u);
}

TEST(tbSceneFormat, MalformedTreesAreRefused) {
    const std::vector<uint8> good = SampleBundle();
    ASSERT_TRUE(Valid(good));
    const uint64 rootChildren = tbBytes::ReadU64(&good[24 + 8]);
    const uint64 bundle = tbBytes::ReadU64(&good[rootChildren]);
    struct Case {
        const char* name;
        std::vector<uint8> blob;
    };
    std::vector<Case> cases;
    std::vector<uint8> type = good;
    tbBytes::WriteU32(&type[bundle], 14);
    cases.push_back({"unknown node type", type});
    std::vector<uint8> outside = good;
    tbBytes::WriteU64(&outside[rootChildren], good.size() + 16);
    cases.push_back({"child outside the blob", outside});
    std::vector<uint8> cycle = good;
    tbBytes::WriteU64(&cycle[rootChildren], 24);
    cases.push_back({"child is its own parent", cycle});
    std::vector<uint8> count = good;
    tbBytes::WriteU32(&count[bundle + 4], 0x20000000);
    cases.push_back({"children array past the end", count});
    std::vector<uint8> cut(good.begin(), good.begin() + 44);
    cases.push_back({"cut inside the bundle node", cut});
    for (const Case& c : cases) EXPECT_FALSE(Valid(c.blob)) << c.name;
}

TEST(tbAnbFormat, FindsSequencesAndFramesAndTrimsToTheMetadata) {
    const std::vector<uint8> bytes = SampleBundle();
    tbAnbFormat anb("mem.anb", bytes.data(), uint32(bytes.size()));
    ASSERT_TRUE(anb.IsLoaded());
    EXPECT_EQ(anb.GetSequenceCount(), 3u);
    EXPECT_EQ(anb.GetFrameCount(), 2u);
    EXPECT_EQ(anb.FindSequence(tbHash::HashString("run")).GetU32(16), 1u);
    EXPECT_FALSE(anb.FindSequence(tbHash::HashString("swim")).IsValid());
    const tbSceneNode piece = anb.GetFrame(1).GetChild(0);
    const uint8* data = piece.GetPtr(tbAnbFormat::kFrameDataField, 32);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[31], 2);
    EXPECT_FALSE(anb.GetBundle().GetThirdChild().GetOffset() == 0);

    const uint32 fullSize = anb.GetBlobSize();
    anb.TrimToHeader();
    EXPECT_TRUE(anb.IsTrimmed());
    EXPECT_LT(anb.GetBlobSize(), fullSize - 64);
    EXPECT_EQ(anb.FindSequence(tbHash::HashString("jump")).GetU32(16), 2u);
    // Frame data lay past the kept part: it now reads as missing, never as stale memory.
    EXPECT_EQ(anb.GetFrame(0).GetChild(0).GetPtr(tbAnbFormat::kFrameDataField, 64), nullptr);
    anb.TrimToHeader();  // once only
    EXPECT_TRUE(anb.IsTrimmed());
}

TEST(tbAnbFormat, BundlesInAnArchiveAreUsedInPlace) {
    tbTempFolder folder;
    tbPakWriter writer;
    ASSERT_TRUE(writer.AddFile("anim/hero.anb", SampleBundle(), false, nullptr));
    folder.WriteFile("anim.pak", writer.Build());
    tbPakFile* pak = tbPakFile::Acquire("anim.pak");
    tbAnbFormat* anb = tbAnbFormat::Acquire("anim/hero.anb");
    ASSERT_NE(anb, nullptr);
    EXPECT_TRUE(anb->GetBlob() > pak->GetBlock() && anb->GetBlob() < pak->GetBlock() + 256);
    EXPECT_TRUE(tbSceneFormat::IsFixedUp(anb->GetBlob(), anb->GetBlobSize()));
    EXPECT_EQ(tbAnbFormat::Acquire("anim/hero.anb"), anb);
    tbAnbFormat::Release(anb);
    tbAnbFormat::Release(anb);
    tbPakFile::Release(pak);
}

TEST(tbAnbFormat, DamagedBundlesAreNotLoaded) {
    std::vector<uint8> tool = SampleBundle();
    tool[16] = 1;
    tbSceneWriter writer;
    writer.AddNode(0, 0);
    const std::vector<uint8> noBundle = writer.Build();
    std::vector<uint8> counts = SampleBundle();
    const uint64 bundle = tbBytes::ReadU64(&counts[tbBytes::ReadU64(&counts[32])]);
    tbBytes::WriteU32(&counts[bundle + 16], 99);  // more sequences than children, by a tool
    tbSceneFormat::Sign(counts.data(), uint32(counts.size()));
    std::vector<uint8> flipped = SampleBundle();
    flipped[flipped.size() - 3] ^= 1;
    struct Case {
        const char* name;
        std::vector<uint8> blob;
        const char* log;
    } cases[] = {
        {"tool data", tool, "tool data"},
        {"no bundle node", noBundle, "no usable bundle node"},
        {"sequence count", counts, "no usable bundle node"},
        {"short", std::vector<uint8>(30, 0), "too short"},
        {"zeroed", std::vector<uint8>(SampleBundle().size(), 0), "not marked as a file of its format"},
        {"flipped", flipped, "do not match the check"},
    };
    for (const Case& c : cases) {
        tbLogCapture log;
        tbAnbFormat anb(c.name, c.blob.data(), uint32(c.blob.size()));
        EXPECT_FALSE(anb.IsLoaded()) << c.name;
        EXPECT_TRUE(log.Contains(c.log)) << c.name;
    }
}

TEST(tbAnbFormatDeathTest, IndicesPastTheEndAreFatal) {
    const std::vector<uint8> bytes = SampleBundle();
    tbAnbFormat anb("mem.anb", bytes.data(), uint32(bytes.size()));
    EXPECT_EXIT(anb.GetSequence(3), ::testing::ExitedWithCode(255), "index < m_header->m_sequencesCount");
    EXPECT_EXIT(anb.GetBundle().GetChild(5), ::testing::ExitedWithCode(255), "index < GetSize\\(\\)");
}

}  // namespace tbSceneFormatTests
