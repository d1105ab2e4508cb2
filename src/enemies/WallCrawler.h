#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// A crawler that creeps along floors, walls and ceilings, wrapping round corners, and leaps
/// off its surface at a hero in front of it, gliding straight until it sticks to the next
/// surface. Its orientation is its sprite's rotation: every motion is derived from it.
class WallCrawler final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 235;
    static constexpr const char* kBundle = "enemies/wallCrawler.anb";
    static constexpr uint16 kPalette = 477;
    enum : int32 {
        kWallCrawlerState_Crawl = EnemyEntity::kState_FirstOwn,
        kWallCrawlerState_Leap,
    };
    static constexpr f32 kDefaultSpeed = 5.0f, kDefaultLeapSpeed = 12.0f;
    static constexpr f32 kDefaultRange = 2.0f, kDefaultCooldown = 1.0f;
    /// How hard it is held to its surface.
    static constexpr f32 kStick = 96.0f;

    /// The directions of an orientation: `rotation` turns the local forward (facing, 0, 0),
    /// down (0, -1, 0) and up (0, 1, 0) about z.
    struct Frame {
        tbVector3 forward, down, up;
    };
    static Frame FrameFor(f32 rotation, f32 facing);
    /// Which side a vector points to for the contact tests: 1 down (y below -1), 2 up, 3 left,
    /// 4 right, 0 none.
    static int32 SideOf(const tbVector3& v);

    WallCrawler(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, f32 rotation);
    ~WallCrawler() override;

    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Turns the crawl and the hold to the surface to the sprite's rotation; with `snap` it
    /// looks for the surface under its front and moves onto it, true when it found one.
    bool Reorient(bool snap);
    bool HasGroundAhead() const;
    bool IsBlockedToward(bool useCrawl) const;
    bool IsTargetInLeapRange();

    // What tests read.
    f32 GetRotation() const;
    const tbVector3& GetForward() const { return m_forward; }
    const tbVector3& GetDown() const { return m_down; }
    const tbVector3& GetCrawlVelocity() const { return m_crawlVelocity; }
    f32 GetSpeed() const { return m_speed; }
    f32 GetLeapInterval() const { return m_jump; }
    bool SwitchesWalls() const { return m_wallSwitch; }
    int32 GetLeaps() const { return m_leaps; }

private:
    void SetRotation(f32 rotation);
    void QuarterTurn(f32 sign);
    void TurnRound();
    f32 HalfWidth() const;

    f32 m_speed = kDefaultSpeed;
    f32 m_leapSpeed = kDefaultLeapSpeed;
    f32 m_jump = 0.0f;
    f32 m_jumpCountdown = 0.0f;
    f32 m_range = kDefaultRange;
    f32 m_cooldown = kDefaultCooldown;
    f32 m_cooldownLeft = 0.0f;
    bool m_wallSwitch = true;
    bool m_crawlToPlayer = false;
    tbVector3 m_forward, m_down;
    tbVector3 m_crawlVelocity;
    int32 m_grace = 0;
    int32 m_turnLock = 0;
    bool m_oriented = false;
    int32 m_leaps = 0;
};
