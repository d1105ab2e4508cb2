// Images of layer files as the layer manager takes them, without a render device: plain and
// packed pixels, and packed streams that claim more than they can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "tbLayerWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "world/tbLayerFormat.h"
#include "tbTestColours.h"

namespace tbLayerFormatTests {

namespace {

using namespace tbTestColours;

/// Image 0 plain, image 1 packed; both 3 x 2 red pixels.
std::vector<uint8> TwoImages() {
    tbLayerWriter w(10, 1, 1);
    tbLayerWriter::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels.assign(6, kRed);
    w.AddImage(image);
    image.compress = true;
    w.AddImage(image);
    std::string error;
    std::vector<uint8> bytes = w.Build(&error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

class tbLayerFormatTest : public ::testing::Test {
protected:
    tbLayerFormat* Open(const std::string& name, const std::vector<uint8>& bytes) {
        m_folder.WriteFile(name, bytes);
        return tbLayerFormat::GetCache().Acquire(name.c_str(), nullptr);
    }
    /// Where image i's record and packed stream lie in the file.
    static uint32 ImageRecord(tbLayerFormat* file, uint32 i) {
        return uint32(file->GetElement(tbLayerFormat::kArray_Images, tbLayerFormat::kImageSize, i) - file->GetData());
    }
    static uint32 Stream(tbLayerFormat* file, uint32 i) {
        uint32 available = 0;
        return uint32(file->GetImageData(i, &available) - file->GetData());
    }
    tbTempFolder m_folder;
};

}  // namespace

TEST_F(tbLayerFormatTest, PlainAndPackedImagesGiveTheirPixels) {
    tbLayerFormat* file = Open("good.ltb", TwoImages());
    ASSERT_NE(file, nullptr);
    for (uint32 i = 0; i < 2; ++i) {
        std::vector<uint8> scratch;
        const uint8* pixels = file->GetImagePixels(i, &scratch);
        ASSERT_NE(pixels, nullptr) << i;
        EXPECT_EQ(tbBytes::ReadU32(pixels + 5 * 4), kRed) << i;
        EXPECT_EQ(scratch.empty(), i == 0) << i;  // only the packed one needs room
    }
    tbLayerFormat::GetCache().Release(file);
}

TEST_F(tbLayerFormatTest, PackedImagesThatCannotHoldTheirPixelsAreLeftOutUnallocated) {
    tbLayerFormat* good = Open("good.ltb", TwoImages());
    ASSERT_NE(good, nullptr);
    const uint32 record = ImageRecord(good, 1), stream = Stream(good, 1);
    tbLayerFormat::GetCache().Release(good);
    const struct {
        const char* what;
        uint32 width, height, declared;
    } cases[] = {
        {"a stream that claims 4 GB", 3, 2, 0xFFFFFFF0u},
        {"an image of 16384 x 16384 whose stream agrees", 0x4000, 0x4000, 0x40000000u},
        {"a stream shorter than the pixels", 3, 2, 20},
    };
    int32 n = 0;
    for (const auto& c : cases) {
        std::vector<uint8> bytes = TwoImages();
        tbBytes::WriteU32(&bytes[record + 8], c.width);
        tbBytes::WriteU32(&bytes[record + 12], c.height);
        tbBytes::WriteU32(&bytes[stream + 8], c.declared);
        tbLayerFormat::kMark.Sign(bytes.data(), uint32(bytes.size()));  // as a tool wrote it
        tbLayerFormat* file = Open("bad" + std::to_string(n++) + ".ltb", bytes);
        ASSERT_NE(file, nullptr) << c.what;  // the file itself is sound; the image is left out
        tbLogCapture log;
        std::vector<uint8> scratch;
        EXPECT_EQ(file->GetImagePixels(1, &scratch), nullptr) << c.what;
        EXPECT_EQ(scratch.capacity(), 0u) << c.what;
        EXPECT_TRUE(log.Contains("does not unpack to its pixels")) << c.what << log.Text();
        EXPECT_NE(file->GetImagePixels(0, &scratch), nullptr) << c.what;
        tbLayerFormat::GetCache().Release(file);
    }
    EXPECT_EQ(tbLayerFormat::GetCache().GetLiveCount(), 0);
}

}  // namespace tbLayerFormatTests
