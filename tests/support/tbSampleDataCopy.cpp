#include "tbSampleDataCopy.h"

#include <gtest/gtest.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "tbSampleData.h"
#include "tbTempFolder.h"

namespace {

namespace fs = std::filesystem;

/// What a write into a file changes: its size or its time of change.
struct tbSampleDataStamp {
    off_t size;
    long long modified;
    bool operator!=(const tbSampleDataStamp& o) const { return size != o.size || modified != o.modified; }
};
using tbSampleDataStamps = std::map<std::string, tbSampleDataStamp>;

tbSampleDataStamps* s_walkInto = nullptr;
size_t s_walkRootLength = 0;

int tbSampleDataStampOne(const char* path, const struct stat* info, int kind, struct FTW*) {
    // The build's stamp is no data: it goes when a broken copy is to be written again.
    if (kind == FTW_F && std::strcmp(path + s_walkRootLength, "/.complete") != 0) {
        s_walkInto->emplace(
            path + s_walkRootLength,
            tbSampleDataStamp{info->st_size, info->st_mtim.tv_sec * 1000000000ll + info->st_mtim.tv_nsec});
    }
    return 0;
}

tbSampleDataStamps tbSampleDataStampsOf(const std::string& root) {
    tbSampleDataStamps stamps;
    s_walkInto = &stamps;
    s_walkRootLength = root.size();
    nftw(root.c_str(), &tbSampleDataStampOne, 16, FTW_PHYS);
    s_walkInto = nullptr;
    return stamps;
}

/// The shared copy as it was when this program first linked to it, the folders linked to it
/// whose end has not been checked yet, and whether linking is still to be trusted.
struct tbSampleDataLinks {
    tbSampleDataStamps stamps;
    std::set<std::string> folders;
    bool taken = false;
    bool broken = false;
};

tbSampleDataLinks& Links() {
    static tbSampleDataLinks links;
    return links;
}

std::string tbSampleDataCanonical(const std::string& folder) {
    std::error_code failure;
    const fs::path path = fs::weakly_canonical(fs::absolute(folder, failure), failure);
    return failure ? folder : path.string();
}

/// The first file of the shared copy that is not as it was, or "".
std::string tbSampleDataFirstChange(const std::string& source) {
    const tbSampleDataStamps now = tbSampleDataStampsOf(source);
    const tbSampleDataStamps& then = Links().stamps;
    for (const auto& [file, stamp] : then) {
        const auto found = now.find(file);
        if (found == now.end() || found->second != stamp) return file;
    }
    for (const auto& entry : now)
        if (!then.count(entry.first)) return entry.first;
    return "";
}

/// Puts a link to every file of `source` into `folder` (a copy where the two lie on different
/// file systems), in folders of the same names; a file already there is replaced, never written
/// into, as that would write through the link into the shared copy.
bool tbSampleDataLinkTree(const fs::path& source, const fs::path& folder, std::error_code* failure) {
    fs::create_directories(folder, *failure);
    if (*failure) return false;
    bool copies = false;
    for (fs::recursive_directory_iterator it(source, *failure), end; !*failure && it != end; it.increment(*failure)) {
        const fs::path target = folder / it->path().lexically_relative(source);
        if (it->is_directory()) {
            fs::create_directories(target, *failure);
            continue;
        }
        if (!copies) {
            // Most folders are empty: a file is removed only where one is in the way.
            fs::create_hard_link(it->path(), target, *failure);
            if (*failure == std::errc::file_exists) {
                failure->clear();
                fs::remove(target, *failure);
                if (!*failure) fs::create_hard_link(it->path(), target, *failure);
            }
            if (*failure == std::errc::cross_device_link) {
                failure->clear();
                copies = true;
            }
        }
        if (copies) {
            fs::remove(target, *failure);
            if (!*failure) fs::copy_file(it->path(), target, *failure);
        }
    }
    return !*failure;
}

#ifdef TB_SAMPLE_DATA_COPY
/// The copy this process links its tests' folders to: the build's own, or where the run folder
/// lies on another file system (test.sh puts it in memory, where links and removals cost the
/// kernel half the time), one copy of it there, made at the first fill: a link cannot cross
/// file systems, and copying every file for every test was the kernel's largest share of the
/// tests' time. Each process takes a copy of its own, as a death test's child shares the run
/// folder with its parent.
const fs::path& tbSampleDataLinkSource() {
    static const fs::path source = [] {
        const fs::path shared(TB_SAMPLE_DATA_COPY);
        const std::string run = tbTempFolder::RunFolder();
        struct stat sharedInfo, runInfo;
        if (run.empty() || stat(shared.c_str(), &sharedInfo) != 0 || stat(run.c_str(), &runInfo) != 0 ||
            sharedInfo.st_dev == runInfo.st_dev) {
            return shared;
        }
        const fs::path local = fs::path(run) / ("sample-data-" + std::to_string(getpid()));
        std::error_code failure;
        fs::copy(shared, local, fs::copy_options::recursive, failure);
        if (failure || !fs::exists(local / ".complete", failure)) {
            fs::remove_all(local, failure);
            return shared;
        }
        return local;
    }();
    return source;
}
#endif

}  // namespace

