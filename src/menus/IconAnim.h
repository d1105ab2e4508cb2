#pragma once

#include "anim/tbAnimComponent.h"
#include "core/tbTypes.h"

/// A still picture of the item icons: an anim that remembers the look it was asked for
/// (bundle, sequence, frame, palettes), so that a picture whose bundle the data lacks still
/// answers what it shows.
class IconAnim : public tbAnimComponent {
public:
    /// What both icon kinds draw from: the HUD bundle, the curios' and decrees' bundles with
    /// the frame and backdrop they add, and the sequence of the Japanese lettering.
    static constexpr const char* kHudBundle = "HUD/HUD.anb";
    static constexpr const char* kCurioBundle = "HUD/devedidRelicIcons.anb";
    static constexpr const char* kCurioFrame = "relicBorderFancy";
    static constexpr const char* kDecreeBundle = "HUD/zovaRelicIcons.anb";
    static constexpr const char* kDecreeBackdrop = "decreeEmpty";
    static constexpr const char* kJapaneseSequence = "JPN";

    explicit IconAnim(tbRenderPass* pass);

    /// Sets the bundle, with the anim palette when it is not -1. An empty or blank path
    /// clears the look.
    void SetLook(const char* bundle, int32 animPalette);
    /// Plays a sequence of the bundle (loops -1: endless) at `rate`.
    void PlayLook(const char* sequence, int32 loops, f32 rate);
    void SetLookFrame(int32 frame);
    void SetRenderPalette(int32 palette);
    void SetDepth(f32 depth) { GetRenderObject().m_drawDepth = depth; }
    f32 GetDepth() const { return GetRenderObject().m_drawDepth; }

    const char* GetBundle() const { return m_bundle; }
    const char* GetSequence() const { return m_sequence; }
    bool IsPlayingLook(const char* sequence) const;
    int32 GetLookFrame() const { return m_frame; }
    int32 GetAnimPalette() const { return m_animPalette; }
    int32 GetRenderPalette() const { return m_renderPalette; }
    /// How often the bundle was set (a bundle set again restarts the picture).
    int32 GetBundleSetCount() const { return m_bundleSets; }

private:
    const char* m_bundle = "";
    const char* m_sequence = "";
    int32 m_frame = 0;
    int32 m_animPalette = -1;
    int32 m_renderPalette = -1;
    int32 m_bundleSets = 0;
    bool m_loaded = false;
};
