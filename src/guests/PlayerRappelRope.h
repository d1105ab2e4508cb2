#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbTransform;

/// The rope a rappeller hangs from: it runs from a top point above the view, which swings
/// toward the anchor's x, down to the anchor (the rappeller's hands, or a fixed point), drawn as
/// up to 60 segments whose frame leans with the rope. Retracting shortens it toward the top.
class PlayerRappelRope : public tbActor, public tbStateListener, public CombatListener {
public:
    enum State : int32 { kState_Hang = 0, kState_Retract = 1, kState_RetractSlow = 2, kState_Hidden = 3 };
    static constexpr int32 kSegmentCount = 60;
    static constexpr f32 kSegmentLength = 0.8f;
    static constexpr const char* kBundle = "player/rapelRope.anb";
    static constexpr const char* kSequence = "rope";
    static constexpr f32 kTopViewFactor = 0.7f;
    static constexpr f32 kSwingAccel = 20.0f;
    static constexpr f32 kSwingMax = 20.0f;
    static constexpr f32 kSnapDistance = 0.1f;
    static constexpr f32 kRopeDepth = -0.6f;
    static constexpr f32 kSegmentDepthFront = 3.0f;
    static constexpr f32 kSegmentDepthBack = 1.9f;

    /// `ownerAnim`'s node `nodeName` is the hands; `owner` the rappeller the rope follows.
    PlayerRappelRope(tbEnv* env, tbActor* owner, tbAnimComponent* ownerAnim, const char* nodeName);
    ~PlayerRappelRope() override;

    void Update(float dt) override;

    // State listener.
    void OnEnterState() override;
    void UpdateState() override {}

    /// Hanging again, at full length.
    void Reset();
    void RequestRopeState(int32 state) { m_state.SetState(state, true); }
    int32 GetRopeState() const { return m_state.GetState(); }
    /// Where the top heads for: the anchor's x, 0.7 of the view's height above the camera.
    tbVector3 GetTopTarget() const;
    /// The fixed anchor when one is set, else the hands.
    tbVector3 GetAnchor() const;
    void SetAnchor(const tbVector3& point) { m_anchor = point; }
    void SetSegmentDepth(bool front) { m_segmentDepth = front ? kSegmentDepthFront : kSegmentDepthBack; }
    void SetSegmentsFlag(uint8 value);
    /// The point `distance` down the rope from its top.
    tbVector3 GetPointBelowTop(f32 distance) const;
    /// The point of the rope nearest to `point`.
    tbVector3 GetPointToward(const tbVector3& point) const;

    const tbVector3& GetTop() const { return m_top; }
    f32 GetSwingSpeed() const { return m_swingSpeed; }
    f32 GetRetract() const { return m_retract; }
    tbAnimComponent* GetSegment(int32 i) const { return (i >= 0 && i < kSegmentCount) ? m_segments[i] : nullptr; }
    CombatCore& GetCombat() { return m_combat; }
    /// The frame for the rope's angle from the vertical: 0 straight, 5 from pi / 4.
    static int32 FrameForAngle(f32 angle);

private:
    void Layout(f32 dt);

    tbTween m_retractTween;
    f32 m_retract = 0.0f;
    f32 m_swingSpeed = 0.0f;
    tbVector3 m_top;
    tbVector3 m_anchor;
    CombatCore m_combat;
    tbStateComponent m_state;
    tbActor* m_owner;
    tbAnimComponent* m_ownerAnim;
    const char* m_nodeName;
    tbAnimComponent* m_segments[kSegmentCount] = {};
    f32 m_segmentDepth = kSegmentDepthFront;
    uint8 m_segmentsFlag = 0;
    uint8 m_placed = 0;
};
