#pragma once

#include <string>

/// The pieces the hesmalin's later endings show, drawn from simple shapes: the purple flame
/// column of the reaper's ending (its base bursting open and looping, a top flame, the middle
/// flames and their dissipation) and the reaper's locket with its glow, its return and the
/// energy spark that gathers in it, the fenmok ruzeze who runs into the alchemist's ending and
/// out again, and a courtier of the king's throne room (standing, walking, struck and panicking)
/// for the courtier rows that the king's table would give.
namespace tbSampleHesmalinEndings {

constexpr const char* kFlameCoverPath = "effects/gigaRirirFlameCover.anb";
constexpr const char* kLocketPath = "playerDevedid/locket.anb";
constexpr const char* kCourtierPath = "NPCs/throneCourtier.anb";
constexpr const char* kFenmokPath = "NPCs/doderUvedirActor.anb";

bool WriteBundles(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHesmalinEndings
