#pragma once

#include <string>
#include <vector>

/// A fresh folder under the system's temporary folder, removed with everything in it. While
/// it lives it is the working directory (the data folder) and XDG_DATA_HOME (so the save
/// folder lands inside it).
class tbTempFolder {
public:
    tbTempFolder();
    ~tbTempFolder();
    tbTempFolder(const tbTempFolder&) = delete;
    tbTempFolder& operator=(const tbTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    void WriteFile(const std::string& name, const std::string& bytes) const;
    void WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string m_path;
    std::string m_previousDir;
    std::string m_previousXdg;
    bool m_hadXdg = false;
};
