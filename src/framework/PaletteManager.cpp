#include "framework/PaletteManager.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimFrameSetCache.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"

PaletteManager* PaletteManager::s_singleton = nullptr;
PaletteManager::OverrideChangedFn PaletteManager::s_overrideChanged = nullptr;

namespace {

const uint32* Pixels(const tbTexture* texture) { return reinterpret_cast<const uint32*>(texture->GetData()); }

// The used width is the position of the first terminator; a terminator in the very first
// pixel would leave no colours, so such a palette keeps its whole width.
void ApplyTerminatorRule(tbTexture* texture) {
    const uint32* pixels = Pixels(texture);
    const int32 width = texture->GetWidth();
    int32 used = width;
    if (pixels) {
        for (int32 i = 0; i < width; ++i) {
            if (pixels[i] == PaletteManager::kTerminatorColor) {
                used = i;
                break;
            }
        }
    }
    texture->SetPaletteLength((f32)(used == 0 ? width : used));
}

tbTexture* MakePaletteTexture(const uint32* pixels, int32 width, int32 used) {
    tbTexture* texture = new tbTexture();
    texture->CreateFromPixels(pixels, width, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    texture->SetPaletteLength((f32)used);
    return texture;
}

int32 FindInRow(const tbTexture* texture, uint32 colour) {
    const uint32* pixels = Pixels(texture);
    if (!pixels) return -1;
    for (int32 i = 0; i < texture->GetWidth(); ++i) {
        if (pixels[i] == colour) return i;
    }
    return -1;
}

// A palette image that is missing or damaged is replaced by a grey ramp: sprites drawn
// through it stay visible and keep their shapes apart, in no colour of their own. Colour 0
// stays clear, as it is in every palette.
constexpr int32 kNeutralPaletteWidth = 16;

void LoadOrNeutral(tbTexture* texture, int32 index, const char* path) {
    if (texture->LoadPng(path, nullptr)) return;
    tbLog("PaletteManager: palette %i \"%s\" could not be loaded; a neutral one stands in\n", index, path);
    uint32 ramp[kNeutralPaletteWidth] = {};
    for (int32 i = 1; i < kNeutralPaletteWidth; ++i) {
        const uint32 grey = uint32(i * 255 / (kNeutralPaletteWidth - 1));
        ramp[i] = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
    }
    texture->CreateFromPixels(ramp, kNeutralPaletteWidth, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
}

void QueueFree(tbTexture* texture) {
    if (!texture) return;
    tbRenderDevice::GetInstance()->QueueFree(texture);
}

}  // namespace

PaletteManager::PaletteManager() {
    TB_ASSERT(s_singleton == NULL, "");
    s_singleton = this;
    tbAnimPaletteByIndexHook = &PaletteManager::GetPaletteTextureHook;
    tbAnimPaletteOverrideHook = &PaletteManager::OverrideAnimPalette;
    for (int32 i = 0; i < kPaletteCount; ++i) {
        Entry& entry = m_entries[i];
        entry.path = g_paletteTable[i].path;
        entry.pathHash = tbHash::HashString(entry.path);
        entry.nameHash = g_paletteTable[i].nameHash;
        entry.texture = nullptr;
        entry.firstWidth = 0.0f;
        entry.secondWidth = 0.0f;
        m_remapped[i] = nullptr;
    }
    for (int32 i = 0; i < kPaletteCount; ++i) LoadPalette(i);
}

PaletteManager::~PaletteManager() {
    FreeRemapped();
    for (Entry& entry : m_entries) {
        QueueFree(entry.texture);
        entry.texture = nullptr;
    }
    if (tbAnimPaletteByIndexHook == &PaletteManager::GetPaletteTextureHook) tbAnimPaletteByIndexHook = nullptr;
    if (tbAnimPaletteOverrideHook == &PaletteManager::OverrideAnimPalette) tbAnimPaletteOverrideHook = nullptr;
    TB_ASSERT(s_singleton, "");
    s_singleton = nullptr;
}

PaletteManager* PaletteManager::GetInstance() {
    TB_ASSERT(s_singleton, "");
    return s_singleton;
}

int32 PaletteManager::GetUsedWidth(const tbTexture* texture) {
    if (!texture) return 0;
    const int32 used = (int32)texture->GetPaletteLength();
    return used > 0 ? used : texture->GetWidth();
}

void PaletteManager::LoadPalette(int32 index) {
    if (index < 0 || index >= kPaletteCount) return;
    Entry& entry = m_entries[index];
    if (entry.texture) return;
    if (index == kPalette_FlipDoorHero || index == kPalette_FlipDoorAlchemist || index == kPalette_HeroAndRival) {
        LoadCombined(index);
        return;
    }
    tbTexture* texture = new tbTexture();
    LoadOrNeutral(texture, index, entry.path);
    ApplyTerminatorRule(texture);
    entry.texture = texture;
    entry.firstWidth = (f32)GetUsedWidth(texture);
    entry.secondWidth = 0.0f;
}

// Combined palettes are built once, from the override state at the time they load.
void PaletteManager::LoadCombined(int32 index) {
    Entry& entry = m_entries[index];
    if (index == kPalette_HeroAndRival) {
        tbTexture* first = GetPalette(kPalette_HeroDefault, true);
        tbTexture* second = GetPalette(kPalette_RivalKnight, true);
        entry.firstWidth = (f32)GetUsedWidth(first);
        entry.secondWidth = (f32)GetUsedWidth(second);
        entry.texture = BuildCombinedPalette(first, second, 0, 0);
        return;
    }
    tbTexture* door = new tbTexture();
    LoadOrNeutral(door, index, entry.path);
    ApplyTerminatorRule(door);
    entry.firstWidth = (f32)GetUsedWidth(door);
    tbTexture* hero =
        GetPalette(index == kPalette_FlipDoorHero ? kPalette_HeroDefault : kPalette_AlchemistDefault, true);
    entry.secondWidth = (f32)GetUsedWidth(hero);
    entry.texture = BuildCombinedPalette(door, hero, 0, 0);
    QueueFree(door);
}

void PaletteManager::ReloadAll() {
    for (int32 i = 0; i < kPaletteCount; ++i) {
        QueueFree(m_entries[i].texture);
        m_entries[i].texture = nullptr;
        LoadPalette(i);
    }
}

tbTexture* PaletteManager::GetRemapped(int32 index) {
    if (!m_remapped[index]) {
        const tbTexture* source = m_entries[index].texture;
        const tbTexture* reference = m_entries[kPalette_Global].texture;
        const tbTexture* target = m_entries[m_overrideIndex].texture;
        if (!source || !reference || !target) return m_entries[index].texture;
        m_remapped[index] = BuildRemappedPalette(source, reference, target);
    }
    return m_remapped[index];
}

tbTexture* PaletteManager::GetPalette(int32 index, bool useOverride) {
    if (index < 0) {
        TB_ASSERT_TEXT("index >= 0", "palette %i", index);
        return nullptr;
    }
    if (index >= kPaletteCount) return nullptr;
    if (useOverride && IsOverrideActive()) return GetRemapped(index);
    return m_entries[index].texture;
}

tbTexture* PaletteManager::GetPaletteByName(const char* path) {
    const int32 index = FindPaletteByPath(path);
    return index < 0 ? nullptr : GetPalette(index, true);
}

int32 PaletteManager::FindPaletteByPath(const char* path) const {
    if (!path) return -1;
    const uint32 hash = tbHash::HashString(path);
    for (int32 i = 0; i < kPaletteCount; ++i) {
        if (m_entries[i].pathHash == hash) return i;
    }
    return -1;
}

int32 PaletteManager::FindPalette(const char* name) const {
    if (!name) return -1;
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < kPaletteCount; ++i) {
        if (m_entries[i].nameHash == hash) return i;
    }
    return -1;
}

const PaletteManager::Entry* PaletteManager::GetEntry(int32 index) const {
    if (index < 0 || index >= kPaletteCount) return nullptr;
    return &m_entries[index];
}

uint32 PaletteManager::GetTextureColor(const tbTexture* texture, int32 colourIndex) {
    if (!texture || !texture->GetData() || colourIndex < 0 || colourIndex >= texture->GetWidth()) return 0;
    return Pixels(texture)[colourIndex];
}

uint32 PaletteManager::GetColor(int32 paletteIndex, int32 colourIndex) {
    return GetTextureColor(GetPalette(paletteIndex, true), colourIndex);
}

int32 PaletteManager::CopyColors(int32 paletteIndex, uint32* out) {
    const tbTexture* palette = GetPalette(paletteIndex, true);
    if (!palette || !palette->GetData()) return 0;
    const int32 count = GetUsedWidth(palette);
    memcpy(out, palette->GetData(), (size_t)count * sizeof(uint32));
    return count;
}

uint32 PaletteManager::GetRandomColor() {
    const tbTexture* palette = m_entries[IsOverrideActive() ? m_overrideIndex : kPalette_Global].texture;
    const int32 used = GetUsedWidth(palette);
    if (used <= 0) return 0;
    return GetTextureColor(palette, (int32)(tbRandom::Next() % (uint32)used));
}

uint32 PaletteManager::MapColor(uint32 colour) {
    return IsOverrideActive() ? MapColorThrough(colour, kPalette_Global, m_overrideIndex) : colour;
}

uint32 PaletteManager::MapColorThrough(uint32 colour, int32 fromIndex, int32 toIndex) {
    const Entry* from = GetEntry(fromIndex);
    const Entry* to = GetEntry(toIndex);
    if (!from || !to || !from->texture || !to->texture) return colour;
    const int32 position = FindInRow(from->texture, colour);
    if (position < 0 || position >= to->texture->GetWidth()) return colour;
    return GetTextureColor(to->texture, position);
}

void PaletteManager::CopyWithColor(const tbTexture* source, tbTexture* target, int32 position, uint32 colour) {
    if (!source || !target || !source->GetData() || !target->GetWritableData()) return;
    uint32* out = reinterpret_cast<uint32*>(target->GetWritableData());
    const int32 count = std::min(GetUsedWidth(source), target->GetWidth());
    memcpy(out, source->GetData(), (size_t)count * sizeof(uint32));
    if (position >= 0 && position < target->GetWidth()) out[position] = colour;
    const f32 used = source->GetPaletteLength();
    target->SetPaletteLength(used > 0.0f ? used : (f32)target->GetWidth());
    target->UploadAll();
    target->RenewId();
}

void PaletteManager::SetOverride(int32 index) {
    ClearOverride();
    m_overrideIndex = (index >= 0 && index < kPaletteCount) ? index : 0;
    m_suspendCount = 0;
    if (m_overrideIndex != 0 && s_overrideChanged) s_overrideChanged();
}

void PaletteManager::ClearOverride() {
    FreeRemapped();
    m_overrideIndex = 0;
    m_suspendCount = 0;
    if (s_overrideChanged) s_overrideChanged();
}

void PaletteManager::FreeRemapped() {
    for (tbTexture*& texture : m_remapped) {
        QueueFree(texture);
        texture = nullptr;
    }
}

tbTexture* PaletteManager::BuildRemappedPalette(const tbTexture* source, const tbTexture* reference,
                                                const tbTexture* target) {
    const int32 width = source->GetWidth();
    const int32 n = std::min(GetUsedWidth(source), width);
    const int32 m = GetUsedWidth(target);
    std::vector<uint32> buffer((size_t)std::max(width, (int32)kRemapBufferColors), 0u);
    const uint32* in = Pixels(source);
    if (!in) return MakePaletteTexture(buffer.data(), width, n == 0 ? width : n);
    if (n > 0) buffer[0] = in[0];
    for (int32 i = 1; i < n; ++i) {
        const uint32 colour = in[i];
        if (reference == target) {
            buffer[i] = colour;
            continue;
        }
        const int32 j = FindInRow(reference, colour);
        if (j < 0) {
            buffer[i] = colour;
        } else if (j < m) {
            buffer[i] = GetTextureColor(target, j);
        } else if (m > 1) {
            buffer[i] = GetTextureColor(target, 1 + j % (m - 1));
        } else {
            // A one-colour target has nothing to wrap over; the colour stays as it was.
            buffer[i] = colour;
        }
    }
    for (int32 i = n; i < width; ++i) buffer[i] = in[i];
    return MakePaletteTexture(buffer.data(), width, n == 0 ? width : n);
}

tbTexture* PaletteManager::BuildGreyedPalette(const tbTexture* source) {
    if (!source || !Exists()) return nullptr;
    const tbTexture* reference = GetInstance()->GetPalette(kGlobalPaletteIndex, true);
    const tbTexture* target = GetInstance()->GetPalette(kGreyPaletteIndex, true);
    return reference && target ? BuildRemappedPalette(source, reference, target) : nullptr;
}

tbTexture* PaletteManager::BuildBlendedPalette(const tbTexture* source, const tbTexture* target, f32 mix) {
    if (!source || !source->GetData()) return nullptr;
    const f32 t = mix < 0.0f ? 0.0f : (mix > 1.0f ? 1.0f : mix);
    const int32 width = source->GetWidth();
    const int32 used = GetUsedWidth(source);
    const int32 targetUsed = target && target->GetData() ? GetUsedWidth(target) : 0;
    std::vector<uint32> pixels(Pixels(source), Pixels(source) + width);
    for (int32 i = 0; i < used && i < targetUsed; ++i) {
        const uint32 a = pixels[i], b = Pixels(target)[i];
        uint32 out = 0;
        for (int32 shift = 0; shift < 32; shift += 8) {
            const f32 ca = f32((a >> shift) & 0xFFu), cb = f32((b >> shift) & 0xFFu);
            out |= uint32(ca + (cb - ca) * t + 0.5f) << shift;
        }
        pixels[i] = out;
    }
    return MakePaletteTexture(pixels.data(), width, used);
}

void PaletteManager::FreeOwnedPalette(tbTexture* texture) {
    if (!texture) return;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(texture);
    } else {
        delete texture;
    }
}

