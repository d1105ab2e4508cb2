#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapRevealItem.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class tbLayerManager;

/// The cloud cover of a map: a layer that sways gently in place and, when revealed, rumbles
/// and slides to the next cover point.
class MapCloudLayer : public tbComponent, public MapRevealItem {
    TB_COMPONENT_TYPE(MapCloudLayer)

public:
    static constexpr f32 kLayerZ = -900.0f;
    static constexpr f32 kSwayPeriod = 1.2f;
    static constexpr f32 kSwayStep = 0.4f;
    static constexpr f32 kRumbleDelay = 0.25f;
    static constexpr f32 kMoveTime = 2.0f;
    static constexpr uint32 kMoveCurve = 2;
    static constexpr int32 kSound_Rumble = 257;
    static constexpr int32 kHiddenFlag = 69;

    MapCloudLayer();
    ~MapCloudLayer() override;

    void Init(tbLayerManager* layers, const char* name);
    void SetBaseOffset(f32 x, f32 y, f32 z) { m_base = tbVector3(x, y, z); }
    void SetX(f32 x);
    void SetMove(f32 fromX, f32 toX);
    void SetTarget(f32 value, bool vertical);
    void SetVisible(bool visible);
    void Update(float dt) override;
    /// x and y to the nearest whole pixel of the render target; z unchanged.
    static void SnapToPixels(tbVector3& out, f32 x, f32 y, f32 z);

    int32 GetLayerIndex() const { return m_layer; }
    bool IsMoving() const { return m_moving != 0; }
    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetTarget() const { return m_target; }
    f32 GetRumbleDelay() const { return m_rumbleDelay; }
    MapRevealEntry& GetRevealEntry() { return m_revealEntry; }
    void SetVerticalSway(bool on) { m_verticalSway = on ? 1 : 0; }

    // MapRevealItem.
    void StartReveal() override;
    bool IsRevealing() const override { return m_moving != 0; }
    int32 GetRevealKind() const override { return kKind_Cloud; }

private:
    void Apply(const tbVector3& offset);

    int32 m_layer = -1;
    tbLayerManager* m_layers = nullptr;
    tbVector3 m_start;
    tbVector3 m_target;
    tbVector3 m_base;
    f32 m_swayTimer = 0.0f;
    f32 m_swayStep = 1.0f;
    uint8 m_moving = 0;
    f32 m_rumbleDelay = 0.0f;
    tbTween m_tween;
    tbSoundComponent m_sound;
    uint8 m_verticalSway = 0;
    uint8 m_visible = 1;
    MapRevealEntry m_revealEntry;
};
