#include "tbSampleData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "tbActionMapWriter.h"
#include "tbPakWriter.h"
#include "tbSampleBundles.h"
#include "tbSampleLevel.h"

namespace {

bool MakeDirs(const std::string& path, std::string* error) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                *error = "cannot create " + partial + ": " + std::strerror(errno);
                return false;
            }
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

bool WriteActionMap(const std::string& folder, std::string* error) {
    std::vector<uint8> image;
    if (!tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), &image, error)) return false;
    const std::string path = folder + "/controls_default.imb";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out.good()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

namespace tbSampleData {

bool Build(const std::string& folder, std::string* error) {
    if (!MakeDirs(folder, error)) return false;
    // The three archives boot loads before anything else; each holds a note naming it so a
    // look at the folder shows what made it.
    for (const char* name : {"global", "global_vram", "global_free"}) {
        tbPakWriter pak;
        const std::string note = std::string("sample/") + name + ".txt";
        if (!pak.AddFile(note, std::string("Sample data archive ") + name + ".pak\n", false, error) ||
            !pak.WriteFile(folder + "/" + name + ".pak", error)) {
            return false;
        }
    }
    if (!WriteActionMap(folder, error)) return false;
    if (!tbSampleBundles::Write(folder, error)) return false;
    if (!tbSampleLevel::Write(folder, error)) return false;
    return true;
}

}  // namespace tbSampleData
