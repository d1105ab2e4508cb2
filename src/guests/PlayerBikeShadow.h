#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class tbActor;
class tbAnimComponent;

/// The shadow a guest vehicle casts on the course floor below its sprite: it follows the owner's
/// floor line (or a fixed floor height) and shrinks in three frames as the sprite rises.
class PlayerBikeShadow : public tbComponent {
    TB_COMPONENT_TYPE(PlayerBikeShadow)

public:
    static constexpr const char* kBundle = "objects/speederBikeObjects.anb";
    static constexpr const char* kSequence = "shadow";
    static constexpr f32 kDepth = 3.9f;
    /// At this height and above the smallest frame shows.
    static constexpr f32 kFullHeight = 4.8f;

    PlayerBikeShadow() = default;
    ~PlayerBikeShadow() override;
    PlayerBikeShadow(const PlayerBikeShadow&) = delete;
    PlayerBikeShadow& operator=(const PlayerBikeShadow&) = delete;

    /// `owner` is followed by reference; `source` is the sprite whose rise the shadow measures
    /// (its offset now is the resting one); `offset` the floor line below the owner's position.
    void Init(tbActor* owner, tbAnimComponent* source, f32 offset);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible != 0; }
    /// 0 follows the owner; any other value holds the shadow on that floor height.
    void SetFixedHeight(f32 y) { m_fixedHeight = y; }
    f32 GetOffset() const { return m_offset; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// The frame for a height above the floor: 2 near it, 0 from about 3.14 up.
    static int32 FrameForHeight(f32 height);

    void Update(float dt) override;

private:
    f32 m_fixedHeight = 0.0f;
    f32 m_offset = 0.0f;
    uint8 m_visible = 0;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_source = nullptr;
    tbVector3 m_sourceBase;
    tbActorRef m_owner;
};
