#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbTransformComponent;

/// A whip drawn as a straight chain from an anchor on its owner's hand to a target point: a tip
/// sprite at the target, turned by the whip's angle, and up to eleven segment sprites along the
/// line. It has no body and no attack; its owner (the whip boss, the versus whip fighter) keeps
/// it, points and shows it, runs its update and deletes it: no screen ever holds it.
class RadarWhip final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kSegmentCount = 12;
    static constexpr f32 kSegmentLength = 0.4f;
    static constexpr f32 kDepth = 3.0f;
    static constexpr int32 kBodySwapRecord = 111;
    static constexpr const char* kBundle = "enemies/radar.anb";
    static constexpr const char* kVersusBundle = "battle/btRadar.anb";
    static constexpr const char* kSequence = "whipSegment";
    enum State : int32 { kState_Shown = 0, kState_Hidden = 1 };

    /// `owner` is the transform the anchor rides on (position and facing), never owned.
    RadarWhip(tbEnv* env, const tbTransformComponent* owner, const tbVector3& anchorOffset, bool versus);
    ~RadarWhip() override;

    /// The tip's frame and mirroring for a whip reaching (dx, dy) from its anchor.
    struct TipPose {
        int32 frame;
        f32 sx, sy;
    };
    static TipPose TipPoseFor(f32 dx, f32 dy);
    /// How many segments a whip of `length` shows: one for each 0.4 past the first 0.8, up to
    /// eleven.
    static int32 ShownSegmentsFor(f32 length);

    /// Points the whip at (x, y, z) and shows or hides it.
    void Show(bool shown, f32 x, f32 y, f32 z);
    /// Places and turns the tip and the segments from the owner's anchor to the target.
    void Layout();

    // tbActor: a wrap of the world carries the target along.
    void OnWrapped(const tbVector3& offset) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The anchor's offset from the owner, before the owner's facing mirrors it; owners rewrite it.
    tbVector3& AnchorOffset() { return m_anchorOffset; }
    const tbVector3& GetTarget() const { return m_target; }
    bool IsShown() const { return m_state.GetState() == kState_Shown && !m_state.IsStatePending(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetTip() const { return m_tip; }
    tbAnimComponent* GetSegment(int32 i) const { return (i >= 0 && i < kSegmentCount) ? m_segments[i] : nullptr; }

private:
    tbAnimComponent* MakeSprite(const char* bundle);
    void Place(tbAnimComponent* anim, const tbVector3& at, f32 sx, f32 sy);

    tbStateComponent m_state;
    tbAnimComponent* m_tip = nullptr;
    const tbTransformComponent* m_owner = nullptr;
    tbVector3 m_target;
    tbAnimComponent** m_segments = nullptr;
    uint32 m_segmentCount = 0;
    tbVector3 m_anchorOffset;
};
