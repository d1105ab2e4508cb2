#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"

/// Tilmal's shop in the reaper campaign ("tilmalShop"): she banters, shows her excitement while
/// her stock holds something new (until the game is first completed) and remembers a purchase.
/// In the ending's fly-by she runs about her home until the camera sees her well, then runs off
/// to the right and leaps out of the picture.
class TilmalShopBehavior : public NPCBehavior {
public:
    enum Mode : int32 { kMode_Standing = 0, kMode_RunningAbout = 1, kMode_RunningOff = 2, kMode_Leaping = 3 };
    static constexpr uint32 kIntroduced = 0x100000;
    static constexpr uint32 kBought = 0x800000;
    static constexpr int32 kFlybyState = 308;
    static constexpr f32 kRunAboutSpeed = 12.0f, kRunOffSpeed = 15.0f;
    static constexpr f32 kRunAboutRange = 5.6f, kRunOffDistance = 9.6f;
    static constexpr f32 kLeapGravity = -64.0f;

    explicit TilmalShopBehavior(const Context& context);

    void Update(float dt) override;

    /// Her stock has an entry on sale that the slot has not bought.
    static bool HasNewStock();

    int32 GetMode() const { return m_mode; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }

private:
    void SelectBanter() const;
    void UpdatePose() const;
    void RunAbout(f32 dt);

    bool m_wasTalking = false;
    int32 m_mode = kMode_Standing;
    f32 m_turnTimer = 0.0f;
    tbVector3 m_home;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
};
