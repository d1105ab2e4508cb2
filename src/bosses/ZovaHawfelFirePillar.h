#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbShape;

/// The column of fire a bird king bomb leaves where it bursts: from the burst point it grows
/// up and down at the same speed until its ends meet the level, burns whoever stands in it for
/// a few seconds, then dies down segment by segment and removes itself. It is never hit.
class ZovaHawfelFirePillar final : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 381;
    static constexpr const char* kBundle = "enemies/zovaHawfel.anb";
    static constexpr int32 kPalette = 576;
    static constexpr int32 kSegments = 24;
    static constexpr f32 kSegmentStep = 1.6f;
    /// Both ends grow this fast until they meet the level.
    static constexpr f32 kGrowSpeed = 25.0f;
    /// Ends closer than this go out at once: no room for a fire.
    static constexpr f32 kSqueezeGap = 0.48f;
    /// The top cap covers the segments this close under it.
    static constexpr f32 kCapCover = 1.28f;
    static constexpr f32 kArmedTime = 7.0f, kUnarmedTime = 4.0f;
    static const AttackDef kPillarAttack;

    ZovaHawfelFirePillar(tbEnv* env, tbVector3 position, bool armed);

    void Update(float dt) override;

    /// The burning time left; a bomb may replace it before the pillar is added.
    f32 m_timeLeft = kUnarmedTime;

    bool IsArmed() const { return m_armed; }
    bool IsBurning() const { return m_timeLeft > 0.0f; }
    const tbVector3& GetTop() const { return m_top; }
    const tbVector3& GetBottom() const { return m_bottom; }
    bool IsTopHit() const { return m_topHit; }
    bool IsBottomHit() const { return m_bottomHit; }
    bool IsBottomSettled() const { return m_bottomSettled; }
    tbAnimComponent* GetSegment(int32 i) const { return (i >= 0 && i < kSegments) ? m_segments[i] : nullptr; }
    tbAnimComponent* GetBase() const { return m_baseAnim; }
    tbAnimComponent* GetTopCap() const { return m_topAnim; }
    CombatCore& GetCombat() { return m_combat; }
    /// The attack box as the last update left it.
    const tbShape* GetAttackBox() const { return m_attackBox; }

private:
    void Grow(f32 dt);
    void UpdateLook();
    void UpdateSegment(tbAnimComponent* segment, f32 y, bool* outroDone);

    CombatCore m_combat;
    tbVector3 m_top, m_bottom;
    tbAnimComponent* m_baseAnim = nullptr;
    tbAnimComponent* m_segments[kSegments] = {};
    tbAnimComponent* m_topAnim = nullptr;
    tbShape* m_attackBox = nullptr;
    bool m_topHit = false, m_bottomHit = false;
    bool m_armed = false;
    bool m_bottomSettled = false;
};
