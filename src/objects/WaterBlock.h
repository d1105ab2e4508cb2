#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class DepenetrationListener;
class SwitchManager;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// A block of floating logs that a numbered switch makes solid or passable: solid while the
/// number's signal is on ("ON" turns that round). Turning solid it pops up with a splash and
/// pushes out what stands inside it for that one frame. "SIZE_X" and "SIZE_Y" give its size in
/// tiles; "VERT" pushes up or down instead of sideways.
class WaterBlock : public tbActor {
public:
    static constexpr int32 kTypeKey = 230;
    static constexpr const char* kBundle = "objects/switchBlockLog.anb";
    static constexpr const char* kSplashBundle = "effects/switchBlockSplash.anb";
    static constexpr uint32 kCategory = 4;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kAnimDepth = -1.0f;

    WaterBlock(tbEnv* env, tbSpawnPoint* point, const tbVector3& position);
    ~WaterBlock() override;

    void Update(float dt) override;

    bool IsSolid() const { return m_solid; }
    bool IsShown() const;
    bool IsInert() const { return m_pManager == nullptr; }
    f32 GetSizeX() const { return m_sizeX; }
    f32 GetSizeY() const { return m_sizeY; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    DepenetrationListener* GetListener() const { return m_depenetration; }

private:
    bool WantsSolid() const;
    void ApplySolid();

    bool m_vertical = false;
    DepenetrationListener* m_depenetration = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    SwitchManager* m_pManager = nullptr;
    f32 m_sizeX = 1.0f;
    f32 m_sizeY = 1.0f;
    int32 m_switchId = 0;
    bool m_inverted = false;
    bool m_solid = false;
};
