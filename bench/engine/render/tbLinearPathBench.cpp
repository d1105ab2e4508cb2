// Which set-ups of one opaque, full-target textured rectangle a software rasteriser can draw
// on a cheaper path, and what each costs: the sky layer's case (a 400 x 225 picture magnified
// four times onto the 1600 x 900 main target) drawn under every combination of
//   target      the colour attachment's format: RGBA8 (as the main target) or BGRA8
//   depth       no depth-stencil attachment / one attached, tests off / attached, depth and
//               stencil tests on as the layers draw
//   shader      a bare texture2D program / the engine's opaque layer program
//   texture     the picture stored RGBA or BGRA
//   filter      nearest / linear
//   blend       off / plain alpha blending
// and, for the opaque nearest cases, with a 1600 x 900 picture copied one to one (the plain
// copy a rectangle rasteriser is surest to take).
// A frame is the draw and glFinish (the target is cleared once before: an opaque draw that
// covers a freshly cleared tile lets the driver drop the clear, which would hide the draw's
// cost); process CPU time, all the rasteriser's threads, is reported. The clear of each
// target alone is timed too: what a frame pays before its first draw.
//
// Run it as well with LP_PERF=no_rast_linear: a set-up whose cost does not change there took
// the general path anyway. (LP_PERF=no_linear is no help: it makes every texture nearest.)
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "math/tbMatrix4.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbShader.h"
#include "tbBenchDevice.h"

namespace {

constexpr int32 kTargetW = 1600, kTargetH = 900;
constexpr int32 kPictureW = 400, kPictureH = 225;

const char* const kBareVertex = R"(
attribute vec4 aPos;
attribute vec2 bTex0;
varying vec2 texCoord;
void main()
{
    texCoord = bTex0;
    gl_Position = aPos;
}
)";

const char* const kBareFragment = R"(
precision mediump float;
uniform sampler2D tex;
varying vec2 texCoord;
void main()
{
    gl_FragColor = texture2D(tex, texCoord);
}
)";

GLuint CompileProgram(const char* vertex, const char* fragment) {
    GLuint program = glCreateProgram();
    const char* texts[2] = {vertex, fragment};
    const GLenum stages[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int32 i = 0; i < 2; ++i) {
        GLuint shader = glCreateShader(stages[i]);
        glShaderSource(shader, 1, &texts[i], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "bTex0");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

GLuint MakeTexture(GLenum format, int32 w, int32 h, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

/// A colour target of the given format, with or without a depth-stencil renderbuffer.
struct Target {
    Target(GLenum format, bool depthStencil) {
        colour = MakeTexture(format, kTargetW, kTargetH, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        if (depthStencil) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kTargetW, kTargetH);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, kTargetW, kTargetH);
    }
    ~Target() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        if (depth) glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &colour);
    }
    void Clear() const { glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0)); }

    GLuint colour = 0, framebuffer = 0, depth = 0;
    bool complete = false;
};

GLenum TargetFormat(int64 arg) { return arg ? GL_BGRA_EXT : GL_RGBA; }

void Label(benchmark::State& state) {
    static const char* const depth[] = {"no-ds", "ds-off", "ds-on"};
    std::string label = state.range(0) ? "bgra-target " : "rgba-target ";
    label += depth[state.range(1)];
    label += state.range(2) ? " layer-shader" : " bare-shader";
    label += state.range(3) ? " bgra-tex" : " rgba-tex";
    label += state.range(4) ? " linear" : " nearest";
    label += state.range(5) ? " blend" : " opaque";
    if (state.range(6)) label += " one-to-one";
    state.SetLabel(label);
}

/// Args: target format, depth mode, shader, texture format, filter, blend, one-to-one picture.
void BM_OpaqueRectangle(benchmark::State& state) {
    tbBenchDevice device("LinearPathBench");
    const bool depthAttached = state.range(1) > 0, depthTests = state.range(1) == 2;
    const bool layerShader = state.range(2) != 0;
    Target target(TargetFormat(state.range(0)), depthAttached);
    if (!target.complete) {
        state.SkipWithError("target not complete");
        return;
    }

    // Opaque texels with some variety, bytes in the order the format names them.
    const int32 pictureW = state.range(6) ? kTargetW : kPictureW, pictureH = state.range(6) ? kTargetH : kPictureH;
    std::vector<uint32> pixels((size_t)pictureW * pictureH);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | (uint32)((i * 2654435761u) & 0xffffffu);
    const GLuint picture = MakeTexture(state.range(3) ? GL_BGRA_EXT : GL_RGBA, pictureW, pictureH, pixels.data());
    const GLint filter = state.range(4) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    GLuint bare = 0;
    if (layerShader) {
        tbShader::GetAnimShader(false, false, false, true, false)->Bind();
        tbMatrix4 identity;
        tbMatrix4::Identity(&identity);
        tbRenderDeviceGL::SetMatrix(identity);
    } else {
        bare = CompileProgram(kBareVertex, kBareFragment);
        glUseProgram(bare);
    }

    // Two triangles over the whole target, picture rows top-down as the layers lay them out.
    const f32 quad[] = {-1, 1, 0, 0, 0, 1, 1, 0, 1, 0, -1, -1, 0, 0, 1, 1, -1, 0, 1, 1};
    const uint16 indices[] = {0, 1, 2, 2, 1, 3};
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(f32), (const void*)0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(f32), (const void*)(3 * sizeof(f32)));

    glDisable(GL_CULL_FACE);
    if (depthTests) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
    }
    if (state.range(5)) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glClearColor(0, 0, 0, 1);
    target.Clear();

    for (auto _ : state) {
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    Label(state);

    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &picture);
    if (bare) glDeleteProgram(bare);
    tbRenderDeviceGL::ForgetBindings();
}

/// The clear of the target alone. Args: target format, depth-stencil attached.
void BM_ClearOnly(benchmark::State& state) {
    tbBenchDevice device("LinearPathBench");
    Target target(TargetFormat(state.range(0)), state.range(1) != 0);
    if (!target.complete) {
        state.SkipWithError("target not complete");
        return;
    }
    for (auto _ : state) {
        target.Clear();
        glFinish();
    }
    state.SetLabel(std::string(state.range(0) ? "bgra-target" : "rgba-target") + (state.range(1) ? " ds" : " no-ds"));
}

}  // namespace

BENCHMARK(BM_ClearOnly)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(0.2);
BENCHMARK(BM_OpaqueRectangle)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0}})
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}, {0, 1}, {0}, {0}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(0.2);
