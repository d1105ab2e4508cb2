// Screen-scaling shader override files from arbitrary bytes, on a real GL context: the input
// gives the vertex file, the fragment file or both ("<name>.shader" in the working folder),
// every program is built again as the device builds them at start, and the scaling programs
// are bound and asked for their uniforms as the scale pass asks.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "render/tbShader.h"
#include "tbFuzzRenderDevice.h"
#include "tbFuzzSetup.h"

namespace {
volatile int32 g_sink;
// The plain and the gamma scaling program's files.
const char* const kVertex[2] = {"tbshaders/postProcessScale_glsl_vsh73.shader",
                                "tbshaders/postProcessScale_glsl_vsh74.shader"};
const char* const kFragment[2] = {"tbshaders/postProcessScale_glsl_psh35.shader",
                                  "tbshaders/postProcessScale_glsl_psh36.shader"};

std::string g_folder;
std::string g_home;

void Put(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}
void RemoveFolder() {
    for (const char* const* names : {kVertex, kFragment}) {
        for (int32 i = 0; i < 2; ++i) std::remove((g_folder + "/" + names[i]).c_str());
    }
    rmdir((g_folder + "/tbshaders").c_str());
    rmdir(g_folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    // The override files are looked for in the working folder: a private one, entered only
    // while the programs are built, so that the fuzzer's own files stay where it was started.
    char folder[] = "/tmp/fuzz_shader_XXXXXX";
    char home[4096];
    if (!mkdtemp(folder) || !getcwd(home, sizeof(home))) std::abort();
    g_folder = folder;
    g_home = home;
    if (mkdir((g_folder + "/tbshaders").c_str(), 0755) != 0) std::abort();
    std::atexit(&RemoveFolder);
    tbFuzzStartRenderDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    // First byte: which files there are (bit 0 the vertex file, bit 1 the fragment file, bit 2
    // the gamma program's); then the vertex file's length (16 bits) when both are given, and
    // the files' bytes.
    if (size < 3) return 0;
    const uint8_t which = data[0];
    const int32 program = (which >> 2) & 1;
    const uint8_t* text = data + 3;
    const size_t length = size - 3;
    const size_t vertexLength = size_t(data[1] | data[2] << 8);
    const size_t split = vertexLength < length ? vertexLength : length;
    if (chdir(g_folder.c_str()) != 0) std::abort();
    for (int32 i = 0; i < 2; ++i) {
        std::remove(kVertex[i]);
        std::remove(kFragment[i]);
    }
    if (which & 1) Put(kVertex[program], text, which & 2 ? split : length);
    if (which & 2) Put(kFragment[program], text + (which & 1 ? split : 0), which & 1 ? length - split : length);

    tbShader::DestroyAll();
    tbShader::BuildAll();
    if (chdir(g_home.c_str()) != 0) std::abort();
    for (const bool gamma : {false, true}) {
        tbShader* scale = tbShader::GetPostProcessScaleShader(gamma);
        scale->Bind();
        g_sink = tbShader::GetUniformLocation("g_scale") + tbShader::GetUniformLocation("g_gamma") +
                 tbShader::GetUniformLocation("g_textureSampler0") + scale->GetUniformCount() + scale->IsLinked();
    }
    g_sink = tbShader::IsPostProcessShaderLoaded();
    return 0;
}
