#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Builds string tables: a master or monolithic table (".stb", ".stm") with its row and
/// column buckets, or a localized segment (".stl") of the same grid. An empty text is an
/// empty cell.
class tbStringTableWriter {
public:
    explicit tbStringTableWriter(const std::vector<std::string>& columns);

    /// Refuses a key whose name hash another key already has (or a hash of 0, never found).
    bool AddRow(const std::string& key, const std::vector<std::string>& cells, std::string* error,
                const std::vector<uint32>& values = {});

    std::vector<uint8> BuildTable() const;
    std::vector<uint8> BuildSegment() const;

private:
    std::vector<std::string> m_columns;
    std::vector<std::string> m_keys;
    std::vector<uint32> m_keyHashes;
    std::vector<std::vector<std::string>> m_cells;
    std::vector<std::vector<uint32>> m_values;
};
