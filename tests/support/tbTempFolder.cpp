#include "tbTempFolder.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }
}  // namespace

tbTempFolder::tbTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tbtest-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) m_path = buffer.data();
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
    if (!m_path.empty()) nftw(m_path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

void tbTempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void tbTempFolder::WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
    WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::string tbTempFolder::ReadFile(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool tbTempFolder::Exists(const std::string& name) const { return access(File(name).c_str(), F_OK) == 0; }
