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

    /// From here on every folder of this test program goes into one folder of the run, which
    /// is removed when the program ends. The child of a death test ends without running any
    /// destructor, so it puts its folders into its parent's run folder instead of a new one.
    static void StartRun();
    /// The run's folder (empty before StartRun).
    static std::string RunFolder();

private:
    std::string m_path;
    std::string m_previousDir;
    std::string m_previousXdg;
    bool m_hadXdg = false;
};
