#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class HookLinkComponent;
class WaterListener;
class tbPhysicsComponentBox2D;

/// A fish that lurks under a lava surface, leaps straight up when a hero comes near and above
/// it, hangs at the top of its leap and dives back head first. Landing on solid ground it flops
/// about, hopping toward the hero now and then, and dies after 12 s or in water. One hit kills
/// it. The fishing hook can hold it and fling it off.
class LavaFish final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 59;
    static constexpr const char* kBundle = "enemies/lavaFish.anb";
    static constexpr const char* kHeadBundle = "enemies/lavaFishHead.anb";
    static constexpr uint16 kPaletteIndex = 35;
    static constexpr uint16 kHeadPaletteIndex = 37;
    /// The entries of the body palette in use.
    static constexpr f32 kPaletteColourCount = 4.0f;
    enum : int32 {
        kLavaFishState_Lurk = EnemyEntity::kState_FirstOwn,
        kLavaFishState_Leap,
        kLavaFishState_Apex,
        kLavaFishState_Dive,
        kLavaFishState_Flop,
        kLavaFishState_Hooked,
    };
    static constexpr f32 kGravity = -100.0f;
    static constexpr f32 kLurkDepth = 3.7f;
    static constexpr f32 kDefaultJumpTiles = 6.0f, kTileSize = 1.6f;
    static constexpr f32 kTriggerRangeX = 8.0f, kTriggerRangeY = 15.0f;
    static constexpr f32 kLurkRest = 0.75f, kApexHold = 0.9f;
    /// The lava surface lies this far above the lurking point.
    static constexpr f32 kSurfaceHeight = 4.0f;
    static constexpr f32 kFlopLife = 12.0f;

    LavaFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~LavaFish() override;

    /// Hands the fish to the fishing hook (it takes hold only of a hook) and hangs it there.
    void HangOnHook(tbPhysicsComponentBox2D* hookBody, f32 direction);
    /// A hero in the trigger box and the fish not above it.
    bool IsTriggered();

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    const tbVector3& GetApex() const { return m_apex; }
    const tbVector3& GetLurkPosition() const { return m_lurkPosition; }
    const tbVector3& GetLaunchVelocity() const { return m_launchVelocity; }
    f32 GetNoHitTime() const { return m_noHitTime; }
    f32 GetPalettePhase() const { return m_palettePhase; }
    f32 GetTriggerRangeX() const { return m_triggerRangeX; }
    f32 GetTriggerRangeY() const { return m_triggerRangeY; }
    tbAnimComponent* GetHeadAnim() const { return m_headAnim; }
    HookLinkComponent* GetHookLink() const { return m_hookLink; }
    WaterListener* GetWaterListener() const { return m_waterListener; }
    /// How many dive splashes it made (the crossing of the lava line going down).
    int32 GetDiveSplashes() const { return m_diveSplashes; }

private:
    void PlayBoth(const char* body, const char* head, int32 loops, f32 speed, bool restart);
    void SetFilter(uint32 category, uint32 mask);
    void SetMotion(const tbVector3& velocity, const tbVector3& acceleration);

    f32 m_noHitTime = 0.0f;
    f32 m_hopTimer = 0.0f;
    f32 m_chaseTime = 0.0f;
    f32 m_triggerRangeX = kTriggerRangeX;
    f32 m_triggerRangeY = kTriggerRangeY;
    tbVector3 m_apex;
    tbVector3 m_lurkPosition;
    tbAnimComponent* m_headAnim = nullptr;
    tbVector3 m_launchVelocity;
    f32 m_palettePhase = 0.0f;
    tbVector3 m_lastPosition;
    HookLinkComponent* m_hookLink = nullptr;
    WaterListener* m_waterListener = nullptr;
    int32 m_diveSplashes = 0;
};
