#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"
#include "tbMenuLayoutWriter.h"

/// The front end's sample data: the splash layout "menus/splash.mnb", the title layout
/// "menus/title.mnb" (page "base" with the logo and the footer, page "menu" with entries 5 to
/// 14, the start entry once per campaign variant), the title bundle "menus/titleScreen.anb"
/// (the seven logos and the versus logo with nodes "sparkle0" to "sparkle8", the medals, the
/// heads and the cursor) and its Chinese twin "menus/titleScreenCHN.anb" (the same, with each
/// logo also under its simplified and traditional name), the calibration bundle "menus/calibration.anb" and their texts.
namespace tbSampleFrontend {

constexpr int32 kSparkleNodeCount = 9;

/// A centred layout item at (x, y) in world units.
tbMenuLayoutWriter::Item MakeLayoutItem(const std::string& name, uint32 id, const std::string& text, f32 x, f32 y);
/// The layout of the pages; a page the writer refuses is a fault of the sample and aborts.
std::vector<uint8> BuildLayout(const std::vector<tbMenuLayoutWriter::Page>& pages);
/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
std::vector<uint8> TitleBundle(bool chinese);
std::vector<uint8> CalibrationBundle();
/// "menus/genderSymbols.anb": sequences "male", "female" and "neutral" of the body-swap
/// screen, frame 0 a choice and frame 1 the current setting.
std::vector<uint8> GenderSymbolsBundle();
std::vector<uint8> SplashLayout();
std::vector<uint8> TitleLayout();
/// The file select's pages of "menus/fileSelect.mnb": "base" (header, panels, side items in
/// variants 1 to 4), "fileSlot" (slots 24 to 33 and side items 34 to 37), "characterSelect"
/// (101 to 105) and every dialog page. The name entry's page is added by the prompts' writer.
std::vector<tbMenuLayoutWriter::Page> FileSelectPages();
/// The four heroes' character-select portraits, keyed by bundle path.
std::vector<std::pair<std::string, std::vector<uint8>>> PortraitBundles();

/// Writes the layouts and bundles under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleFrontend
