#pragma once

#include <string>

/// The pond's fish king in the sample data, drawn from simple shapes: the king with every
/// sequence of his fight (his mouth marked by the "spit" point) and the blob of ichor he spits.
namespace tbSampleVevavuzuZova {

constexpr const char* kKingPath = "enemies/vevavuzuZova.anb";
constexpr const char* kSpitPath = "effects/spitDrop.anb";

/// The bundles (what the boss tests read).
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleVevavuzuZova
