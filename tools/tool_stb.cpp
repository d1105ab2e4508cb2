// String tables from tab-separated text: tool_stb table|segment <in.tsv> <out>
// The first line names the columns (after a leading key column); every further line is a
// key and its cells. "table" writes a master or monolithic table, "segment" a localized one.
// Tables keep only their keys' hashes: a column named "ID" keeps the names, each row's empty
// cell there taking the row's own key.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s table|segment <in.tsv> <out>\n", self);
    return asked ? 0 : 2;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else if (c != '\r')
            fields.back() += c;
    }
    return fields;
}
}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    const std::string kind = argc == 4 ? argv[1] : "";
    if ((kind != "table" && kind != "segment") || !tbToolFiles::IsPath(argv[2]) || !tbToolFiles::IsPath(argv[3]))
        return Usage(argv[0], false);
    std::vector<uint8> text;
    std::string error;
    if (!tbToolFiles::Read(argv[2], &text, &error)) {
        std::fprintf(stderr, "tool_stb: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> lines(1);
    for (uint8 c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += char(c);
    }
    if (lines.empty() || lines[0].empty()) {
        std::fprintf(stderr, "tool_stb: %s has no column line\n", argv[2]);
        return 1;
    }
    std::vector<std::string> columns = Split(lines[0]);
    columns.erase(columns.begin());
    tbStringTableWriter writer(columns);
    size_t keyColumn = 0;
    while (keyColumn < columns.size() && columns[keyColumn] != "ID") ++keyColumn;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::vector<std::string> cells = Split(lines[i]);
        const std::string key = cells[0];
        cells.erase(cells.begin());
        if (keyColumn < columns.size()) {
            if (cells.size() <= keyColumn) cells.resize(keyColumn + 1);
            if (cells[keyColumn].empty()) cells[keyColumn] = key;
        }
        if (!writer.AddRow(key, cells, &error)) {
            std::fprintf(stderr, "tool_stb: line %zu: %s\n", i + 1, error.c_str());
            return 1;
        }
    }
    if (!tbToolFiles::Write(argv[3], kind == "table" ? writer.BuildTable() : writer.BuildSegment(), &error)) {
        std::fprintf(stderr, "tool_stb: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
