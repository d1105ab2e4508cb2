#include "SampleBundleCache.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "tbTempFolder.h"

namespace SampleBundleCache {

namespace {

std::map<Writer, std::string>& Written() {
    static std::map<Writer, std::string> s_written;
    return s_written;
}

}  // namespace

bool Write(Writer writer, const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::map<Writer, std::string>& written = Written();
    auto found = written.find(writer);
    if (found == written.end()) {
        const std::string run = tbTempFolder::RunFolder();
        if (run.empty()) return writer(folder, error);
        // Named by process too: the child of a death test shares its parent's run folder.
        const std::string cache = run + "/bundles-" + std::to_string(getpid()) + "-" + std::to_string(written.size());
        std::error_code failure;
        fs::remove_all(cache, failure);
        // A writer that fails leaves nothing behind to copy: the next call tries it again.
        if (!fs::create_directories(cache, failure) || !writer(cache, error)) {
            fs::remove_all(cache, failure);
            return writer(folder, error);
        }
        found = written.emplace(writer, cache).first;
    }
    // Each file is removed before its copy is made: the folder's sample data are links to the
    // tests' one shared copy, which a copy written over them would change.
    std::error_code failure;
    const fs::path cache(found->second);
    for (fs::recursive_directory_iterator it(cache, failure), end; !failure && it != end; it.increment(failure)) {
        const fs::path target = fs::path(folder) / it->path().lexically_relative(cache);
        if (it->is_directory()) {
            fs::create_directories(target, failure);
            continue;
        }
        fs::remove(target, failure);
        if (!failure) fs::copy_file(it->path(), target, failure);
    }
    if (failure) {
        *error = "could not copy the bundles of " + found->second + " into " + folder + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace SampleBundleCache
