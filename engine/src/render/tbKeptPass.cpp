#include "render/tbKeptPass.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/tbBackdropBase.h"
#include "render/tbIndexBuffer.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderTarget.h"
#include "render/tbTargetChanges.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"

tbKeptPass::State tbKeptPass::s_state = tbKeptPass::kState_Idle;

namespace {

/// One value of a program's uniforms, as glGetUniform gives it back.
struct UniformSlot {
    GLint location;
    int32 components;
    bool integer;
    bool sampler;
};

/// What a draw reads of its program, learnt once a program.
struct ProgramInfo {
    std::vector<UniformSlot> uniforms;
    std::vector<GLint> attributes;
    bool usable = true;
};

struct Kept {
    bool enabled = true;
    /// The draws of the pass as last drawn, and as taken down now; `...Whole`: every draw
    /// taken down whole.
    std::vector<uint8> last, now;
    bool lastWhole = false, nowWhole = false;
    std::unordered_map<GLuint, ProgramInfo> programs;
    /// Uploads of each texture's pixels so far (by GL name), out of one count that only grows.
    std::unordered_map<GLuint, uint64> uploads;
    uint64 uploadCount = 0;
    tbKeptPass::Stats stats;
};

Kept s_kept;

template <typename T>
void Put(std::vector<uint8>* out, const T& value) {
    const uint8* bytes = (const uint8*)&value;
    out->insert(out->end(), bytes, bytes + sizeof(T));
}

void PutBytes(std::vector<uint8>* out, const void* data, size_t size) {
    out->insert(out->end(), (const uint8*)data, (const uint8*)data + size);
}

/// Components of a uniform type and whether glGetUniformiv reads it; 0 for a type no draw
/// of ours uses (the program is then never kept).
int32 UniformComponents(GLenum type, bool* integer, bool* sampler) {
    *integer = false;
    *sampler = false;
    switch (type) {
        case GL_FLOAT: return 1;
        case GL_FLOAT_VEC2: return 2;
        case GL_FLOAT_VEC3: return 3;
        case GL_FLOAT_VEC4: return 4;
        case GL_FLOAT_MAT2: return 4;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT4: return 16;
        default: break;
    }
    *integer = true;
    switch (type) {
        case GL_INT:
        case GL_BOOL: return 1;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2: return 2;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3: return 3;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4: return 4;
        case GL_SAMPLER_2D: *sampler = true; return 1;
        default: return 0;
    }
}

const ProgramInfo& Program(GLuint program) {
    auto found = s_kept.programs.find(program);
    if (found != s_kept.programs.end()) return found->second;
    ProgramInfo& info = s_kept.programs[program];
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> name(size_t(std::max(longest, 1)) + 16);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), &length, &size, &type, name.data());
        UniformSlot slot = {-1, 0, false, false};
        slot.components = UniformComponents(type, &slot.integer, &slot.sampler);
        if (slot.components == 0) info.usable = false;
        std::string base(name.data(), size_t(length));
        if (size > 1 && base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0) base.resize(base.size() - 3);
        for (GLint element = 0; element < size; ++element) {
            const std::string each = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
            slot.location = glGetUniformLocation(program, each.c_str());
            if (slot.location >= 0) info.uniforms.push_back(slot);
        }
    }
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    name.assign(size_t(std::max(longest, 1)) + 16, 0);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, GLuint(i), GLsizei(name.size()), &length, &size, &type, name.data());
        const GLint location = glGetAttribLocation(program, name.data());
        if (location >= 0) info.attributes.push_back(location);
    }
    std::sort(info.attributes.begin(), info.attributes.end());
    return info;
}

constexpr GLenum kIntegerState[] = {GL_FRAMEBUFFER_BINDING,
                                    GL_VIEWPORT,
                                    GL_SCISSOR_BOX,
                                    GL_BLEND_SRC_RGB,
                                    GL_BLEND_DST_RGB,
                                    GL_BLEND_SRC_ALPHA,
                                    GL_BLEND_DST_ALPHA,
                                    GL_BLEND_EQUATION_RGB,
                                    GL_BLEND_EQUATION_ALPHA,
                                    GL_DEPTH_FUNC,
                                    GL_STENCIL_FUNC,
                                    GL_STENCIL_REF,
                                    GL_STENCIL_VALUE_MASK,
                                    GL_STENCIL_WRITEMASK,
                                    GL_STENCIL_FAIL,
                                    GL_STENCIL_PASS_DEPTH_FAIL,
                                    GL_STENCIL_PASS_DEPTH_PASS,
                                    GL_STENCIL_BACK_FUNC,
                                    GL_STENCIL_BACK_REF,
                                    GL_STENCIL_BACK_VALUE_MASK,
                                    GL_STENCIL_BACK_WRITEMASK,
                                    GL_STENCIL_BACK_FAIL,
                                    GL_STENCIL_BACK_PASS_DEPTH_FAIL,
                                    GL_STENCIL_BACK_PASS_DEPTH_PASS,
                                    GL_CULL_FACE_MODE,
                                    GL_FRONT_FACE};
constexpr GLenum kFloatState[] = {GL_BLEND_COLOR, GL_DEPTH_RANGE, GL_LINE_WIDTH, GL_POLYGON_OFFSET_FACTOR,
                                  GL_POLYGON_OFFSET_UNITS};
constexpr GLenum kEnables[] = {GL_BLEND,          GL_DEPTH_TEST, GL_STENCIL_TEST,        GL_SCISSOR_TEST,
                               GL_CULL_FACE,      GL_DITHER,     GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
                               GL_SAMPLE_COVERAGE};

/// The fixed-function state a draw is made with.
void PutState(std::vector<uint8>* out) {
    for (GLenum e : kIntegerState) {
        GLint v[4] = {0, 0, 0, 0};
        glGetIntegerv(e, v);
        PutBytes(out, v, sizeof(v));
    }
    for (GLenum e : kFloatState) {
        GLfloat v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(e, v);
        PutBytes(out, v, sizeof(v));
    }
    for (GLenum e : kEnables) Put(out, uint8(glIsEnabled(e)));
    GLboolean masks[5] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, masks);
    glGetBooleanv(GL_DEPTH_WRITEMASK, masks + 4);
    PutBytes(out, masks, sizeof(masks));
}

/// The textures the program samples, by unit: their name, sampling and how often their pixels
/// were uploaded. False for a texture the frame draws into.
bool PutTextures(std::vector<uint8>* out, const std::vector<GLint>& units) {
    const tbTexture* main =
        tbRenderTarget::IsSetup() ? tbRenderTarget::GetTexture(tbRenderTarget::kTarget_Main) : nullptr;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    bool ok = true;
    for (GLint unit : units) {
        if (unit < 0 || unit >= tbRenderDeviceGL::kMaxTextureUnits) {
            ok = false;
            break;
        }
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        if (main && GLuint(name) == main->GetGLName()) {
            ok = false;
            break;
        }
        GLint params[4] = {0, 0, 0, 0};
        if (name != 0) {
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, params);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, params + 1);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, params + 2);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, params + 3);
        }
        const auto uploads = s_kept.uploads.find(GLuint(name));
        Put(out, name);
        PutBytes(out, params, sizeof(params));
        Put(out, uploads == s_kept.uploads.end() ? uint64(0) : uploads->second);
    }
    glActiveTexture(GLenum(active));
    return ok;
}

/// The vertex attributes the program reads: where from, or their constant value.
bool PutAttributes(std::vector<uint8>* out, const std::vector<GLint>& attributes, GLuint vertexBuffer) {
    for (GLint a : attributes) {
        GLint enabled = 0;
        glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        Put(out, enabled);
        if (!enabled) {
            GLfloat value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            glGetVertexAttribfv(GLuint(a), GL_CURRENT_VERTEX_ATTRIB, value);
            PutBytes(out, value, sizeof(value));
            continue;
        }
        GLint v[5] = {0, 0, 0, 0, 0};
        glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, v);
        glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_SIZE, v + 1);
        glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_TYPE, v + 2);
        glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, v + 3);
        glGetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_STRIDE, v + 4);
        // Only the engine's bound buffer has a CPU copy to compare.
        if (GLuint(v[0]) != vertexBuffer) return false;
        void* pointer = nullptr;
        glGetVertexAttribPointerv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        PutBytes(out, v, sizeof(v));
        Put(out, pointer);
    }
    return true;
}

/// The indices and vertices the draw reads.
bool PutGeometry(std::vector<uint8>* out, bool indexed, int32 first, int32 count, const tbVertexBuffer* buffer) {
    int32 lo = 0, hi = count - 1;
    if (indexed) {
        const tbIndexBuffer* indices = tbRenderDeviceGL::GetBoundIndexBuffer();
        GLint bound = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        if (!indices || !indices->GetData() || GLuint(bound) != indices->GetGLBuffer() || first < 0 ||
            first + count > indices->GetCount() || (indices->GetIndexSize() != 2 && indices->GetIndexSize() != 4)) {
            return false;
        }
        const size_t size = size_t(indices->GetIndexSize());
        const uint8* data = (const uint8*)indices->GetData() + size_t(first) * size;
        PutBytes(out, data, size_t(count) * size);
        lo = 0x7fffffff;
        hi = -1;
        for (int32 i = 0; i < count; ++i) {
            uint32 index = 0;
            if (size == 2) {
                uint16 small = 0;
                memcpy(&small, data + size_t(i) * 2, 2);
                index = small;
            } else {
                memcpy(&index, data + size_t(i) * 4, 4);
            }
            lo = std::min(lo, int32(index));
            hi = std::max(hi, int32(index));
        }
    }
    if (lo < 0 || hi >= buffer->GetVertexCount() || lo > hi) return false;
    const size_t stride = size_t(buffer->GetStride());
    PutBytes(out, (const uint8*)buffer->GetData() + size_t(lo) * stride, size_t(hi - lo + 1) * stride);
    return true;
}

/// Everything the draw about to be made reads, appended to `out`; false where something it
/// reads cannot be told.
bool TakeDownDraw(std::vector<uint8>* out, bool indexed, int32 first, int32 count, uint32 mode) {
    const tbVertexBuffer* buffer = tbRenderDeviceGL::GetBoundVertexBuffer();
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (!buffer || !buffer->GetData() || program == 0 || count <= 0) return false;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    if (!tbRenderTarget::IsSetup() ||
        GLuint(framebuffer) != tbRenderTarget::GetFramebuffer(tbRenderTarget::kTarget_Main)) {
        return false;
    }
    const ProgramInfo& info = Program(GLuint(program));
    if (!info.usable) return false;
    Put(out, uint8(indexed));
    Put(out, first);
    Put(out, count);
    Put(out, mode);
    Put(out, program);
    PutState(out);
    std::vector<GLint> units;
    for (const UniformSlot& slot : info.uniforms) {
        if (slot.integer) {
            GLint v[4] = {0, 0, 0, 0};
            glGetUniformiv(GLuint(program), slot.location, v);
            PutBytes(out, v, sizeof(GLint) * size_t(slot.components));
            if (slot.sampler) units.push_back(v[0]);
        } else {
            GLfloat v[16] = {};
            glGetUniformfv(GLuint(program), slot.location, v);
            PutBytes(out, v, sizeof(GLfloat) * size_t(slot.components));
        }
    }
    return PutTextures(out, units) && PutAttributes(out, info.attributes, buffer->GetGLBuffer()) &&
           PutGeometry(out, indexed, first, count, buffer);
}

/// Puts the frame's start back where the start left the pass's rectangles; false when it left
/// none.
bool PutStartBack() {
    tbTargetChanges::Rects rects;
    if (!tbTargetChanges::TakeLeft(&rects)) return false;
    if (!tbRenderTarget::IsSetup()) return true;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    if (tbTargetChanges::GetLastStart() == tbTargetChanges::kStart_Picture) {
        tbBackdropBase::PutPictureBackIn(rects);
    } else {
        tbRenderTarget::CopyClear(true, true, &rects);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    return true;
}

}  // namespace

void tbKeptPass::SetEnabled(bool on) {
    s_kept.enabled = on;
    tbTargetChanges::SetLeavingKept(on);
}

bool tbKeptPass::IsEnabled() { return s_kept.enabled; }

bool tbKeptPass::IsActive() { return tbTargetChanges::IsEnabled() && tbRenderDeviceGL::IsSoftwareRasteriser(); }

void tbKeptPass::Render(void (*applyState)(), void (*drawObjects)()) {
    if (s_kept.enabled && tbTargetChanges::KeptPassStands() && s_kept.lastWhole) {
        // The draws only taken down first: made only where they are not what stands.
        s_state = kState_Recording;
        s_kept.now.clear();
        s_kept.nowWhole = true;
        drawObjects();
        s_state = kState_Idle;
        if (s_kept.nowWhole && s_kept.now == s_kept.last) {
            tbTargetChanges::KeepPass();
            ++s_kept.stats.kept;
            return;
        }
    }
    if (PutStartBack()) {
        ++s_kept.stats.putBack;
    } else {
        ++s_kept.stats.drawn;
    }
    applyState();
    s_state = kState_Drawing;
    s_kept.now.clear();
    s_kept.nowWhole = true;
    tbTargetChanges::BeginKeptPass();
    drawObjects();
    tbTargetChanges::EndKeptPass();
    s_state = kState_Idle;
    s_kept.last.swap(s_kept.now);
    s_kept.lastWhole = s_kept.nowWhole;
}

void tbKeptPass::Skip() { PutStartBack(); }

void tbKeptPass::PutLeftBack() { PutStartBack(); }

void tbKeptPass::EndFrame() {
    s_state = kState_Idle;
    PutStartBack();
}

void tbKeptPass::TakeDown(bool indexed, int32 first, int32 count, uint32 mode) {
    if (!s_kept.nowWhole) return;
    // A draw left unmade must not be one the backdrop base would have acted on.
    if (s_state == kState_Recording && !tbBackdropBase::LeavesPlanAlone(indexed, first, count)) {
        s_kept.nowWhole = false;
        return;
    }
    if (!TakeDownDraw(&s_kept.now, indexed, first, count, mode)) s_kept.nowWhole = false;
}

void tbKeptPass::CannotKeep() { s_kept.nowWhole = false; }

void tbKeptPass::OnTextureUpload(uint32 glName) { s_kept.uploads[glName] = ++s_kept.uploadCount; }

// A later texture given the same name uploads before it is drawn, so it gets a count of its
// own; the kept draws never see the old one's count again.
void tbKeptPass::OnTextureDelete(uint32 glName) { s_kept.uploads.erase(glName); }

size_t tbKeptPass::CountUploadRecords() { return s_kept.uploads.size(); }

void tbKeptPass::Forget() {
    s_kept.programs.clear();
    s_kept.lastWhole = false;
    s_kept.nowWhole = false;
    s_kept.last.clear();
}

const tbKeptPass::Stats& tbKeptPass::GetStats() { return s_kept.stats; }

void tbKeptPass::ResetStats() { s_kept.stats = Stats(); }
