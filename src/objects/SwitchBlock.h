#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CountdownTimerComponent;
class DepenetrationListener;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// A block that stands, solid and shown, only while the level's countdown runs: it appears with
/// two puffs when a lever starts the countdown, blinks in the countdown's last moments and is
/// gone when it ends. "TYPE" picks its frame, "VP" the vertical art.
class SwitchBlock : public tbActor {
public:
    static constexpr int32 kTypeKey = 36;
    static constexpr const char* kBundle = "objects/switchBlock.anb";
    static constexpr const char* kBundleVertical = "objects/switchBlockVerticle.anb";
    static constexpr f32 kHalf = 0.8f;
    static constexpr f32 kAnimDepth = 3.0f;
    static constexpr uint32 kCategory = 2;
    static constexpr uint32 kCategorySolid = 1;
    static constexpr f32 kAppearTime = 1.0f / 30.0f;
    static constexpr f32 kBlinkTime = 1.3333334f;
    static constexpr f32 kBlinkPeriod = 1.0f / 15.0f;
    static constexpr int32 kPuffKind = 7;
    static constexpr f32 kPuffOffset = 0.5f;
    static constexpr f32 kPuffDepthMin = -4.0f, kPuffDepthMax = -1.0f;

    SwitchBlock(tbEnv* env, tbSpawnPoint* point, const tbVector3& position);
    ~SwitchBlock() override;

    void Update(float dt) override;

    bool IsSolid() const { return m_solid; }
    bool IsShown() const;
    uint32 GetSolidCategory() const { return m_category; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    /// Whether the block shows at this much time left of a running countdown.
    static bool IsBlinkVisible(f32 timeLeft);

private:
    void AddPuffs();

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    DepenetrationListener* m_depenetration = nullptr;
    CountdownTimerComponent* m_pCountdown = nullptr;
    uint32 m_category = kCategory;
    bool m_solid = false;
    bool m_lookedUp = false;
};
