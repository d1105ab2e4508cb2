#include "effects/PaletteFlashComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "core/tbLogOnce.h"
#include "framework/PaletteManager.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kColors0[] = {0xFF000000u, 0xFF00188Cu, 0xFF0010ACu, 0xFF0010ACu};
constexpr uint32 kColors1[] = {0xFFBC2844u, 0xFFBC0000u, 0xFFFC0000u, 0xFFF87800u};
constexpr uint32 kColors2[] = {0xFF000000u, 0xFFBC0000u, 0xFFF85800u, 0xFFF87800u};
constexpr uint32 kColors3[] = {0xFF000000u, 0xFF00188Cu, 0xFF00188Cu, 0xFF0010ACu};
constexpr uint32 kColors4[] = {0xFFBC0000u, 0xFF840094u, 0xFFFC4468u, 0xFFF87898u};
constexpr uint32 kColors5[] = {0xFF000000u, 0xFF005800u, 0xFF006800u, 0xFF00A800u};
constexpr uint32 kColors6[] = {0xFF000000u, 0xFF001488u, 0xFF007CACu, 0xFF00B8F8u};
constexpr uint32 kColors7[] = {0xFF584000u, 0xFF888800u, 0xFFD8E800u, 0xFFD8E800u};
constexpr uint32 kColors8[] = {0xFFC42840u, 0xFF000000u, 0xFFC42840u, 0xFF000000u};
constexpr uint32 kColors9[] = {0xFF00B8F8u, 0xFF00B8F8u, 0xFF007CACu, 0xFF001488u};
constexpr uint32 kColors10[] = {0xFF48A0FCu, 0xFF0080ACu, 0xFF0010ACu, 0xFF00188Cu,
                                0xFF0010ACu, 0xFF0080ACu, 0xFF48A0FCu};
constexpr uint32 kColors12[] = {0xFF000000u, 0xFF000936u, 0xFF3B1222u, 0xFFC42840u};
constexpr uint32 kColors13[] = {0xFF3B1222u, 0xFFC42840u};
constexpr uint32 kColors14[] = {0xFF000000u, 0xFF3B1222u, 0xFF2C2C2Cu, 0xFFFC0000u};
constexpr uint32 kColors15[] = {0xFFC42840u, 0xFFFC4868u, 0xFFC42840u, 0xFF000000u,
                                0xFF000000u, 0xFF000000u, 0xFF000000u};
constexpr uint32 kColors16[] = {0xFF000000u};
constexpr uint32 kColors17[] = {0xFFFC7800u, 0xFF000000u, 0xFFFC7800u, 0xFF000000u};
constexpr uint32 kColors18[] = {0xFF000000u, 0xFF001488u, 0xFF007CACu, 0xFFB4E0FCu};
constexpr uint32 kColors19[] = {0xFF125800u};
constexpr uint32 kColors21[] = {0xFF000000u, 0xFF8C0094u, 0xFFD400DCu};
constexpr uint32 kColors22[] = {0xFFFFFFFFu, 0xFF00B8FCu, 0xFF0080ACu, 0xFF0038FCu, 0xFF00188Cu};
constexpr uint32 kColors23[] = {0xFF000000u, 0xFF2C2C2Cu, 0xFF584000u};
constexpr uint32 kColors26[] = {0xFF8C0094u, 0xFF8C0094u, 0xFF8C0094u};
constexpr uint32 kColors27[] = {0xFF000000u, 0xFF00288Cu, 0xFF000000u, 0xFF00288Cu};
constexpr uint32 kColors28[] = {0xFF000000u, 0xFF3B1222u, 0xFFC42840u, 0xFFFC4868u};
constexpr uint32 kColors29[] = {0xFF000000u, 0xFF3B1222u, 0xFFC40000u, 0xFF3B1222u};
constexpr uint32 kColors30[] = {0xFF0038FCu, 0xFF0038FCu, 0xFF0038FCu};
constexpr uint32 kColors31[] = {0xFF00188Cu, 0xFF2800ACu, 0xFF1860E4u, 0xFF2800ACu};

constexpr f32 kBlinkStep = 1.0f / 15.0f;

constexpr PaletteFlashRecord kPresets[] = {
    {kColors0, 4, 0.08f, 0.0f, 2, 0},   {kColors1, 4, 0.15f, 0.0f, 2, 1},   {kColors2, 4, 0.08f, 0.0f, 1, 2},
    {kColors3, 4, 0.08f, 0.0f, 1, 3},   {kColors4, 4, 0.08f, 0.0f, 4, 4},   {kColors5, 4, 0.6f, 3.0f, 0, 5},
    {kColors6, 4, 0.08f, 0.0f, 3, 6},   {kColors7, 4, 0.6f, 0.0f, 4, 7},    {kColors8, 4, kBlinkStep, 0.0f, 4, 8},
    {kColors9, 4, 0.5f, 1.25f, 0, 9},   {kColors10, 7, 0.4f, 0.0f, 0, 10},  {kColors10, 7, 0.9f, 0.0f, 1, 11},
    {kColors12, 4, 0.5f, 0.5f, 1, 12},  {kColors13, 2, 0.5f, 0.0f, 0, 13},  {kColors14, 4, 0.08f, 0.0f, 0, 14},
    {kColors15, 7, 0.5f, 0.0f, 3, 15},  {kColors16, 1, 0.0f, 0.0f, 3, 16},  {kColors17, 4, kBlinkStep, 0.0f, 1, 17},
    {kColors18, 4, 0.08f, 0.0f, 4, 18}, {kColors19, 1, 0.05f, 0.0f, 4, 19}, {kColors8, 4, kBlinkStep, 0.0f, 4, 20},
    {kColors21, 3, 0.08f, 0.0f, 1, 21}, {kColors22, 5, 0.08f, 0.0f, 4, 22}, {kColors23, 3, 0.08f, 0.0f, 2, 23},
    {kColors14, 4, 0.15f, 0.0f, 2, 24}, {kColors5, 4, 0.06f, 0.0f, 2, 25},  {kColors26, 3, 0.15f, 0.0f, 4, 26},
    {kColors27, 4, 0.08f, 0.0f, 3, 27}, {kColors28, 4, 0.25f, 0.0f, 2, 28}, {kColors29, 4, 0.15f, 0.0f, 0, 29},
    {kColors30, 3, 0.15f, 0.0f, 0, 30}, {kColors31, 4, 1.0f, 0.25f, 0, 31}, {nullptr, 0, 0.4f, 0.0f, 0, 32},
    {nullptr, 0, 0.2f, 0.0f, 0, 33},    {nullptr, 0, 0.0f, 0.0f, 0, 34},
};
static_assert(sizeof(kPresets) / sizeof(kPresets[0]) == PaletteFlashComponent::kPresetCount, "a row per preset");

/// The synced flash's clock period: every such flash of a screen shows the same colour.
constexpr f32 kSyncedStep = 0.8f;
/// The palette width used when the size palette cannot be found.
constexpr int32 kPaletteFlashComponentDefaultWidth = 128;

bool IsBlack(uint32 colour) { return (colour & 0x00FFFFFFu) == 0; }

const tbTexture* GetManagedPalette(int32 index) {
    return (PaletteManager::Exists() && index >= 0) ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

}  // namespace

PaletteFlashComponent::PaletteFlashComponent(tbAnimComponent* anim, int32 sizePalette, int32 restorePalette,
                                             int32 paletteCount)
    : m_anim(anim), m_sizePalette(sizePalette), m_restorePalette(restorePalette),
      m_colorCount(std::clamp(paletteCount, 0, kMaxPalettes)),
      m_paletteCount(std::clamp(paletteCount, 0, kMaxPalettes)) {
    BuildPalettes();
}

// The sprite is not touched here: its owner may have deleted it first.
PaletteFlashComponent::~PaletteFlashComponent() {
    m_anim = nullptr;
    ReleasePalettes();
}

const PaletteFlashRecord& PaletteFlashComponent::GetPresetRecord(int32 id) {
    return kPresets[(id >= 0 && id < kPresetCount) ? id : kPresetCount - 1];
}

void PaletteFlashComponent::ReleasePalettes() {
    for (tbTexture*& palette : m_palettes) {
        if (!palette) continue;
        if (m_anim && m_anim->GetRenderObject().m_palette == palette) m_anim->GetRenderObject().m_palette = nullptr;
        if (tbRenderDevice::Exists()) {
            tbRenderDevice::GetInstance()->QueueFree(palette);
        } else {
            delete palette;
        }
        palette = nullptr;
    }
}

void PaletteFlashComponent::BuildPalettes() {
    ReleasePalettes();
    if (!tbRenderDevice::Exists()) {
        // Without a device there is nothing to upload to: the flash keeps its timing unseen.
        static bool s_told = false;
        tbLogOnce(s_told, "PaletteFlashComponent: no render device; %i flash palettes are not made\n", m_paletteCount);
        return;
    }
    // As wide as the palette whose colours they copy, so that no entry of a wide palette is lost.
    const tbTexture* size = GetManagedPalette(m_sizePalette);
    const int32 width = (size && size->GetWidth() > 0) ? size->GetWidth() : kPaletteFlashComponentDefaultWidth;
    const std::vector<uint32> zeros(size_t(width), 0u);
    for (int32 i = 0; i < m_paletteCount; ++i) {
        m_palettes[i] = new tbTexture();
        m_palettes[i]->CreateFromPixels(zeros.data(), width, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    }
}

void PaletteFlashComponent::FillPalettes() {
    const tbTexture* source = m_anim ? m_anim->GetRenderObject().m_palette : nullptr;
    if (!source) source = GetManagedPalette(m_restorePalette);
    if (!source) return;
    // The sprite may already show one of the flash palettes: that one is refilled last, in place.
    int32 self = -1;
    for (int32 i = 0; i < m_colorCount; ++i) {
        if (!m_palettes[i]) continue;
        if (m_palettes[i] == source) {
            self = i;
            continue;
        }
        PaletteManager::CopyWithColor(source, m_palettes[i], m_entryIndex, m_colors[i]);
    }
    if (self >= 0 && m_entryIndex < m_palettes[self]->GetWidth() && m_palettes[self]->GetWritableData()) {
        reinterpret_cast<uint32*>(m_palettes[self]->GetWritableData())[m_entryIndex] = m_colors[self];
        m_palettes[self]->UploadAll();
        m_palettes[self]->RenewId();
    }
}

bool PaletteFlashComponent::IsBlink() const {
    const int32 id = m_flash.id;
    return id == 8 || id == 17 || id == 20 || id == 21;
}

void PaletteFlashComponent::ShowPalette(int32 index) {
    if (m_anim && index >= 0 && index < m_colorCount && m_palettes[index])
        m_anim->GetRenderObject().m_palette = m_palettes[index];
}

void PaletteFlashComponent::StartPass(bool forward) {
    m_forward = forward;
    const bool linear = m_flash.id == kSyncedFlash || IsBlink();
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(linear ? kTweenCurve_Linear : kTweenCurve_InQuad, m_flash.step);
}

void PaletteFlashComponent::PlayPreset(int32 id, bool force, f32 autoStop) {
    if (id < 0 || id >= kPresetCount) {
        static bool s_told = false;
        tbLogOnce(s_told, "PaletteFlashComponent: no flash preset %i\n", id);
        return;
    }
    Play(kPresets[id], force, autoStop);
}

void PaletteFlashComponent::Play(const PaletteFlashRecord& record, bool force, f32 autoStop) {
    if (record.id == m_flashId && !force) return;
    if (m_flashId >= 0 && record.priority < m_flash.priority) return;
    // A flash without colours would index before its first palette; one with more colours than
    // palettes were built would run past the last.
    if (record.count <= 0 || !record.colors || m_paletteCount <= 0) {
        static bool s_told = false;
        tbLogOnce(s_told, "PaletteFlashComponent: flash %i has no colours and is not played\n", record.id);
        return;
    }
    int32 count = record.count;
    if (count > m_paletteCount) {
        static bool s_told = false;
        tbLogOnce(s_told, "PaletteFlashComponent: flash %i has more colours than palettes; the rest are left out\n",
                  record.id);
        count = m_paletteCount;
    }
    m_flash = record;
    m_flash.count = count;
    m_flashId = record.id;
    StartPass(true);
    m_colorCount = count;
    std::copy(record.colors, record.colors + count, m_colors);
    m_elapsed = 0.0f;
    m_stopRequested = false;
    m_holdTimer = 0.0f;
    m_holding = false;
    m_autoStopTimer = autoStop;
    FillPalettes();
    if (m_skipLeadingBlack && count >= 2 && IsBlack(m_colors[0])) {
        int32 j = 1;
        while (j < count && IsBlack(m_colors[j])) ++j;
        if (j < count) {
            m_tween.SeekToValue(f32(j) / f32(count - 1), 1.0f / 60.0f, true);
            ShowPalette(j);
            return;
        }
    }
    ShowPalette(0);
}

void PaletteFlashComponent::Update(float dt) {
    if (m_flashId < 0 || m_paused) return;
    m_elapsed += dt;
    m_tween.Update(dt);
    const int32 count = m_colorCount;
    int32 i = int32(std::floor(m_tween.m_value * f32(count - 1)));
    if (m_flash.id == kSyncedFlash && m_syncEnv) {
        m_flash.step = kSyncedStep;
        const f32 phase = std::fmod(m_syncEnv->GetEnvTime(), kSyncedStep);
        i = std::min(int32(std::floor(phase * f32(count) / kSyncedStep)), count - 1);
    } else if (IsBlink()) {
        i = m_forward ? 0 : 1;
    } else if (!m_forward) {
        i = count - 1 - i;
    }
    i = std::clamp(i, 0, count - 1);
    if (m_flash.step != 0.0f) ShowPalette(i);
    if (m_autoStopTimer > 0.0f) {
        m_autoStopTimer -= dt;
        if (m_autoStopTimer <= 0.0f) m_stopRequested = true;
    }
    if (!m_tween.IsDone()) return;
    if (!m_forward && m_flash.hold > 0.0f) {
        // The hold is a state of its own: a timer that lands exactly on 0 ends it next frame
        // instead of starting it over.
        if (!m_holding) {
            m_holding = true;
            m_holdTimer = m_flash.hold;
            return;
        }
        m_holdTimer -= dt;
        if (m_holdTimer >= 0.0f) return;
        m_holding = false;
    }
    if (!m_forward && m_stopRequested) {
        // A locked flash refuses the stop and rests on its first colour, asking again next frame.
        Stop(true);
        return;
    }
    StartPass(m_flash.id == kSyncedFlash ? true : !m_forward);
}

void PaletteFlashComponent::Stop(bool now) {
    if (m_locked) return;
    if (!now) {
        m_stopRequested = true;
        return;
    }
    m_flashId = -1;
    m_tween.m_progress = 1.0f;
    m_elapsed = 0.0f;
    if (m_anim) m_anim->GetRenderObject().m_palette = GetManagedPalette(m_restorePalette);
    m_autoStopTimer = -1.0f;
    m_stopRequested = false;
    m_holdTimer = 0.0f;
    m_holding = false;
}

void PaletteFlashComponent::StopFlash(int32 id, bool now) {
    if (m_flashId >= 0 && id == m_flashId) Stop(now);
}

void PaletteFlashComponent::ApplyToAnim() {
    if (m_flashId < 0) return;
    FillPalettes();
    ShowPalette(0);
}

void PaletteFlashComponent::SetPaletteIndex(int32 index, bool reapply) {
    m_restorePalette = index;
    if (reapply) ApplyToAnim();
}
