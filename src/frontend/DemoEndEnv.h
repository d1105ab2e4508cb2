#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbMenuManager;
class tbParticleEffectComponent;

/// The closing screen of a demonstration build: the title of the campaign just played over
/// drifting bubbles or stars, until a button or 25 s. As the upsell it hands over to the demo
/// end state with its music still playing; as the demo end it leads to the splash screen.
class DemoEndEnv : public tbEnv {
public:
    static constexpr int32 kParticleCount = 5;
    static constexpr f32 kInputFrom = 1.5f;
    static constexpr f32 kLeaveAfter = 25.0f;
    static constexpr int32 kSound_Music = 16;
    static constexpr int32 kTitleItem = 2;
    static constexpr int32 kVersusPalette = 954;
    static constexpr f32 kVersusPaletteValue = 14.0f;
    static constexpr f32 kPaletteScroll = 0.28f;
    static constexpr const char* kLayout = "menus/demoEnd.mnb";
    static constexpr const char* kPak = "demo_end.pak";
    static constexpr const char* kVersusBundle = "menus/titleScreenBattle.anb";

    /// One backdrop effect as it was asked for: the bubbles preset or the stars preset.
    struct ParticleSlot {
        bool bubbles;
        tbVector3 offset;
        tbParticleEffectComponent* effect;
    };

    explicit DemoEndEnv(bool upsell);
    ~DemoEndEnv() override;

    void Update(float dt) override;

    /// The title sequence for the last campaign played; null keeps the layout's own. Sets
    /// `versus` when the versus title (its own bundle and scrolling palette) is the one.
    static const char* GetTitleSequence(uint32 lastCampaign, bool* versus);

    bool IsUpsell() const { return m_bUpsell; }
    bool OwnsMusic() const { return m_bOwnsMusic; }
    bool ScrollsTitlePalette() const { return m_bScrollTitlePalette; }
    tbAnimComponent* GetTitle() const { return m_pTitle; }
    const ParticleSlot& GetParticle(int32 k) const { return m_rParticles[k]; }
    f32 GetTime() const { return m_time; }

private:
    ParticleSlot m_rParticles[kParticleCount] = {};
    f32 m_time = 0.0f;
    bool m_bUpsell = false;
    bool m_bOwnsMusic = true;
    tbAnimComponent* m_pTitle = nullptr;
    bool m_bScrollTitlePalette = false;
    tbMenuManager* m_pMenu = nullptr;
};
