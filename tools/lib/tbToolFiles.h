#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Whole-file and argument helpers shared by the tools.
namespace tbToolFiles {
bool Read(const std::string& path, std::vector<uint8>* out, std::string* error);
bool Write(const std::string& path, const std::vector<uint8>& data, std::string* error);
/// Makes one folder; one that exists already is fine.
bool MakeDir(const std::string& path, std::string* error);
/// Makes every folder along `path` that does not exist yet.
bool MakeDirs(const std::string& path, std::string* error);
/// Makes the folders a file at `file` needs (everything before its last '/').
bool MakeDirsFor(const std::string& file, std::string* error);
/// "--help" anywhere among the arguments.
bool AskedForHelp(int argc, char** argv);
/// A path that starts with a dash is an option the tool does not have, never a file to make.
bool IsPath(const char* arg);
}  // namespace tbToolFiles