namespace tbSampleDataCopy {

bool Fill(const std::string& folder, std::string* error) {
#ifdef TB_SAMPLE_DATA_COPY
    std::error_code failure;
    // The stamp is written after the whole folder: a half-built copy is never taken.
    tbSampleDataLinks& links = Links();
    if (!links.broken && fs::exists(fs::path(TB_SAMPLE_DATA_COPY) / ".complete", failure)) {
        const fs::path& source = tbSampleDataLinkSource();
        if (!links.taken) {
            links.stamps = tbSampleDataStampsOf(source.string());
            links.taken = true;
        }
        // Links, not copies: each test's folder costs its names only, where copying the bytes
        // of every file for every test (and removing them again) was the kernel's largest share
        // of the tests' time. Every writer the tests use replaces a file rather than writing
        // into it, and the end of the folder checks that the shared copy stayed as it was.
        if (!tbSampleDataLinkTree(source, folder, &failure)) {
            *error = "cannot copy the sample data from " + source.string() + ": " + failure.message();
            return false;
        }
        links.folders.insert(tbSampleDataCanonical(folder));
        fs::remove(fs::path(folder) / ".complete", failure);
        return true;
    }
#endif
    return tbSampleData::Build(folder, error);
}

bool Fill(const std::string& folder, int edition, std::string* error) {
    const char* const* kept = tbSampleData::GetEditionArchives(edition);
    if (!kept) {
        *error = "no edition " + std::to_string(edition);
        return false;
    }
    if (!Fill(folder, error)) return false;
    for (const char* const* name = tbSampleData::GetEditionArchives(tbSampleData::kFullCollection); *name; ++name) {
        bool keep = false;
        for (const char* const* k = kept; *k && !keep; ++k) keep = std::strcmp(*k, *name) == 0;
        if (keep) continue;
        // Removing a link leaves the shared copy as it is.
        std::error_code failure;
        if (!fs::remove(fs::path(folder) / *name, failure) || failure) {
            *error = std::string("cannot remove ") + *name + " from " + folder + ": " +
                     (failure ? failure.message() : std::string("it is not there"));
            return false;
        }
    }
    return true;
}

void CheckLinks(const std::string& folder) {
#ifdef TB_SAMPLE_DATA_COPY
    tbSampleDataLinks& links = Links();
    if (links.folders.empty() || !links.folders.erase(tbSampleDataCanonical(folder))) return;
    const std::string changed = tbSampleDataFirstChange(tbSampleDataLinkSource().string());
    if (changed.empty()) return;
    ADD_FAILURE() << "the shared sample data's \"" << changed.substr(1)
                  << "\" changed during this test: a test wrote into a linked file in place instead of removing it "
                     "and writing a new one";
    // The rest of this program builds its own data, and the next build writes the copy again.
    links.broken = true;
    std::error_code failure;
    fs::remove(fs::path(TB_SAMPLE_DATA_COPY) / ".complete", failure);
#else
    (void)folder;
#endif
}

}  // namespace tbSampleDataCopy