tbTexture* PaletteManager::BuildCombinedPalette(const tbTexture* first, const tbTexture* second, int32 firstWidth,
                                                int32 secondWidth) {
    const int32 a = firstWidth > 0 ? firstWidth : GetUsedWidth(first);
    const int32 b = secondWidth > 0 ? secondWidth : GetUsedWidth(second);
    const int32 total = a + b;
    const int32 width = (total + 8) & ~7;
    if (width >= kMaxCombinedWidth) {
        TB_ASSERT_TEXT("width < 128", "combined palette of %i colours", total);
        return nullptr;
    }
    std::vector<uint32> pixels((size_t)width, 0u);
    for (int32 i = 0; i < a; ++i) pixels[i] = GetTextureColor(first, i);
    for (int32 i = 0; i < b; ++i) pixels[a + i] = GetTextureColor(second, i);
    return MakePaletteTexture(pixels.data(), width, total == 0 ? width : total);
}

const tbTexture* PaletteManager::GetPaletteTextureHook(int32 index) {
    if (index < 0) {
        TB_ASSERT_TEXT("index >= 0", "palette %i", index);
        return nullptr;
    }
    if (!s_singleton || index >= kPaletteCount) return nullptr;
    return s_singleton->m_entries[index].texture;
}

bool PaletteManager::IsTintedCopy(const tbTexture* texture) const {
    for (const tbTexture* remapped : m_remapped) {
        if (remapped && remapped == texture) return true;
    }
    return false;
}

const tbTexture* PaletteManager::OverrideAnimPalette(tbAnimFrameSet* resource, int32 paletteIndex,
                                                     const tbTexture* resourcePalette, const tbTexture** outReference) {
    PaletteManager* self = s_singleton;
    const tbTexture* result = nullptr;
    if (self && self->IsOverrideActive()) {
        const tbTexture* global = self->m_entries[kPalette_Global].texture;
        if (outReference) *outReference = global;
        if (paletteIndex >= 0) {
            result = self->GetPalette(paletteIndex, true);
        } else if (resourcePalette) {
            int32 found = -1;
            for (int32 i = 0; i < kPaletteCount && found < 0; ++i) {
                if (self->m_entries[i].texture == resourcePalette) found = i;
            }
            if (found >= 0) {
                result = self->GetPalette(found, true);
            } else if (self->IsTintedCopy(resourcePalette)) {
                // The figure took its palette through the override already: it stays as it is.
                result = resourcePalette;
            } else {
                tbLog("Uh oh, can't find palette for override!\n");
            }
        } else {
            if (global && resource && !resource->HasOverrideFrames()) resource->BuildTextureOverride(global);
            result = self->m_entries[self->m_overrideIndex].texture;
        }
    }
    if (resource) tbAnimFrameSetCache::Release(resource);
    return result;
}
