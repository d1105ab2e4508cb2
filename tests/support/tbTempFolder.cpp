#include "tbTempFolder.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/tbFileReader.h"
#include "tbSampleDataCopy.h"

namespace {

// Handed to the children of death tests through their environment.
const char kRunFolderVariable[] = "TB_TEST_RUN_FOLDER";

// Plain storage: the removal at exit must not depend on the order of static destructors.
char s_runFolder[4096] = "";
pid_t s_runOwner = 0;

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

void RemoveTree(const char* path) { nftw(path, RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }

// Only the process that made the run folder removes it: a child forked by a death test may
// end through exit() while its parent still has tests to run.
void RemoveRunFolder() {
    if (s_runFolder[0] != '\0' && getpid() == s_runOwner) RemoveTree(s_runFolder);
}

std::string SystemTempFolder() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

bool IsFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

std::string MakeFolder(const std::string& parent, const char* prefix) {
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

}  // namespace

void tbTempFolder::StartRun() {
    if (s_runFolder[0] != '\0') return;
    const char* inherited = std::getenv(kRunFolderVariable);
    if (inherited && inherited[0] == '/' && IsFolder(inherited)) {
        std::snprintf(s_runFolder, sizeof(s_runFolder), "%s", inherited);
    } else {
        const std::string folder = MakeFolder(SystemTempFolder(), "tbtest-run-");
        if (folder.empty()) {
            std::perror("mkdtemp");
            return;
        }
        std::snprintf(s_runFolder, sizeof(s_runFolder), "%s", folder.c_str());
        s_runOwner = getpid();
        setenv(kRunFolderVariable, s_runFolder, 1);
        std::atexit(&RemoveRunFolder);
    }
    // Saves made outside any test's own folder land in the run's, never in the user's data
    // folder or the build's, and a save folder exists for every test whatever ran before it.
    setenv("XDG_DATA_HOME", s_runFolder, 1);
    tbFileReader::SetSaveFolderName("Tests");
    tbFileReader::InitSaveFolder();
}

std::string tbTempFolder::RunFolder() { return s_runFolder; }

tbTempFolder::tbTempFolder() {
    m_path = MakeFolder(s_runFolder[0] != '\0' ? std::string(s_runFolder) : SystemTempFolder(), "tbtest-");
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd))) m_previousDir = cwd;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        m_hadXdg = true;
        m_previousXdg = xdg;
    }
    setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    if (chdir(m_path.c_str()) != 0) std::perror("chdir");
}

tbTempFolder::~tbTempFolder() {
    if (!m_previousDir.empty() && chdir(m_previousDir.c_str()) != 0) std::perror("chdir");
    if (m_hadXdg) {
        setenv("XDG_DATA_HOME", m_previousXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // A save folder made inside this folder would outlive it: the tests after this one (in the
    // same program) would write their saves into a folder that is gone. It moves back to the
    // folder around this one.
    const std::string save = tbFileReader::GetSaveFolder();
    if (!m_path.empty() && save.compare(0, m_path.size() + 1, m_path + "/") == 0) tbFileReader::InitSaveFolder();
    if (!m_path.empty()) {
        tbSampleDataCopy::CheckLinks(m_path);
        RemoveTree(m_path.c_str());
    }
}

void tbTempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
    // A new file in place of the old: the sample data in a test's folder are links to one
    // shared copy, which a write into the old file would change for every later test.
    std::remove(File(name).c_str());
    std::ofstream out(File(name), std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void tbTempFolder::WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
    WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::string tbTempFolder::ReadFile(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool tbTempFolder::Exists(const std::string& name) const { return access(File(name).c_str(), F_OK) == 0; }
