#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnbBundleWriter.h"

/// The versus front door's sample data: the versus title's layout "menus/titleBattle.mnb"
/// (page "base" with the logo and the footer, page "menu" with entries 5 to 12), the setup
/// screen's layout "menus/battleSetup.mnb" (pages "base", "Character", "SelectStage" and
/// "SelectDifficulty"), its bundles (the grid's cursors, cell backs and borders, the press-start
/// banner, the screen border, the boxes, the backgrounds, the difficulty badges, the win badges)
/// and the fighters' large art, drawn as simple shapes, and their texts.
namespace tbSampleVersusMenus {

constexpr const char* kRandomArt = "battle/characterArtRandom.anb";

/// A stage grid icon's size in pixels, frame included: a cell's, less a pixel each way.
constexpr int32 kStageIconWidth = 20, kStageIconHeight = 18;

/// The grid icon of a stage of the stage table inside a one-pixel `frame` (an RGBA word): the
/// stage's room drawn small, the random stage's figure, or a plain box for a stage without a room.
tbAnbBundleWriter::Picture StageIconPicture(int32 stage, uint32 frame);
/// The random stage's preview: every arena's icon as a dimmed tile under a large "?", in the
/// white frame the other previews have.
tbAnbBundleWriter::Picture RandomPreviewPicture();

/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
std::vector<uint8> TitleBattleLayout();
std::vector<uint8> BattleSetupLayout();
/// Writes the layouts and bundles under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVersusMenus
