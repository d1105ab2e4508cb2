#pragma once

#include "core/tbTypes.h"
#include "framework/PaletteTable.h"

class tbAnimFrameSet;
class tbTexture;

/// Owns every palette of the game and the screen-wide override palette: while an override is
/// set, palettes are handed out remapped so that each colour of the global palette becomes
/// the colour at the same position of the override.
class PaletteManager {
public:
    struct Entry {
        const char* path;
        uint32 pathHash;
        uint32 nameHash;
        tbTexture* texture;
        f32 firstWidth;
        f32 secondWidth;
    };

    static constexpr uint32 kTerminatorColor = 0xFF00FF00u;
    static constexpr int32 kRemapBufferColors = 512;
    static constexpr int32 kMaxCombinedWidth = 128;
    /// The global palette and its grey step: remapping one onto the other greys a portrait.
    static constexpr int32 kGlobalPaletteIndex = 450, kGreyPaletteIndex = 956;

    PaletteManager();
    ~PaletteManager();
    PaletteManager(const PaletteManager&) = delete;
    PaletteManager& operator=(const PaletteManager&) = delete;

    static PaletteManager* GetInstance();
    static bool Exists() { return s_singleton != nullptr; }

    tbTexture* GetPalette(int32 index, bool useOverride);
    tbTexture* GetPaletteByName(const char* path);
    int32 FindPaletteByPath(const char* path) const;
    int32 FindPalette(const char* name) const;
    const Entry* GetEntry(int32 index) const;
    uint32 GetColor(int32 paletteIndex, int32 colourIndex);
    static uint32 GetTextureColor(const tbTexture* texture, int32 colourIndex);
    int32 CopyColors(int32 paletteIndex, uint32* out);
    uint32 GetRandomColor();
    uint32 MapColor(uint32 colour);
    uint32 MapColorThrough(uint32 colour, int32 fromIndex, int32 toIndex);
    static void CopyWithColor(const tbTexture* source, tbTexture* target, int32 position, uint32 colour);

    bool IsOverrideActive() const { return m_overrideIndex != 0 && m_suspendCount <= 0; }
    int32 GetOverrideIndex() const { return m_overrideIndex; }
    /// Pair the calls around work that must see the true colours.
    void SuspendOverride(bool on) { m_suspendCount += on ? 1 : -1; }
    void SetOverride(int32 index);
    void ClearOverride();

    void LoadPalette(int32 index);
    void ReloadAll();

    static tbTexture* BuildRemappedPalette(const tbTexture* source, const tbTexture* reference,
                                           const tbTexture* target);
    /// `source` with the global palette's colours turned to their grey step, for a portrait
    /// that is out of play or out of focus. Null without a palette manager or a source; the
    /// caller owns the result and frees it with FreeOwnedPalette.
    static tbTexture* BuildGreyedPalette(const tbTexture* source);
    /// `source` blended toward `target` by `mix` (0 keeps the source, 1 gives the target), colour
    /// by colour and channel by channel over the source's used width; a colour the target lacks
    /// stays as it is. Null without a source; the caller owns the result.
    static tbTexture* BuildBlendedPalette(const tbTexture* source, const tbTexture* target, f32 mix);
    /// Frees a palette built by the calls above once the renderer no longer draws it.
    static void FreeOwnedPalette(tbTexture* texture);
    static tbTexture* BuildCombinedPalette(const tbTexture* first, const tbTexture* second, int32 firstWidth,
                                           int32 secondWidth);
    /// Used colours of a palette texture: the width it keeps, or its full width when unset.
    static int32 GetUsedWidth(const tbTexture* texture);

    /// Called whenever the override changes, so the dialogue box can re-apply it.
    using OverrideChangedFn = void (*)();
    static void SetOverrideChangedCallback(OverrideChangedFn fn) { s_overrideChanged = fn; }
    static OverrideChangedFn GetOverrideChangedCallback() { return s_overrideChanged; }

    // Engine animation hooks.
    static const tbTexture* GetPaletteTextureHook(int32 index);
    static const tbTexture* OverrideAnimPalette(tbAnimFrameSet* resource, int32 paletteIndex,
                                                const tbTexture* resourcePalette, const tbTexture** outReference);

private:
    tbTexture* GetRemapped(int32 index);
    /// Whether the texture is one of the override's remapped palettes.
    bool IsTintedCopy(const tbTexture* texture) const;
    void FreeRemapped();
    void LoadCombined(int32 index);

    Entry m_entries[kPaletteCount];
    tbTexture* m_remapped[kPaletteCount];
    int32 m_overrideIndex = 0;
    int32 m_suspendCount = 0;

    static PaletteManager* s_singleton;
    static OverrideChangedFn s_overrideChanged;
};
