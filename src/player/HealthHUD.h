#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class CombatCore;
class tbActor;
class tbAnimInstanced;

/// A row of up to ten health bubbles, two health points a bubble, drawn as instances of a shared
/// renderer of "HUD/HUD.anb". It follows an actor's combat health (or a fixed value), moves the
/// shown value toward it at a fixed rate, ticks as boss bars fill, marks bonus health and can
/// make its last bubble blink.
class HealthHUD : public tbComponent, public tbComponentContainer {
public:
    enum Kind : int32 {
        kKind_Player = 0,
        kKind_Boss = 1,
        kKind_BossGold = 17,
        kKindCount = 18,
    };
    enum Frame : int32 {
        kFrame_Full = 0,
        kFrame_Half = 1,
        kFrame_Empty = 2,
        kFrame_Layer2Full = 3,
        kFrame_Layer2Half = 4
    };
    static constexpr int32 kMaxBubbles = 10;
    static constexpr int32 kMaxHealth = 2 * kMaxBubbles;
    static constexpr f32 kDefaultRate = 0.5f;
    static constexpr f32 kBlinkStep = 0.075f;
    static constexpr int32 kFillTickSound = 288;

    /// `renderer` the shared bubble renderer (not owned; may be null); `followed` the actor whose
    /// combat health is shown (null: the fixed `maxHealth`); `full` starts the row full without one.
    HealthHUD(tbAnimInstanced* renderer, const tbVector3& at, int32 maxHealth, int32 kind, tbActor* followed,
              bool full);
    ~HealthHUD() override;

    void Update(float dt) override;

    void SetFollowed(tbActor* followed);
    void SetMaxHealth(int32 maxHealth);
    void SetBubblesVisible(bool visible);
    void SnapToFollowed();
    void SetBonusCount(int32 count, bool updateNow);
    /// The last bubble in use blinks for `seconds`; nothing when no bubble is in use.
    void PopLastBubble(f32 seconds);
    void SetKind(int32 kind);
    void Relayout(f32 x, f32 y, f32 z, bool centred, bool pixelSnap);
    bool IsSettled() const { return int32(m_shown) == m_target && m_shown == f32(m_target); }
    void SetPaletteIndex(int32 value) { m_paletteIndex = value; }

    tbVector3 GetFirstBubblePosition() const;
    tbVector3 GetLastBubblePosition() const;
    /// The last bubble before the bonus ones.
    tbVector3 GetLastPlainBubblePosition() const;

    static const char* GetSequenceName(int32 kind);
    static f32 GetSpacing(int32 kind);
    /// Whether bubbles can be drawn from the bundle at `path`: the instanced renderer they draw
    /// through needs a bundle packed into one texture. A bundle that is not is logged for `who`.
    static bool CanDrawFrom(const char* path, const char* who);
    static bool IsBossKind(int32 kind) { return kind == kKind_Boss || kind == kKind_BossGold; }

    int32 GetKind() const { return m_kind; }
    int32 GetCount() const { return m_count; }
    int32 GetBonus() const { return m_bonus; }
    f32 GetShown() const { return m_shown; }
    int32 GetTarget() const { return m_target; }
    int32 GetFrame(int32 bubble) const { return InRange(bubble) ? m_bubbles[bubble].frame : -1; }
    bool IsBubbleShown(int32 bubble) const { return InRange(bubble) && m_bubbles[bubble].visible != 0; }
    const tbVector3& GetBubblePosition(int32 bubble) const { return m_bubbles[InRange(bubble) ? bubble : 0].position; }
    int32 GetFillTicks() const { return m_fillTicks; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }

private:
    struct Bubble {
        tbVector3 position;
        int32 frame = kFrame_Empty;
        int32 instance = -1;
        uint8 visible = 0;
        f32 blinkTime = 0.0f;
        f32 blinkTimer = 0.0f;
    };
    static bool InRange(int32 bubble) { return bubble >= 0 && bubble < kMaxBubbles; }
    const CombatCore* Followed() const;
    void IssueInstances();
    void PlaceBubble(int32 bubble);
    int32 FrameOf(int32 bubble, int32 n, int32 k) const;

    tbAnimInstanced* m_renderer;
    int32 m_sequence = -1;
    f32 m_rate = kDefaultRate;
    f32 m_fixedTarget;
    f32 m_shown;
    int32 m_lastTick = 0;
    int32 m_target;
    Bubble m_bubbles[kMaxBubbles];
    /// The actor shown; a reference, so a boss that goes leaves the bar on its last value.
    tbActorRef m_followed;
    int32 m_kind;
    int32 m_count = 0;
    int32 m_bonus = 0;
    tbVector3 m_position;
    int32 m_paletteIndex = 0;
    int32 m_fillTicks = 0;
    tbSoundComponent m_sound;
};
