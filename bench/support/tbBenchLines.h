#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The plain line split the settings benchmarks read as their anchor: every line cut at its
/// first "=", nothing copied, lines without one left out.
namespace tbBenchLines {

using Line = std::pair<std::string_view, std::string_view>;  ///< name, value

void Split(const std::string& text, std::vector<Line>* lines);

}  // namespace tbBenchLines
