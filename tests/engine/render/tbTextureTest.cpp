#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/tbKeptPass.h"
#include "render/tbTexture.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbTextureTests {

namespace {

/// A palette row of `width` entries; entry i is the colour 0xff000000 | (i + 1).
std::vector<uint32> Ramp(int32 width) {
    std::vector<uint32> colours(width);
    for (int32 i = 0; i < width; ++i) colours[i] = 0xff000000u | (uint32)(i + 1);
    return colours;
}

TEST(tbTextureTest, PaletteConversion) {
    tbGLTestContext gl(800, 480);
    struct Case {
        int32 paletteWidth;
        uint32 pixel;
        uint8 index;
    };
    const Case cases[] = {
        {16, 0x00ffffffu, 0},  // fully transparent: index 0 whatever the colour
        {16, 0x00000003u, 0},
        {16, 0xff000001u, 255 / 16},      // entry 0
        {16, 0xff000003u, 3 * 255 / 16},  // entry 2
        {16, 0xffabcdefu, 255 / 16},      // missing: as the first entry
        {256, 0xff0000ffu, 254},          // entry 254 of 256
        {256, 0xff000100u, 255},          // entry 255 of 256
    };
    for (const Case& c : cases) {
        const std::vector<uint32> colours = Ramp(c.paletteWidth);
        tbTexture palette;
        palette.CreateFromPixels(colours.data(), c.paletteWidth, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        tbTexture sprite;
        sprite.CreateFromPixels(&c.pixel, 1, 1, tbTexture::kFormat_RGBA8888, &palette, 0);
        ASSERT_NE(nullptr, sprite.GetData());
        EXPECT_EQ(c.index, sprite.GetData()[0]) << std::hex << c.pixel << " in " << std::dec << c.paletteWidth;
        EXPECT_EQ(tbTexture::kFormat_Index8, sprite.GetFormat());
        EXPECT_EQ(tbTexture::kFormat_RGBA8888, sprite.GetRequestedFormat());
    }
}

TEST(tbTextureTest, SourcePitchAndPaletteLength) {
    tbGLTestContext gl(800, 480);
    const std::vector<uint32> colours = Ramp(8);
    tbTexture palette;
    palette.CreateFromPixels(colours.data(), 8, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    // Two rows of two pixels out of a source four pixels wide.
    const uint32 source[8] = {colours[1], colours[2], 0, 0, colours[3], colours[6], 0, 0};
    tbTexture sprite;
    sprite.CreateFromPixels(source, 2, 2, tbTexture::kFormat_RGBA8888, &palette, 16);
    const uint8 expected[4] = {2 * 255 / 8, 3 * 255 / 8, 4 * 255 / 8, 7 * 255 / 8};
    EXPECT_EQ(0, memcmp(expected, sprite.GetData(), 4));

    EXPECT_EQ(6, palette.FindColorIndex(colours[6]));
    palette.SetPaletteLength(4.0f);
    EXPECT_EQ(0, palette.FindColorIndex(colours[6])) << "only the used colours are searched";
    EXPECT_EQ(3, palette.FindColorIndex(colours[3]));
    palette.SetPaletteLength(0.0f);
    EXPECT_FLOAT_EQ(8.0f, palette.GetPaletteLength());
}

TEST(tbTextureTest, EmptyTextureHasNoStoreCopyAndRestoresEmpty) {
    tbGLTestContext gl(800, 480);
    tbTexture texture;
    texture.CreateEmpty(64, 32);
    EXPECT_EQ(nullptr, texture.GetData());
    EXPECT_FALSE(texture.GetStoreTexture());
    EXPECT_NE(0u, texture.GetGLName());
    texture.Release();
    EXPECT_EQ(0u, texture.GetGLName());
    texture.Restore();
    EXPECT_NE(0u, texture.GetGLName());
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST(tbTextureTest, PixelsAreCopiedAndRestored) {
    tbGLTestContext gl(800, 480);
    const uint16 pixels[4] = {0xf800, 0x07e0, 0x001f, 0xffff};
    tbTexture texture;
    texture.CreateFromPixels(pixels, 2, 2, tbTexture::kFormat_RGB565, nullptr, 0);
    EXPECT_TRUE(texture.GetStoreTexture());
    EXPECT_EQ(4, texture.GetPitch());
    EXPECT_EQ(0, memcmp(pixels, texture.GetData(), sizeof(pixels)));
    texture.Release();
    texture.Restore();
    EXPECT_EQ(0, memcmp(pixels, texture.GetData(), sizeof(pixels)));
}

TEST(tbTextureTest, UniqueIdsCountUpAndSkipZero) {
    tbTexture a, b;
    EXPECT_EQ(a.GetUniqueId() + 1, b.GetUniqueId());
    tbTexture::SetNextId(~0ull);
    tbTexture last, wrapped;
    EXPECT_EQ(~0ull, last.GetUniqueId());
    EXPECT_EQ(1u, wrapped.GetUniqueId());
    const uint64 before = wrapped.GetUniqueId();
    wrapped.RenewId();
    EXPECT_NE(before, wrapped.GetUniqueId());
    EXPECT_NE(0u, wrapped.GetUniqueId());
}

TEST(tbTextureTest, ADeletedTextureTakesItsUploadsOffTheKeptPassRecord) {
    // The kept pass notes each texture's uploads by GL name; deleting the texture, for good
    // or for a lost context, takes the note away, else it grows by every texture ever made.
    tbGLTestContext gl(800, 480);
    constexpr int32 kTextures = 8;
    const size_t before = tbKeptPass::CountUploadRecords();
    const uint32 pixel = 0xff00ff00u;
    std::vector<std::unique_ptr<tbTexture>> textures;
    for (int32 i = 0; i < kTextures; ++i) {
        textures.push_back(std::make_unique<tbTexture>());
        textures.back()->CreateFromPixels(&pixel, 1, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    }
    ASSERT_EQ(tbKeptPass::CountUploadRecords(), before + kTextures);
    for (auto& texture : textures) texture->Release();
    EXPECT_EQ(tbKeptPass::CountUploadRecords(), before) << "released with the context";
    for (auto& texture : textures) texture->Restore();
    EXPECT_EQ(tbKeptPass::CountUploadRecords(), before + kTextures) << "uploaded again on restoring";
    textures.clear();
    EXPECT_EQ(tbKeptPass::CountUploadRecords(), before) << "destroyed";
}

TEST(tbTextureTest, LoadPngThroughTheFileReader) {
    tbGLTestContext gl(800, 480);
    const std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
    std::vector<unsigned char> png;
    ASSERT_EQ(0u, lodepng::encode(png, rgba, 2, 2));
    gl.Folder().WriteFile("sprite.png", png);
    tbTexture texture;
    texture.LoadPng("sprite.png", nullptr);
    EXPECT_EQ(2, texture.GetWidth());
    EXPECT_EQ(2, texture.GetHeight());
    EXPECT_EQ(0, memcmp(rgba.data(), texture.GetData(), rgba.size()));
}

TEST(tbTextureTest, AnImageThatCannotBeReadIsLoggedByNameAndLeavesTheTextureEmpty) {
    tbGLTestContext gl(800, 480);
    gl.Folder().WriteFile("bad.png", std::string("\x89PNG not really"));
    std::vector<unsigned char> wide;
    ASSERT_EQ(0u, lodepng::encode(wide, std::vector<unsigned char>(4 * 5000, 255), 5000, 1));
    gl.Folder().WriteFile("wide.png", wide);
    const struct {
        const char* path;
        const char* logged;
    } cases[] = {
        {"bad.png", "\"bad.png\" is not a readable PNG"},
        {"missing.png", "cannot read \"missing.png\""},
        {"wide.png", "\"wide.png\" is not a readable PNG: its size is beyond"},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        tbTexture texture;
        EXPECT_FALSE(texture.LoadPng(c.path, nullptr)) << c.path;
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(0, texture.GetWidth());
        EXPECT_EQ(nullptr, texture.GetData());
        EXPECT_FALSE(texture.GetStoreTexture());
    }
}

void PaletteWithoutPixels() {
    tbGLTestContext gl(800, 480);
    tbTexture palette;
    palette.CreateEmpty(4, 1);
    const uint32 pixel = 0xffffffffu;
    tbTexture sprite;
    sprite.CreateFromPixels(&pixel, 1, 1, 0, &palette, 0);
}

TEST(tbTextureDeathTest, APaletteWithoutPixelsAsserts) {
    EXPECT_EXIT(PaletteWithoutPixels(), ::testing::ExitedWithCode(255), "defaultPalette->GetStoreTexture\\(\\)");
}

}  // namespace

}  // namespace tbTextureTests
