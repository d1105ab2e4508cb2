#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// What the airship hub scene loads for itself: a deck figure under each crew member's bundle
/// name (the crew figure, with every sequence the crew plays), and the sky traffic: the skiffs
/// and boats ("idle"), the cannonball ("cannonballBig") and the hawfel ("close", "far", "mid").
namespace tbSampleAirshipHub {

/// The traffic bundles, each with its sequences.
struct TrafficBundle {
    const char* path;
    std::vector<std::string> sequences;
};
const std::vector<TrafficBundle>& TrafficBundles();

bool WriteCrew(const std::string& folder, std::string* error);
/// Skips a traffic bundle that already exists.
bool WriteTraffic(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAirshipHub
