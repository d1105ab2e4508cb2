#pragma once

#include <string>

/// The pond's fish king in the sample data, drawn from simple shapes: the king with every
/// sequence of his fight (his mouth marked by the "spit" point), the blob of ichor he spits and
/// the guest of his outro.
namespace tbSampleVevavuzuZova {

constexpr const char* kKingPath = "enemies/vevavuzuZova.anb";
constexpr const char* kSpitPath = "effects/spitDrop.anb";
/// The vevavuzu guy who swims in with a small fish at the outro's talk.
constexpr const char* kGuestPath = "NPCs/vevavuzuGuyZova.anb";

/// The bundles (what the boss tests read).
bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleVevavuzuZova
