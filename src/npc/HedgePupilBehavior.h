#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// The scientist's pupil in the hedge maze ("HedgeScientist"). He stays calm until one of the
/// room's exploding barrels goes off; then he jumps about, startled, for at least 2.4 s and is
/// sad from the next talk on, for the rest of the visit (the spawn point's second kept value).
/// Arriving by the catapult finds him sad about it. He also walls the camera in on his right once
/// it is below him, holds the camera while a hero is below and past him, and sends that hero
/// into the background layer.
class HedgePupilBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(HedgePupilBehavior)

public:
    enum PupilState : int32 { kPupil_Calm = 0, kPupil_Startled = 1, kPupil_Sad = 2, kPupil_SadAfterCatapult = 3 };
    static constexpr int32 kMaxBarrels = 20;
    static constexpr f32 kCalmAgainTime = 1.75f;
    static constexpr f32 kStartledTime = 2.4f;
    static constexpr f32 kJitterMin = 0.1f, kJitterMax = 0.2f;
    static constexpr f32 kJitterX = 0.5f, kJitterY = 0.2f;
    static constexpr f32 kFlipMin = 0.15f, kFlipMax = 0.3f;
    static constexpr f32 kHoldBelow = 2.4f, kBackgroundBelow = 1.6f;
    static constexpr f32 kWallRaise = 11.2f, kWallWidth = 4.8f, kWallHeight = 2000.0f;
    static constexpr f32 kBackgroundDepth = 5.0f, kBackgroundStereo = 2.0f;
    static constexpr int32 kCameraSwitchTypeKey = 200;
    static constexpr int32 kCullOffScreen = 4;
    static constexpr const char* kBackgroundLayer = "PF_BG";

    explicit HedgePupilBehavior(const Context& context);
    ~HedgePupilBehavior() override;

    void Update(float dt) override;

    /// Puts the screen's main player behind the playfield (no doors or talks there) or back.
    void SetPlayerInBackground(bool background) const;

    int32 GetPupilState() const { return m_pupilState; }
    f32 GetStateTime() const { return m_stateTime; }
    int32 GetBarrelCount() const { return m_barrelCount; }
    bool IsWallAdded() const { return m_wallAdded != 0; }
    tbPhysicsComponentBox2D* GetWallBody() const { return m_wallBody; }

private:
    void CollectBarrels();
    bool AnyBarrelGoneOff() const;
    void UpdateStartled(f32 dt);
    /// The state's key, kept value and sad look.
    void ShowSad(const char* key, f32 kept);
    void SetKept(f32 value) const;
    void AddCameraWall();

    tbPhysicsComponentBox2D* m_wallBody = nullptr;
    uint8 m_wallAdded = 0;
    f32 m_flipTimer = 0.0f;
    f32 m_stateTime = 0.0f;
    f32 m_jitterTimer = 0.0f;
    tbVector3 m_spriteOffset;
    int32 m_pupilState = kPupil_Calm;
    int32 m_barrelCount = 0;
    /// References, so that a barrel that went off and was deleted reads null.
    tbActorRef m_barrels[kMaxBarrels];
    uint8 m_barrelsFound = 0;
};
