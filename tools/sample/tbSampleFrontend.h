#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The front end's sample data: the splash layout "menus/splash.mnb", the title layout
/// "menus/title.mnb" (page "base" with the logo and the footer, page "menu" with entries 5 to
/// 14, the start entry once per campaign variant), the title bundle "menus/titleScreen.anb"
/// (the seven logos and the versus logo with nodes "sparkle0" to "sparkle8", the medals, the
/// heads and the cursor), the calibration bundle "menus/calibration.anb" and their texts.
namespace tbSampleFrontend {

constexpr int32 kSparkleNodeCount = 9;

/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
std::vector<uint8> TitleBundle();
std::vector<uint8> CalibrationBundle();
std::vector<uint8> SplashLayout();
std::vector<uint8> TitleLayout();

/// Writes the layouts and bundles under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleFrontend
