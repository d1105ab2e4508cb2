#include "render/tbShader.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbMutex.h"
#include "data/tbFileReader.h"
#include "render/tbKeptPass.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Program texts. Each variant is the shared header, its own defines, then the family's body.

const char* const kShaderPrelude = "#define TB_PC\n#define TB_GLSL\n";

const char* const kAnimVertex = R"(
uniform highp mat4 g_matWVP;
#ifdef ROUND
uniform highp vec4 g_resolution;
#endif
attribute highp vec4 aPos;
attribute highp vec2 bTex0;
varying highp vec2 pshTexCoord;
#ifdef REFRACTION
varying highp vec2 screenSpaceTexCoord;
#endif
void main()
{
    gl_Position = aPos * g_matWVP;
#ifdef ROUND
    highp vec2 xy = (gl_Position.xy + 1.0) / 2.0;
    xy *= g_resolution.xy;
    xy = floor(xy + 0.5);
    xy /= g_resolution.xy;
    xy = xy * 2.0 - 1.0;
    xy += 0.5 / g_resolution.xy;
    gl_Position.xy = xy;
#endif
    pshTexCoord = bTex0;
#ifdef REFRACTION
    screenSpaceTexCoord = (gl_Position.xy / gl_Position.w + 1.0) / 2.0;
#endif
}
)";

const char* const kAnimFragment = R"(
precision highp float;
uniform sampler2D g_textureSampler0;
#if defined(REFRACTION) || defined(PALETTE)
uniform sampler2D g_textureSampler1;
#endif
#ifdef TINT
uniform highp vec4 g_tint;
#endif
#ifdef ADDCOLOR
uniform highp vec4 g_addColor;
#endif
#ifdef PALETTE
uniform highp vec4 g_paletteData;
#endif
#ifdef REFRACTION
uniform highp vec4 g_refractionData;
varying highp vec2 screenSpaceTexCoord;
#endif
varying highp vec2 pshTexCoord;
void main()
{
    highp vec4 c = texture2D(g_textureSampler0, pshTexCoord);
#ifdef PALETTE
#ifndef OPAQUE
    if (c.r <= 0.0) discard;
#endif
    highp float paletteFirst = 1.0 - g_paletteData.x;
#ifdef PALETTE_START
    if (c.r < paletteFirst)
    {
        c = texture2D(g_textureSampler1, vec2(c.r, 0.0));
    }
    else
#endif
    {
        highp float rest = c.r - paletteFirst;
        highp float firstPixel = c.r - rest;
        c = texture2D(g_textureSampler1, vec2(firstPixel + mod(g_paletteData.y + rest, g_paletteData.z), 0.0));
    }
#endif
#ifdef TINT
    c *= g_tint;
#endif
#ifdef ADDCOLOR
    c += g_addColor;
#endif
#ifndef OPAQUE
    if (c.a <= 0.0) discard;
#endif
#ifdef REFRACTION
    highp vec2 texCoord = ((screenSpaceTexCoord + c.xy * g_refractionData.xy) - vec2(0.5, 0.5)) * g_refractionData.zw + vec2(0.5, 0.5);
    c.rgb = texture2D(g_textureSampler1, texCoord).rgb;
#endif
    gl_FragColor = c;
}
)";

const char* const kBasicVertex = R"(
uniform highp mat4 g_matWVP;
attribute vec4 aPos;
attribute vec4 bColor;
varying mediump vec4 pshColor;
void main()
{
    pshColor = bColor;
    gl_Position = aPos * g_matWVP;
}
)";

const char* const kBasicFragment = R"(
precision mediump float;
varying mediump vec4 pshColor;
void main()
{
    if (pshColor.a <= 0.0) discard;
    gl_FragColor = pshColor;
}
)";

const char* const kFontVertex = R"(
uniform highp mat4 g_matWVP;
attribute vec4 aPos;
attribute vec2 bTex0;
varying mediump vec2 pshTexCoord;
void main()
{
    pshTexCoord = bTex0;
    gl_Position = aPos * g_matWVP;
}
)";

const char* const kFontFragment = R"(
precision mediump float;
uniform sampler2D g_textureSampler0;
uniform mediump vec4 g_tint;
varying mediump vec2 pshTexCoord;
void main()
{
    mediump vec4 colour = texture2D(g_textureSampler0, pshTexCoord) * g_tint;
    if (colour.a <= 0.0) discard;
    gl_FragColor = colour;
}
)";

const char* const kScaleVertex = R"(
uniform highp vec4 g_scale;
attribute vec4 aPos;
attribute vec2 bTex0;
varying mediump vec2 pshTexCoord;
void main()
{
    gl_Position = vec4(aPos.xy * g_scale.xy, aPos.z, 1.0);
    pshTexCoord = bTex0;
}
)";

const char* const kScaleFragment = R"(
precision mediump float;
uniform sampler2D g_textureSampler0;
#ifdef GAMMA
uniform mediump vec4 g_gamma;
#endif
varying mediump vec2 pshTexCoord;
void main()
{
    mediump vec4 colour = texture2D(g_textureSampler0, pshTexCoord);
#ifdef GAMMA
    colour.r = pow(colour.r, g_gamma.x);
    colour.g = pow(colour.g, g_gamma.x);
    colour.b = pow(colour.b, g_gamma.x);
#endif
    gl_FragColor = colour;
}
)";

// ---------------------------------------------------------------------------------------------
// The anim variants by build number: key and defines in text order.

struct AnimVariant {
    int32 key;
    const char* defines;  ///< blank-separated
};

constexpr AnimVariant kAnimVariants[tbShader::kAnimVariantCount] = {
    {0, ""},
    {26, "OPAQUE TINT PALETTE_START"},
    {30, "PALETTE OPAQUE TINT PALETTE_START"},
    {16, "TINT"},
    {3, "OPAQUE ADDCOLOR"},
    {17, "ADDCOLOR TINT"},
    {7, "PALETTE OPAQUE ADDCOLOR"},
    {11, "OPAQUE ADDCOLOR PALETTE_START"},
    {25, "ADDCOLOR TINT PALETTE_START"},
    {8, "PALETTE_START"},
    {27, "OPAQUE ADDCOLOR TINT PALETTE_START"},
    {14, "PALETTE OPAQUE PALETTE_START"},
    {29, "PALETTE ADDCOLOR TINT PALETTE_START"},
    {1, "ADDCOLOR"},
    {19, "OPAQUE ADDCOLOR TINT"},
    {23, "PALETTE OPAQUE ADDCOLOR TINT"},
    {5, "PALETTE ADDCOLOR"},
    {10, "OPAQUE PALETTE_START"},
    {18, "OPAQUE TINT"},
    {15, "PALETTE OPAQUE ADDCOLOR PALETTE_START"},
    {9, "ADDCOLOR PALETTE_START"},
    {13, "PALETTE ADDCOLOR PALETTE_START"},
    {31, "PALETTE OPAQUE ADDCOLOR TINT PALETTE_START"},
    {2, "OPAQUE"},
    {4, "PALETTE"},
    {24, "TINT PALETTE_START"},
    {6, "PALETTE OPAQUE"},
    {22, "PALETTE OPAQUE TINT"},
    {12, "PALETTE PALETTE_START"},
    {21, "PALETTE ADDCOLOR TINT"},
    {20, "PALETTE TINT"},
    {28, "PALETTE TINT PALETTE_START"},
};

constexpr int32 kAnimVertexBase = 38;

// Build order: the 32 anim variants, basic, font, the two screen-scaling programs.
enum { kShader_Basic = tbShader::kAnimVariantCount, kShader_Font, kShader_Scale, kShader_ScaleGamma, kShader_Count };

tbShader s_shaders[kShader_Count];
tbList s_shaderList;
tbShader* s_current = nullptr;
bool s_postProcessShaderLoaded = false;

std::string DefineLines(const char* defines) {
    std::string out;
    const char* p = defines;
    while (*p) {
        const char* end = strchr(p, ' ');
        const size_t len = end ? (size_t)(end - p) : strlen(p);
        out += "#define ";
        out.append(p, len);
        out += "\n";
        p += len;
        while (*p == ' ') ++p;
    }
    return out;
}

GLuint CompileStage(GLenum stage, const char* text, const char* name) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        tbLog("Shader %s failed to compile:\n%s\n", name, log);
    }
    return shader;
}

// Only the screen-scaling programs can be replaced from outside, by "<name>.shader" files.
bool ReadOverride(const std::string& name, char** text, int32* length) {
    const std::string filename = name + ".shader";
    TB_ASSERT(strlen(filename.c_str()) < tbShader::kMaxFileLength, "strlen( filename ) < kMaxFileLength");
    tbScopedLock lock(tbFileReader::GetFileMutex());
    FILE* file = fopen(filename.c_str(), "rb");
    if (!file) return false;
    bool ok = false;
    if (fseek(file, 0, SEEK_END) == 0) {
        const long size = ftell(file);
        if (size >= 0 && fseek(file, 0, SEEK_SET) == 0) {
            char* block = (char*)malloc((size_t)size + 1);
            if (block && fread(block, 1, (size_t)size, file) == (size_t)size) {
                block[size] = '\0';
                *text = block;
                *length = (int32)size;
                ok = true;
            } else {
                free(block);
                tbLog("Could not read shader file %s\n", filename.c_str());
            }
        }
    }
    fclose(file);
    return ok;
}

}  // namespace

tbShader::tbShader() : m_listNode(this) {}

tbShader::~tbShader() { FreeTexts(); }

void tbShader::FreeTexts() {
    if (m_ownsVertexText) free((void*)m_vertexText);
    if (m_ownsFragmentText) free((void*)m_fragmentText);
    m_ownsVertexText = m_ownsFragmentText = false;
    m_vertexText = m_fragmentText = nullptr;
}

void tbShader::Setup(const std::string& vertexName, const std::string& fragmentName, const std::string& vertexText,
                     const std::string& fragmentText) {
    FreeTexts();
    m_vertexName = vertexName;
    m_fragmentName = fragmentName;
    m_vertexNameHash = tbHash::HashString(m_vertexName.c_str());
    m_fragmentNameHash = tbHash::HashString(m_fragmentName.c_str());
    m_embeddedVertex = vertexText;
    m_embeddedFragment = fragmentText;
    m_vertexText = m_embeddedVertex.c_str();
    m_fragmentText = m_embeddedFragment.c_str();
    m_vertexLength = m_fragmentLength = 0;
}

void tbShader::ApplyFileOverride() {
    if (m_vertexName.rfind("tbshaders/postProcessScale", 0) != 0) return;
    char* text = nullptr;
    int32 length = 0;
    if (ReadOverride(m_vertexName, &text, &length)) {
        m_vertexText = text;
        m_vertexLength = length;
        m_ownsVertexText = true;
        s_postProcessShaderLoaded = true;
    }
    if (ReadOverride(m_fragmentName, &text, &length)) {
        m_fragmentText = text;
        m_fragmentLength = length;
        m_ownsFragmentText = true;
        s_postProcessShaderLoaded = true;
    }
}

void tbShader::BuildAll() {
    for (int32 i = 0; i < kShader_Count; ++i) {
        tbShader& shader = s_shaders[i];
        if (!shader.m_listNode.IsLinked()) s_shaderList.PushBack(&shader.m_listNode);
        char vertexName[64], fragmentName[64];
        std::string defines;
        const char* vertexBody = nullptr;
        const char* fragmentBody = nullptr;
        if (i < kAnimVariantCount) {
            const int32 n = i + 1;
            snprintf(vertexName, sizeof(vertexName), "tbshaders/anim2d_glsl_vsh%i", n + kAnimVertexBase);
            snprintf(fragmentName, sizeof(fragmentName), "tbshaders/anim2d_glsl_psh%i", n);
            defines = DefineLines(kAnimVariants[i].defines);
            vertexBody = kAnimVertex;
            fragmentBody = kAnimFragment;
        } else if (i == kShader_Basic) {
            snprintf(vertexName, sizeof(vertexName), "tbshaders/basic_glsl_vsh71");
            snprintf(fragmentName, sizeof(fragmentName), "tbshaders/basic_glsl_psh33");
            vertexBody = kBasicVertex;
            fragmentBody = kBasicFragment;
        } else if (i == kShader_Font) {
            snprintf(vertexName, sizeof(vertexName), "tbshaders/font_glsl_vsh72");
            snprintf(fragmentName, sizeof(fragmentName), "tbshaders/font_glsl_psh34");
            vertexBody = kFontVertex;
            fragmentBody = kFontFragment;
        } else {
            const bool gamma = i == kShader_ScaleGamma;
            snprintf(vertexName, sizeof(vertexName), "tbshaders/postProcessScale_glsl_vsh%i", gamma ? 74 : 73);
            snprintf(fragmentName, sizeof(fragmentName), "tbshaders/postProcessScale_glsl_psh%i", gamma ? 36 : 35);
            if (gamma) defines = DefineLines("GAMMA");
            vertexBody = kScaleVertex;
            fragmentBody = kScaleFragment;
        }
        const std::string head = std::string(kShaderPrelude) + defines;
        shader.Setup(vertexName, fragmentName, head + vertexBody, head + fragmentBody);
        shader.ApplyFileOverride();
        if (!shader.m_built) shader.Build();
        shader.Bind();
    }
}

