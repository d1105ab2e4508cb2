#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A rainbow platform between two corners. It lays one segment a tile wide at a time from its
/// anchor side as the span grows and carries players on a thin one-way body at least two tiles
/// wide. When its life runs out its segments fade one by one from the anchor side, the body
/// shrinking after them, and the bridge finishes. Bird statues barf them; a boss drives them
/// through the corner setters.
class RainbowBridge : public tbActor {
public:
    static constexpr int32 kTypeKey = 141;
    static constexpr const char* kBundle = "objects/rainbowBridge.anb";
    static constexpr uint32 kMaxSegments = 16;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kMinBodyWidth = 3.2f;
    /// Seconds between two segments' fade-outs.
    static constexpr f32 kFadeStagger = 0.2f;
    /// The life of a bridge that stays for the level's practical length.
    static constexpr f32 kPermanentLife = 100000.0f;

    /// (screen, a point that is not used: the corners place the bridge).
    RainbowBridge(tbEnv* env, const tbVector3& point);

    void Update(float dt) override;

    /// Sets a corner of the span. Without `update` that side becomes the anchor; with it the
    /// span is laid again and the anchor stays.
    void SetMinCorner(const tbVector3& point, bool update);
    void SetMaxCorner(const tbVector3& point, bool update);
    /// Lays the segments the span has room for and fits the body to it.
    void UpdateSpan();

    /// Sets the life left while it lasts; a bridge that has begun to fade keeps fading.
    void SetLifetime(f32 seconds) {
        if (m_life > 0.0f) m_life = seconds;
    }
    f32 GetLifetime() const { return m_life; }
    void SetVelocity(const tbVector3& velocity) { m_velocity = velocity; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }
    /// Segments are laid only while the span overlaps this box (none set: anywhere).
    void SetLimitBox(const tbShape& box) {
        m_limit = box;
        m_hasLimit = true;
    }

    const tbVector3& GetMinCorner() const { return m_min; }
    const tbVector3& GetMaxCorner() const { return m_max; }
    uint32 GetSegmentCount() const { return m_segmentCount; }
    /// Laid segments still shown.
    uint32 GetVisibleSegmentCount() const;
    tbAnimComponent* GetSegment(uint32 index) const { return index < kMaxSegments ? m_segments[index] : nullptr; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    bool IsAnchoredAtMin() const { return m_anchorMin; }
    bool IsFinished() const { return HasFlag(kFinishedFlag); }

private:
    static constexpr uint32 kFinishedFlag = 0;
    void PlaceBody();
    void PlaceSegments();

    tbVector3 m_max;
    tbVector3 m_min;
    tbVector3 m_velocity;
    bool m_persistent = false;
    tbVector3 m_lastBodyPosition;
    tbShape m_limit;
    bool m_hasLimit = false;
    uint32 m_segmentCount = 0;
    bool m_anchorMin = true;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_segments[kMaxSegments] = {};
    /// Where each laid segment is drawn.
    tbVector3 m_segmentAt[kMaxSegments];
    /// Segments whose fade-out has started.
    bool m_fadingOut[kMaxSegments] = {};
    f32 m_life = 1.0f;
    /// The last frame's time, by which a span change becomes the body's movement.
    f32 m_lastDt = 0.0f;
};
