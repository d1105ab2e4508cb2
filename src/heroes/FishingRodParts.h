#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "minigames/FishingLineParts.h"
#include "scene/tbComponent.h"

class FishingLine;
class tbAnimComponent;

/// The first hero's rod on his fishing line: the rod sprite, the line's twenty pieces that run
/// down to the hook, the exclamation over the hero at a bite, all in the hero's colour, and the
/// hook's attack, which strikes from the hook's own sprite at the line's end and reports its
/// strikes to the line. Owned by the line.
class FishingRodParts final : public tbComponent, public FishingLineParts, public CombatListener {
public:
    static constexpr const char* kBundle = "objects/fishingRod.anb";

    /// The parts of a new line, added to it (the line's part maker).
    static FishingLineParts* Make(FishingLine* line, tbAnimComponent* heroSprite, uint32 attackMask, int32 player);
    FishingRodParts(FishingLine* line, tbAnimComponent* heroSprite, uint32 attackMask, int32 player);
    ~FishingRodParts() override;

    /// The line drives the parts; their sprites and attack update themselves.
    void Update(float dt) override { (void)dt; }

    // FishingLineParts.
    f32 GetHookHalfSize() const override { return m_hookHalf; }
    void ShowRod() override;
    void CopyColour() override;
    void PlaceSegments(const tbVector3& tip) override;
    void UpdateSegments(f32 top) override;
    /// The hook's sprite at the line's end, `top` above the hook.
    void PlaceHook(f32 top);
    void ReelSegments() override;
    void HideSegmentsBelow(f32 bottom) override;
    void ShowExclamation(bool shown) override;
    void SetExclamationHeight(f32 height) override;
    void SetAttackOn(bool on) override;
    void SetAttackMask(uint32 mask) override;
    void AddHitFlags(uint32 flags) override;

    // CombatListener.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    tbAnimComponent* GetRod() const { return m_rod; }
    tbAnimComponent* GetSegment(int32 i) const { return i >= 0 && i < kSegmentCount ? m_segments[i] : nullptr; }
    tbAnimComponent* GetExclamation() const { return m_exclamation; }
    tbAnimComponent* GetHook() const { return m_hook; }
    CombatCore* GetCombat() const { return m_combat; }

private:
    FishingLine* m_line;
    tbAnimComponent* m_heroSprite;
    tbAnimComponent* m_rod = nullptr;
    tbAnimComponent* m_segments[kSegmentCount] = {};
    tbAnimComponent* m_exclamation = nullptr;
    tbAnimComponent* m_hook = nullptr;
    f32 m_tipX = 0.0f;
    /// Owned by the line, as the sprites are.
    CombatCore* m_combat = nullptr;
    f32 m_hookHalf = 0.0f;
    f32 m_segmentY[kSegmentCount] = {};
};
