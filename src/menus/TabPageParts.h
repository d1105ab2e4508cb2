#pragma once

#include "core/tbTypes.h"

class tbComponentContainer;
class tbRenderPass;
class tbTextComponent;
class TiledRectAnim;

/// What the tab menu's pages share: showing or hiding every part they hold, and the small
/// framed panels they are drawn from.
namespace TabPageParts {

constexpr const char* kStrings = "loctext/menus.stb";
constexpr const char* kFont = "fonts/pressStart_8.fnt";
constexpr const char* kSmallFont = "fonts/04b_03_10.fnt";
constexpr const char* kTiles = "HUD/hudTiles.anb";
constexpr const char* kCursors = "menus/cursors.anb";
/// A frame type drawn from the HUD tiles; the pages set its pieces themselves.
constexpr int32 kPanelFrameType = 2;

/// Every anim, text, icon and frame among the container's own components takes the
/// visibility.
void SetVisible(tbComponentContainer& page, bool visible);
/// A type-0 frame of the HUD tiles with its pieces set before it is sized; `bars` are
/// top, bottom, right, left when given.
TiledRectAnim* MakePanel(tbRenderPass* pass, const char* corner, const char* bar, int32 width, int32 height,
                         const char* const* bars = nullptr);
/// The four-by-four frame of a grid cell.
TiledRectAnim* MakeCellFrame(tbRenderPass* pass, f32 x, f32 y);
tbTextComponent* MakeText(tbRenderPass* pass, const char* text, uint32 colour, bool box, f32 boxWidth, uint32 align);

}  // namespace TabPageParts
