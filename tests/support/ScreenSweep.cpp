#include "ScreenSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <typeinfo>

#include "anim/tbAnimRenderObject.h"
#include "anim/tbParticleEffectAnimRenderer.h"
#include "core/tbList.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbVertexBuffer.h"
#include "text/tbFont.h"
#include "text/tbRenderObjectFont.h"

namespace ScreenSweep {
namespace {

/// How far a text may reach past what it meets before it counts: a pixel of rounding.
constexpr f32 kSlack = 1.0f;
/// How far a picture may stand out of the text it belongs to (its key caps are taller than
/// its letters).
constexpr f32 kCapSlack = 6.0f;
/// Vertices this far off are hidden pieces of a picture.
constexpr f32 kHiddenDepth = -9000.0f;

struct Bounds {
    bool any = false;
    f32 minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    void Add(f32 x, f32 y) {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

/// A world point through the pass's camera onto the shown screen.
bool Project(const tbMatrix4& world, const tbMatrix4& viewProjection, f32 x, f32 y, f32 z, f32* sx, f32* sy) {
    const f32 wx = x * world.m[0] + y * world.m[1] + z * world.m[2] + world.m[3];
    const f32 wy = x * world.m[4] + y * world.m[5] + z * world.m[6] + world.m[7];
    const f32 wz = x * world.m[8] + y * world.m[9] + z * world.m[10] + world.m[11];
    const tbMatrix4& m = viewProjection;
    const f32 cx = wx * m.m[0] + wy * m.m[1] + wz * m.m[2] + m.m[3];
    const f32 cy = wx * m.m[4] + wy * m.m[5] + wz * m.m[6] + m.m[7];
    const f32 cw = wx * m.m[12] + wy * m.m[13] + wz * m.m[14] + m.m[15];
    if (std::fabs(cw) < 1e-6f) return false;
    f32 width = 0.0f, height = 0.0f;
    GetScreenSize(&width, &height);
    *sx = (cx / cw + 1.0f) * 0.5f * width;
    *sy = (cy / cw + 1.0f) * 0.5f * height;
    return true;
}

std::string Letters(const char* text) {
    std::string out;
    bool inTag = false;
    for (const char* c = text; c && *c; ++c) {
        if (*c == '<') inTag = true;
        if (!inTag) out += *c == '\n' ? ' ' : *c;
        if (*c == '>') inTag = false;
    }
    return out;
}

/// A text's drawn extent in its own units: each shown glyph's quad and each tag's room.
Bounds TextExtent(const tbRenderObjectFont& font) {
    Bounds b;
    const tbRenderChar* chars = font.GetRenderChars();
    const tbFont* base = font.GetFont();
    if (!chars || !base) return b;
    const f32* scale = font.GetGlyphScale();
    const f32 sx = scale[0] != 0.0f ? scale[0] : 1.0f, sy = scale[1] != 0.0f ? scale[1] : 1.0f;
    const int32 first = font.GetFirstVisibleChar(), count = font.GetVisibleCharCount();
    for (int32 i = first; i >= 0 && i < first + count && i < font.GetRenderCharCount(); ++i) {
        const tbRenderChar& c = chars[i];
        if (c.glyph && c.glyph->texture) {
            const tbFont* f = c.font ? c.font : base;
            const f32* quad = f->GetVertexData() + size_t(c.glyph->quadIndex) * 4 * tbFont::kFloatsPerVertex;
            for (int32 v = 0; v < 4; ++v) {
                const f32* in = quad + v * tbFont::kFloatsPerVertex;
                b.Add(in[0] + c.x / sx, in[1] + c.y / sy);
            }
        } else if (c.tag && c.advance > 0.0f) {
            const f32 h = base->GetLineHeight() * 0.1f;
            b.Add(c.x / sx, c.y / sy);
            b.Add((c.x + c.advance) / sx, (c.y - h) / sy);
        }
    }
    return b;
}

/// A picture's drawn extent in its own units: the quads of its vertex range.
Bounds VertexExtent(const tbVertexBuffer* buffer, int32 first, int32 count) {
    Bounds b;
    if (!buffer || !buffer->GetData()) return b;
    const int32 stride = buffer->GetStride();
    const auto* data = static_cast<const uint8*>(buffer->GetData());
    for (int32 v = first; v < first + count && v < buffer->GetVertexCount(); ++v) {
        const auto* p = reinterpret_cast<const f32*>(data + size_t(v) * size_t(stride));
        // A piece put far behind everything is a hidden one (a tiled frame's closed rows, an
        // empty heart of a health row).
        if (p[2] <= kHiddenDepth) continue;
        b.Add(p[0], p[1]);
    }
    return b;
}

bool ToRect(const Bounds& local, const tbMatrix4& world, const tbMatrix4& viewProjection, Rect* out) {
    if (!local.any) return false;
    Bounds screen;
    const f32 xs[2] = {local.minX, local.maxX}, ys[2] = {local.minY, local.maxY};
    for (f32 x : xs) {
        for (f32 y : ys) {
            f32 sx = 0.0f, sy = 0.0f;
            if (!Project(world, viewProjection, x, y, 0.0f, &sx, &sy)) return false;
            screen.Add(sx, sy);
        }
    }
    *out = {screen.minX, screen.minY, screen.maxX, screen.maxY};
    return out->right - out->left > 0.0f && out->top - out->bottom > 0.0f;
}

/// A pass's objects are drawn in its sort order; passes one after the other in list order.
f32 DrawOrder(const tbRenderPass& pass, int32 passIndex, const tbRenderObject& object, int32 listIndex) {
    constexpr f32 kPassSpan = 100000.0f;
    const f32 base = f32(passIndex) * kPassSpan;
    const f32 depth = std::clamp(object.GetSortDepth(), -kPassSpan * 0.4f, kPassSpan * 0.4f);
    if (pass.GetSortFunction() == &tbRenderPass::SortDescending) return base + kPassSpan * 0.5f - depth;
    if (pass.GetSortFunction() == &tbRenderPass::SortAscending) return base + kPassSpan * 0.5f + depth;
    return base + f32(listIndex) * 0.001f;
}

void CollectPass(const tbRenderPass& pass, int32 passIndex, const tbList& list, std::vector<Item>* items) {
    int32 listIndex = 0;
    for (const tbListNode* node = list.GetHead(); node; node = node->GetNext()) {
        const tbRenderObject* object = node->Get<tbRenderObject>();
        ++listIndex;
        if (!object) continue;
        const tbCamera* camera =
            pass.GetCamera(object->m_cameraIndex < tbRenderPass::kCamera_Count ? object->m_cameraIndex : 0);
        if (!camera) camera = pass.GetCamera(0);
        if (!camera) continue;
        const_cast<tbCamera*>(camera)->Prepare();
        const tbMatrix4& vp = camera->GetViewProjection(pass.GetViewIndex());
        Item item;
        item.object = object;
        item.order = DrawOrder(pass, passIndex, *object, listIndex);
        item.pass = passIndex;
        Bounds local;
        if (const auto* font = dynamic_cast<const tbRenderObjectFont*>(object)) {
            if (!font->IsEnabled() || (font->GetColor() >> 24) == 0) continue;
            item.text = true;
            item.label = Letters(font->GetText());
            if (item.label.find_first_not_of(' ') == std::string::npos) continue;
            local = TextExtent(*font);
        } else if (const auto* anim = dynamic_cast<const tbAnimRenderObject*>(object)) {
            if ((anim->m_tint >> 24) == 0) continue;
            item.label = "picture";
            local = VertexExtent(anim->m_vertexBuffer, anim->m_firstVertex, anim->m_vertexCount);
        } else if (const auto* tiles = dynamic_cast<const tbParticleEffectAnimRenderer*>(object)) {
            if ((tiles->m_tint >> 24) == 0) continue;
            item.label = "frame";
            const tbVertexBuffer* buffer = tiles->m_vertexBuffer;
            local = VertexExtent(buffer, 0, buffer ? buffer->GetVertexCount() : 0);
        } else {
            continue;
        }
        if (ToRect(local, object->m_transform, vp, &item.rect)) items->push_back(item);
    }
}

bool Inside(const Rect& inner, const Rect& outer, f32 slack) {
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
           inner.bottom >= outer.bottom - slack && inner.top <= outer.top + slack;
}

bool Overlap(const Rect& a, const Rect& b, f32 slack) {
    return a.left < b.right - slack && b.left < a.right - slack && a.bottom < b.top - slack && b.bottom < a.top - slack;
}

/// The text stands wholly on a picture of its own that is drawn over `crossed`.
bool OnPlateOver(const std::vector<Item>& items, const Item& text, const Item& crossed) {
    f32 width = 0.0f, height = 0.0f;
    GetScreenSize(&width, &height);
    const Rect screen = {0.0f, 0.0f, width, height};
    for (const Item& plate : items) {
        if (plate.text || &plate == &crossed || plate.order <= crossed.order) continue;
        // A picture over the whole screen is its rim, drawn over everything and clear in its
        // middle: no plate the text stands on.
        if (Inside(screen, plate.rect, kSlack)) continue;
        if (Inside(text.rect, plate.rect, kSlack)) return true;
    }
    return false;
}

/// The text stands wholly on `crossed` and a picture beside it that meets it edge to edge, of
/// the same height: the two halves of one surface (a stage's closed curtains).
bool OnJoinedPictures(const std::vector<Item>& items, const Item& text, const Item& crossed) {
    for (const Item& other : items) {
        if (other.text || &other == &crossed) continue;
        const bool sameRows = std::fabs(other.rect.bottom - crossed.rect.bottom) <= kSlack &&
                              std::fabs(other.rect.top - crossed.rect.top) <= kSlack;
        const bool touching = std::fabs(other.rect.left - crossed.rect.right) <= kSlack ||
                              std::fabs(crossed.rect.left - other.rect.right) <= kSlack;
        if (!sameRows || !touching) continue;
        const Rect joined = {std::min(other.rect.left, crossed.rect.left), crossed.rect.bottom,
                             std::max(other.rect.right, crossed.rect.right), crossed.rect.top};
        if (Inside(text.rect, joined, kSlack)) return true;
    }
    return false;
}

std::string Describe(const Item& item) {
    char at[96];
    std::snprintf(at, sizeof(at), " at x %.0f-%.0f, y %.0f-%.0f", item.rect.left, item.rect.right, item.rect.bottom,
                  item.rect.top);
    return (item.text ? "\"" + item.label + "\"" : item.label) + at;
}

}  // namespace

void GetScreenSize(f32* width, f32* height) {
    int32 w = tbRenderDevice::kBaseWidth, h = tbRenderDevice::kBaseHeight;
    bool cropped = true;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
        cropped = tbRenderDevice::GetInstance()->IsCroppedHeight();
    }
    *width = f32(w);
    *height = f32(cropped ? h - tbRenderDevice::kCropPixels : h);
}

std::vector<Item> Collect() {
    std::vector<Item> items;
    int32 index = 0;
    for (const tbRenderPass* pass = tbRenderPass::GetFirstListed(); pass; pass = pass->GetNextListed(), ++index) {
        if (pass->GetTargetIndex() != tbRenderTarget::kTarget_Main) continue;
        CollectPass(*pass, index, pass->GetObjects(), &items);
        CollectPass(*pass, index, pass->GetOverlayObjects(), &items);
    }
    return items;
}

bool IsPlaceholderText(const std::string& letters) {
    // A key ("battle_item_potion"), a format left unfilled, a number in place of a name.
    static const std::regex key(R"((^|\s)[a-z0-9]+(_[a-zA-Z0-9]+)+($|\s))");
    static const std::regex format(R"(%[-0-9.]*[sdifxc])");
    static const std::regex numbered(R"(^\s*(ITEM|RULE|ITEM:|RULE:)\s*\d+\s*$|WHAT RULE \d+)", std::regex::icase);
    return std::regex_search(letters, key) || std::regex_search(letters, format) ||
           std::regex_search(letters, numbered);
}

std::vector<std::string> Faults(const std::vector<Item>& items) {
    std::vector<std::string> faults;
    f32 width = 0.0f, height = 0.0f;
    GetScreenSize(&width, &height);
    const Rect screen = {0.0f, 0.0f, width, height};
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& text = items[i];
        if (!text.text) continue;
        if (IsPlaceholderText(text.label)) faults.push_back("a stand-in text " + Describe(text));
        if (!Inside(text.rect, screen, kSlack)) faults.push_back("off the screen: " + Describe(text));
        for (size_t j = 0; j < items.size(); ++j) {
            if (j == i) continue;
            const Item& other = items[j];
            if (!Overlap(text.rect, other.rect, kSlack)) continue;
            if (other.text) {
                // An outline drawn as copies of the text a step aside is the text itself.
                const bool copy = other.label == text.label && std::fabs(other.rect.left - text.rect.left) <= 1.5f &&
                                  std::fabs(other.rect.top - text.rect.top) <= 1.5f;
                // A key cap's name is written inside the text whose glyph the cap is.
                const auto keyName = [](const Item& t) {
                    return t.label.size() <= 8 && t.label.find(' ') == std::string::npos;
                };
                const bool cap = (keyName(other) && Inside(other.rect, text.rect, kCapSlack)) ||
                                 (keyName(text) && Inside(text.rect, other.rect, kCapSlack));
                if (j > i && !copy && !cap)
                    faults.push_back("texts over each other: " + Describe(text) + " and " + Describe(other));
                continue;
            }
            // What an earlier pass drew (the arena behind a pause menu) is the scene the text
            // stands over, not a frame of its own screen.
            if (other.pass < text.pass) continue;
            if (Inside(text.rect, other.rect, kSlack) || Inside(other.rect, text.rect, kCapSlack)) continue;
            if (OnPlateOver(items, text, other) || OnJoinedPictures(items, text, other)) continue;
            faults.push_back("a text across a picture's edge: " + Describe(text) + ", " + Describe(other));
        }
    }
    return faults;
}

std::string Report(const char* where, const std::vector<std::string>& faults) {
    if (faults.empty()) return "";
    std::string out = std::string(where) + ": " + std::to_string(faults.size()) + " faults\n";
    for (const std::string& fault : faults) out += "  " + fault + "\n";
    return out;
}

}  // namespace ScreenSweep
