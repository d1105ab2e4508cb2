#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnimListWriter.h"

/// Builds archives the engine's tbPakFile loads: one entry per path, found by the path's
/// name hash. Two paths with one hash cannot share an archive, so AddFile refuses the second.
class tbPakWriter {
public:
    /// `copy` marks the entry so every whole-file read gets a private copy.
    bool AddFile(const std::string& path, const std::vector<uint8>& data, bool copy, std::string* error);
    bool AddFile(const std::string& path, const std::string& text, bool copy, std::string* error);
    /// The archive's animation list, once. A listed bundle packed in this archive is written as
    /// a copy entry: it stays resident after the archive is let go.
    bool AddAnimList(const std::vector<tbAnimListWriter::Entry>& entries, std::string* error);

    /// Takes every entry of an archive built before, to be changed and built again (tests
    /// damage copies of the sample data so). Its entries are known by path hash only.
    bool Import(const std::vector<uint8>& archive, std::string* error);
    /// The entry of the path (found by its hash) gets new data, or goes; false when none has it.
    bool ReplaceFile(const std::string& path, const std::vector<uint8>& data);
    bool RemoveFile(const std::string& path);
    /// The data of the entry of the path, or null.
    const std::vector<uint8>* FindFile(const std::string& path) const;

    size_t GetFileCount() const { return m_files.size(); }
    std::vector<uint8> Build() const;
    bool WriteFile(const std::string& outPath, std::string* error) const;

private:
    struct File {
        std::string path;
        uint32 hash;
        bool copy;
        std::vector<uint8> data;
    };
    bool IsListed(const std::string& path) const;

    std::vector<File> m_files;
    std::vector<std::string> m_listed;
};
