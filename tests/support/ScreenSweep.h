#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

class tbRenderObject;

/// What the render passes of the main picture draw this frame, as rectangles on the shown
/// screen, for tests that look at a screen as its player does: a text that still shows its key
/// or a stand-in, a text that runs off the screen, over another text or across the edge of a
/// frame or a picture. The game draws one image of 400 x 240 pixels (225 shown) that the window
/// scales as a whole, so one sweep holds for every window size of the same shape (1600 x 900,
/// 1920 x 1080).
namespace ScreenSweep {

/// Shown-screen pixels: x 0 to the width from the left, y 0 to the height from the bottom.
struct Rect {
    f32 left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};

struct Item {
    bool text = false;
    /// A text's letters without its markup; a picture's render object type.
    std::string label;
    Rect rect;
    const tbRenderObject* object = nullptr;
    /// Later items are drawn over earlier ones.
    f32 order = 0.0f;
    /// The index of the render pass it is drawn in, in pass list order.
    int32 pass = 0;
};

/// The shown screen's size in pixels.
void GetScreenSize(f32* width, f32* height);

/// Every text with letters and every picture with a frame that the main picture's passes hold
/// now, drawn or about to be (their last update placed them).
std::vector<Item> Collect();

/// The faults of what `Collect` found, one line each: placeholder texts (a key, a printf
/// format, "ITEM 3"), texts not wholly on the screen, texts over texts, texts across a
/// picture's edge. A picture of an earlier pass (the world behind a menu) is no fault, nor one a
/// text wholly holds (its key caps, its arrows) or that wholly holds the text (its frame, a
/// backdrop), nor a picture the text crosses while it stands on a plate of its own drawn over
/// that picture (a cursor's name tag).
std::vector<std::string> Faults(const std::vector<Item>& items);

/// The faults as one message, or "" when there are none.
std::string Report(const char* where, const std::vector<std::string>& faults);

/// Whether a shown text reads as a stand-in rather than a text of its own.
bool IsPlaceholderText(const std::string& letters);

}  // namespace ScreenSweep