void tbShader::Build() {
    // A new program may take the name of one gone, whose uniforms the kept pass learnt.
    tbKeptPass::Forget();
    m_program = glCreateProgram();
    m_vertexShader = CompileStage(GL_VERTEX_SHADER, m_vertexText, m_vertexName.c_str());
    glAttachShader(m_program, m_vertexShader);
    m_fragmentShader = CompileStage(GL_FRAGMENT_SHADER, m_fragmentText, m_fragmentName.c_str());
    glAttachShader(m_program, m_fragmentShader);
    // The vertex formats feed location 0 with the position and 1 with the second attribute.
    glBindAttribLocation(m_program, 0, "aPos");
    glBindAttribLocation(m_program, 1, "bTex0");
    glBindAttribLocation(m_program, 1, "bColor");
    glLinkProgram(m_program);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    m_linked = linked == GL_TRUE;
    if (!m_linked) {
        char log[1024] = {0};
        glGetProgramInfoLog(m_program, sizeof(log) - 1, nullptr, log);
        tbLog("Shader program %s / %s failed to link:\n%s\n", m_vertexName.c_str(), m_fragmentName.c_str(), log);
    }

    m_uniformCount = 0;
    GLint active = 0;
    if (m_linked) glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &active);
    for (GLint i = 0; i < active && m_uniformCount < kMaxUniforms; ++i) {
        char name[99];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, i, sizeof(name) - 1, &length, &size, &type, name);
        name[length] = '\0';
        m_uniforms[m_uniformCount].nameHash = tbHash::HashString(name);
        m_uniforms[m_uniformCount].location = glGetUniformLocation(m_program, name);
        ++m_uniformCount;
    }
    m_built = true;
}

void tbShader::Bind() {
    if (!m_built) Build();
    glUseProgram(m_program);
    s_current = this;
}

void tbShader::SetLastMatrix(const f32* matrix) {
    memcpy(m_lastMatrix, matrix, sizeof(m_lastMatrix));
    m_hasLastMatrix = true;
}

void tbShader::Destroy() {
    m_hasLastMatrix = false;
    if (!m_built) return;
    m_built = false;
    m_linked = false;
    if (s_current == this) s_current = nullptr;
    if (m_ownsVertexText) {
        free((void*)m_vertexText);
        m_vertexText = nullptr;
        m_ownsVertexText = false;
    }
    glDetachShader(m_program, m_vertexShader);
    glDeleteShader(m_vertexShader);
    if (m_ownsFragmentText) {
        free((void*)m_fragmentText);
        m_fragmentText = nullptr;
        m_ownsFragmentText = false;
    }
    glDetachShader(m_program, m_fragmentShader);
    glDeleteShader(m_fragmentShader);
    glDeleteProgram(m_program);
    m_program = m_vertexShader = m_fragmentShader = 0;
    m_uniformCount = 0;
}

void tbShader::DestroyAll() {
    for (int32 i = 0; i < kShader_Count; ++i) s_shaders[i].Destroy();
    s_current = nullptr;
    s_postProcessShaderLoaded = false;
}

void tbShader::ReleaseAll() {
    s_shaderList.ForEach<tbShader>([](tbShader* shader) {
        const bool ownsVertex = shader->m_ownsVertexText;
        const bool ownsFragment = shader->m_ownsFragmentText;
        shader->m_ownsVertexText = shader->m_ownsFragmentText = false;
        shader->Destroy();
        shader->m_ownsVertexText = ownsVertex;
        shader->m_ownsFragmentText = ownsFragment;
    });
    s_current = nullptr;
}

void tbShader::RestoreAll() {
    s_shaderList.ForEach<tbShader>([](tbShader* shader) {
        if (!shader->m_built) shader->Build();
        shader->Bind();
    });
}

int32 tbShader::GetAnimBuildNumber(int32 key) {
    for (int32 i = 0; i < kAnimVariantCount; ++i) {
        if (kAnimVariants[i].key == key) return i + 1;
    }
    return 0;
}

tbShader* tbShader::GetAnimShaderByKey(int32 key) {
    const int32 n = GetAnimBuildNumber(key);
    TB_ASSERT(n > 0, "anim shader key %i", key);
    return n > 0 ? &s_shaders[n - 1] : &s_shaders[0];
}

tbShader* tbShader::GetAnimShader(bool tint, bool paletteStart, bool palette, bool opaque, bool addColor) {
    return GetAnimShaderByKey((tint ? kAnim_Tint : 0) | (paletteStart ? kAnim_PaletteStart : 0) |
                              (palette ? kAnim_Palette : 0) | (opaque ? kAnim_Opaque : 0) |
                              (addColor ? kAnim_AddColor : 0));
}

tbShader* tbShader::GetBasicShader() { return &s_shaders[kShader_Basic]; }
tbShader* tbShader::GetFontShader() { return &s_shaders[kShader_Font]; }
tbShader* tbShader::GetPostProcessScaleShader(bool gamma) {
    return &s_shaders[gamma ? kShader_ScaleGamma : kShader_Scale];
}
tbShader* tbShader::GetCurrent() { return s_current; }

int32 tbShader::GetUniformLocation(const char* name) {
    if (!s_current) return -1;
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < s_current->m_uniformCount; ++i) {
        if (s_current->m_uniforms[i].nameHash == hash) return s_current->m_uniforms[i].location;
    }
    return -1;
}

bool tbShader::IsPostProcessShaderLoaded() { return s_postProcessShaderLoaded; }
void tbShader::SetPostProcessShaderLoaded(bool loaded) { s_postProcessShaderLoaded = loaded; }
