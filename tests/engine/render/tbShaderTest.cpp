#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "render/tbRenderDevice.h"
#include "render/tbShader.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbShaderTests {

namespace {

TEST(tbShaderTest, EveryProgramBuildsOnTheDriver) {
    tbLogCapture log;
    tbGLTestContext gl(800, 480);
    for (int32 key = 0; key < tbShader::kAnimVariantCount; ++key) {
        const tbShader* shader = tbShader::GetAnimShaderByKey(key);
        EXPECT_TRUE(shader->IsLinked()) << shader->GetFragmentName();
    }
    for (const tbShader* shader :
         {tbShader::GetBasicShader(), tbShader::GetFontShader(), tbShader::GetPostProcessScaleShader(false),
          tbShader::GetPostProcessScaleShader(true)}) {
        EXPECT_TRUE(shader->IsLinked()) << shader->GetFragmentName();
    }
    EXPECT_FALSE(log.Contains("failed")) << log.Text();
    EXPECT_EQ(tbShader::GetPostProcessScaleShader(true), tbShader::GetCurrent()) << "the last one built stays current";
}

TEST(tbShaderTest, VariantKeysNamesAndDefines) {
    tbGLTestContext gl(800, 480);
    EXPECT_EQ(1, tbShader::GetAnimBuildNumber(0));
    EXPECT_EQ(23, tbShader::GetAnimBuildNumber(31));
    const tbShader* plain = tbShader::GetAnimShader(false, false, false, false, false);
    EXPECT_STREQ("tbshaders/anim2d_glsl_vsh39", plain->GetVertexName());
    EXPECT_STREQ("tbshaders/anim2d_glsl_psh1", plain->GetFragmentName());
    EXPECT_EQ(0, strncmp("#define TB_PC\n#define TB_GLSL\n\n", plain->GetFragmentText(), 31));

    const tbShader* all = tbShader::GetAnimShader(true, true, true, true, true);
    EXPECT_STREQ("tbshaders/anim2d_glsl_psh23", all->GetFragmentName());
    EXPECT_NE(nullptr, strstr(all->GetVertexText(),
                              "#define TB_GLSL\n#define PALETTE\n#define OPAQUE\n#define ADDCOLOR\n#define TINT\n"
                              "#define PALETTE_START\n"));

    // Uniforms of a palettised, tinted program are found by name in the current program.
    tbShader* tinted = tbShader::GetAnimShader(true, false, true, false, false);
    tinted->Bind();
    for (const char* name : {"g_matWVP", "g_textureSampler0", "g_textureSampler1", "g_tint", "g_paletteData"}) {
        EXPECT_GE(tbShader::GetUniformLocation(name), 0) << name;
    }
    EXPECT_EQ(-1, tbShader::GetUniformLocation("g_addColor"));
}

TEST(tbShaderTest, ScaleOverrideFileReplacesTextAndSurvivesRecreation) {
    tbGLTestContext gl(800, 480);
    EXPECT_FALSE(tbShader::IsPostProcessShaderLoaded());
    const std::string text =
        "attribute vec4 aPos;\nattribute vec2 bTex0;\nvarying mediump vec2 pshTexCoord;\nuniform highp vec4 g_scale;\n"
        "void main() { gl_Position = vec4(aPos.xy * g_scale.xy * 0.5, aPos.z, 1.0); pshTexCoord = bTex0; }\n";
    ASSERT_EQ(0, mkdir(gl.Folder().File("tbshaders").c_str(), 0755));
    gl.Folder().WriteFile("tbshaders/postProcessScale_glsl_vsh73.shader", text);
    // Start-up again with the file in the working folder.
    tbShader::DestroyAll();
    tbShader::BuildAll();
    const tbShader* scale = tbShader::GetPostProcessScaleShader(false);
    EXPECT_TRUE(tbShader::IsPostProcessShaderLoaded());
    EXPECT_EQ(text, scale->GetVertexText());
    EXPECT_NE(nullptr, strstr(scale->GetFragmentText(), "#define TB_GLSL")) << "only the vertex text had a file";
    EXPECT_TRUE(scale->IsLinked());
    EXPECT_EQ(nullptr, strstr(tbShader::GetPostProcessScaleShader(true)->GetVertexText(), "* 0.5"));

    gl.Device()->ReleaseAll();
    EXPECT_FALSE(scale->IsBuilt());
    gl.Device()->RestoreAll();
    EXPECT_EQ(text, scale->GetVertexText());
    EXPECT_TRUE(scale->IsLinked());
}

TEST(tbShaderTest, CompileErrorsAreLogged) {
    tbGLTestContext gl(800, 480);
    ASSERT_EQ(0, mkdir(gl.Folder().File("tbshaders").c_str(), 0755));
    gl.Folder().WriteFile("tbshaders/postProcessScale_glsl_psh36.shader", "void main() { broken }\n");
    tbLogCapture log;
    tbShader::DestroyAll();
    tbShader::BuildAll();
    EXPECT_TRUE(log.Contains("tbshaders/postProcessScale_glsl_psh36 failed to compile")) << log.Text();
    EXPECT_FALSE(tbShader::GetPostProcessScaleShader(true)->IsLinked());
    EXPECT_TRUE(tbShader::GetPostProcessScaleShader(false)->IsLinked());
}

}  // namespace

}  // namespace tbShaderTests
