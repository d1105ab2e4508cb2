#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbActor;
class tbShapeDraw;

/// The full-screen flash of a beaten boss. While it runs every level layer is hidden, the
/// gameplay runs at 0.3 of its speed, the music is stopped, a flashing fill lies behind the
/// sprites and the controller lights follow it; the look follows the campaign of the save
/// slot. The boss starts and ends it; the flash has no duration of its own. The boss holds it
/// as a member and adds it to its own components without ownership.
class BossDeathFlash : public tbComponent {
public:
    enum Style : int32 { kStyle_FirstHero = 0, kStyle_Alchemist = 1, kStyle_Reaper = 2, kStyle_King = 3 };
    static constexpr int32 kBarCount = 5;
    static constexpr uint32 kBlack = 0xff000000u;
    static constexpr uint32 kWhite = 0xffffffffu;
    static constexpr uint32 kGold = 0xff00b8fcu;
    static constexpr uint32 kDarkRed = 0xff0010aau;
    /// The reaper's white while a palette override is active.
    static constexpr uint32 kPaleReaper = 0xffb4e0fcu;
    static constexpr int32 kLightPriority = 5;
    static constexpr f32 kTimeScale = 0.3f;
    /// The value the king style gives the second and the main drawer every frame.
    static constexpr f32 kSecondDrawValue = 16.0f, kMainDrawValue = 4.0f;

    BossDeathFlash();
    /// A flash destroyed while it runs is stopped first, so that the screen gets its layers,
    /// its speed, its sprites and its lights back.
    ~BossDeathFlash() override;

    /// The boss; the style comes from the save slot's campaign. The flash becomes the current one.
    void SetOwner(tbActor* owner);
    /// The flash of the boss that last took one, running or not, while it lives; or null.
    static BossDeathFlash* GetCurrent() { return s_current; }
    /// Starts (true) or stops (false); a start while running and a stop while stopped do nothing.
    void Trigger(bool on);
    void Update(float dt) override;
    /// The king's bar colour of a step count: 0 black, 2 dark red, any other gold.
    static uint32 GetStepColor(int32 count);

    /// Overrides the campaign's style for the next start (a boss whose flash is not the campaign's).
    void SetStyle(int32 style) { m_style = style; }
    bool IsActive() const { return m_active; }
    int32 GetStyle() const { return m_style; }
    uint32 GetColor() const { return m_color; }
    int32 GetStepCount() const { return m_stepCount; }
    f32 GetStepTimer() const { return m_stepTimer; }
    f32 GetStepInterval() const { return m_stepInterval; }
    f32 GetElapsed() const { return m_elapsed; }
    const tbShapeDraw* GetMainDrawer() const { return m_mainDrawer; }
    const tbShapeDraw* GetSecondDrawer() const { return m_secondDrawer; }

    /// Stopping shows again the sprites of every actor of the reveal type.
    bool m_revealOnStop = false;
    /// While set, a running flash keeps every active player alive.
    bool m_revivePlayers = true;

private:
    void Start();
    void Stop();
    void UpdateFill(float dt);
    void UpdateKing(float dt);
    void RevivePlayers();

    static BossDeathFlash* s_current;

    bool m_colorChosen = false;
    int32 m_style = kStyle_FirstHero;
    bool m_active = false;
    f32 m_stepInterval = 0.12f;
    tbActor* m_owner = nullptr;
    tbShapeDraw* m_mainDrawer = nullptr;
    tbShapeDraw* m_secondDrawer = nullptr;
    f32 m_stepTimer = 0.0f;
    uint32 m_color = kBlack;
    f32 m_elapsed = 0.0f;
    /// Which layers were visible at the start, one entry per layer of the level.
    std::vector<uint8> m_savedVisible;
    int32 m_stepCount = 0;
    tbTween m_bars[kBarCount];
};

/// True while some boss death flash runs; set by every update of a running flash.
extern bool g_bossDeathFlashActive;
/// The flash that last updated while running.
extern BossDeathFlash* g_activeBossDeathFlash;
/// Set by the reaper style: the world's sprites are drawn as black silhouettes.
extern bool g_bossDeathSilhouettes;
