#pragma once

#include <string>

/// Fills a test's folder with the full sample data. Building it is most of what a test's set-up
/// costs (several seconds in the sanitized build), so the build makes one copy of it next to the
/// test programs and each test copies that; without it the folder is built in place.
namespace tbSampleDataCopy {

bool Fill(const std::string& folder, std::string* error);

}  // namespace tbSampleDataCopy
