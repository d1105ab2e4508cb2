#pragma once

#include <string>

#include "core/tbList.h"
#include "core/tbTypes.h"

/// One GPU program: its two GL shader objects, its source texts and a table of its active
/// uniforms, matched by name hash. Every program of the engine is built at start-up.
class tbShader {
public:
    static constexpr int32 kMaxUniforms = 16;
    static constexpr int32 kAnimVariantCount = 32;
    static constexpr size_t kMaxFileLength = 260;

    enum AnimKey { kAnim_AddColor = 1, kAnim_Opaque = 2, kAnim_Palette = 4, kAnim_PaletteStart = 8, kAnim_Tint = 16 };

    /// An empty program slot; BuildAll sets up and builds the engine's fixed set.
    tbShader();
    ~tbShader();
    tbShader(const tbShader&) = delete;
    tbShader& operator=(const tbShader&) = delete;

    /// Registers, sets up and builds every program in build order; the last stays current.
    static void BuildAll();
    /// Deletes every program and frees the texts read from files (the device's shutdown).
    static void DestroyAll();
    /// Around a context re-creation: GL objects go, texts (also those read from files) stay.
    static void ReleaseAll();
    static void RestoreAll();

    /// The anim program variant for the feature switches (the same as GetAnimShaderByKey of their kAnim_ bits).
    static tbShader* GetAnimShader(bool tint, bool paletteStart, bool palette, bool opaque, bool addColor);
    /// The variant of a kAnim_ bit mask; asserts on a key outside 0..31 and gives the first variant.
    static tbShader* GetAnimShaderByKey(int32 key);
    /// The build number (1..32) of the anim variant of a key; it fixes the program's names.
    static int32 GetAnimBuildNumber(int32 key);
    static tbShader* GetBasicShader();
    static tbShader* GetFontShader();
    /// The screen scaling program, with or without the gamma correction.
    static tbShader* GetPostProcessScaleShader(bool gamma);
    /// The program last bound, or null after DestroyAll.
    static tbShader* GetCurrent();
    /// Location of a uniform of the current shader; -1 when it has none of that name.
    static int32 GetUniformLocation(const char* name);
    /// Whether a screen-scaling override file was read (the scaling then always uses gamma).
    static bool IsPostProcessShaderLoaded();
    static void SetPostProcessShaderLoaded(bool loaded);

    /// Compiles and links the program and lists its active uniforms; a link failure is logged and
    /// leaves IsLinked false.
    void Build();
    /// Builds on first use, then makes this the current program.
    void Bind();
    /// Deletes the GL objects and the texts the program owns; Build may run again later.
    void Destroy();

    bool IsBuilt() const { return m_built; }
    bool IsLinked() const { return m_linked; }
    uint32 GetProgram() const { return m_program; }
    /// The names the program's two stages were registered under, used in logs and file overrides.
    const char* GetVertexName() const { return m_vertexName.c_str(); }
    const char* GetFragmentName() const { return m_fragmentName.c_str(); }
    const char* GetVertexText() const { return m_vertexText; }
    const char* GetFragmentText() const { return m_fragmentText; }
    int32 GetUniformCount() const { return m_uniformCount; }
    /// The world-view-projection matrix the device last gave this program (16 floats as GL
    /// takes them), or null where it gave none since the program was built.
    const f32* GetLastMatrix() const { return m_hasLastMatrix ? m_lastMatrix : nullptr; }
    /// Records the 16 floats last uploaded as the matrix (for checks in tests and captures).
    void SetLastMatrix(const f32* matrix);

private:
    void Setup(const std::string& vertexName, const std::string& fragmentName, const std::string& vertexText,
               const std::string& fragmentText);
    void ApplyFileOverride();
    void FreeTexts();

    struct Uniform {
        uint32 nameHash;
        int32 location;
    };

    bool m_built = false;
    bool m_linked = false;
    tbListNode m_listNode;
    const char* m_fragmentText = nullptr;
    const char* m_vertexText = nullptr;
    int32 m_fragmentLength = 0;
    int32 m_vertexLength = 0;
    std::string m_vertexName;
    std::string m_fragmentName;
    uint32 m_vertexNameHash = 0;
    uint32 m_fragmentNameHash = 0;
    uint32 m_program = 0;
    uint32 m_vertexShader = 0;
    uint32 m_fragmentShader = 0;
    Uniform m_uniforms[kMaxUniforms];
    int32 m_uniformCount = 0;
    bool m_ownsVertexText = false;
    bool m_ownsFragmentText = false;
    bool m_hasLastMatrix = false;
    f32 m_lastMatrix[16] = {};
    std::string m_embeddedVertex;
    std::string m_embeddedFragment;
};
