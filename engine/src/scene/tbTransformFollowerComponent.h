#pragma once

#include "core/tbTypes.h"
#include "scene/tbTransformComponent.h"

/// A transform that copies parts of another transform every update. It answers to the
/// transform's type id, so a search for transforms finds followers too. The target must
/// outlive the follower or be cleared with SetFollowTarget(nullptr, 0).
class tbTransformFollowerComponent : public tbTransformComponent {
public:
    enum : uint32 {
        kFollow_Position = 1,  ///< position := target position + offset
        kFollow_Angle = 2,
        kFollow_Scale = 4,
        kFollow_AngleAlt = 8,  ///< also copies the angle (either angle flag is enough)
    };

    tbTransformFollowerComponent() = default;

    /// Copies from the follow target by the base rule, even when a derived class overrides FollowTransform.
    void Update(float dt) override;

    /// Copies from source by flags; nothing for a null source. The facing is never copied.
    virtual void FollowTransform(const tbTransformComponent* source, uint32 flags);

    /// Follows target at once, then on every update with the same flags.
    void SetFollowTarget(const tbTransformComponent* target, uint32 flags);
    const tbTransformComponent* GetFollowTarget() const { return m_followTarget; }
    uint32 GetFollowFlags() const { return m_followFlags; }

    /// Added to the target's position when following kFollow_Position.
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    const tbVector3& GetOffset() const { return m_offset; }

private:
    const tbTransformComponent* m_followTarget = nullptr;
    uint32 m_followFlags = 0;
    tbVector3 m_offset;
};
