#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "world/tbCameraShakeRandom.h"

class tbGameCamera;

class tbAnimComponent;
class tbShape;
class tbPhysicsCharacterBox2D;

/// A small flyer that travels on a 45-degree diagonal and bounces off walls and the screen's
/// edges. It hurts and can be killed; its rider form is a moving platform heroes stand on, its
/// bomber form merges into a bomb once a hero comes near, its stone form sleeps in the
/// background until woken, and others wait off screen or for a spawn time. Entity type 58.
class AngleBouncer : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 58;
    static constexpr const char* kBundle = "enemies/angleBouncer.anb";
    static constexpr const char* kRiderBundle = "enemies/hawfelPlatform.anb";
    static constexpr const char* kStoneBundle = "enemies/hawfelStone.anb";
    static constexpr const char* kBomberBundle = "enemies/hawfelBomber.anb";
    enum State : int32 {
        kState_Moving = 15,
        kState_OffScreen = 16,
        kState_SpawnWait = 17,
        kState_Rider = 18,
        kState_Bomber = 19,
        kState_Merge = 20,
        kState_Hurt = 21,
        kState_Held = 22,
        kState_Stone = 23,
        kState_Wake = 24,
    };
    static constexpr f32 kSpeed = 9.0f;
    static constexpr f32 kRiderSpeed = 4.0f;
    static constexpr f32 kBomberSpeed = 7.0f;
    static constexpr f32 kSlowSpeed = 4.0f;
    static constexpr f32 kRidingSpeed = 6.0f;
    static constexpr f32 kEdgeMargin = 1.0f;
    static constexpr f32 kTile = 1.6f;
    static constexpr int32 kMaxRiders = 12;
    static constexpr f32 kBattleLifetime = 16.0f;
    static constexpr f32 kWakeTime = 0.8f;
    static constexpr uint32 kCategory = kPhysCategory_GooRider, kMask = kPhysMask_Solid;
    static constexpr uint32 kRiderCategory = kPhysCategory_Soft,
                            kRiderMask = kPhysCategory_Level | kPhysCategory_Hazard;

    /// The direction after the screen's edges: y turns back moving up within the margin of the
    /// view's top or down within it of the bottom; x likewise at the sides unless `rider`.
    /// Builds the bomb a bomber turns into at `position`, facing left or not, flying sideways at
    /// `velocityX`, whose fire burns `pillarTime` when that is above 0, and adds it to the screen.
    /// The bomb is a boss's: the bosses install it; without it a bomber leaves no bomb.
    using BombMaker = tbActor* (*)(tbEnv* env, const tbVector3& position, bool faceLeft, f32 velocityX, f32 pillarTime);
    static void SetBombMaker(BombMaker maker) { s_bombMaker = maker; }
    /// Where a bomber's bomb starts, from the bouncer's position.
    static constexpr f32 kBombOffset = -0.3f;

    static tbVector3 BounceAtView(const tbVector3& direction, const tbVector3& position, const tbVector3& viewMin,
                                  const tbVector3& viewMax, bool rider);
    /// The direction inside a plain zone: y turns back when the point half a height ahead in y
    /// leaves the zone, x when the point half a width ahead in x does.
    static tbVector3 BounceInZone(const tbVector3& direction, const tbVector3& position, const tbVector3& halfSize,
                                  const tbShape& zone);
    /// The direction after the body's contacts (the physics contact bits): a wall on the side
    /// of travel turns x, a ceiling while rising or the ground while falling turns y.
    static tbVector3 BounceAtContacts(const tbVector3& direction, uint8 contactBits);

    /// `facing`: x above 0 faces left. `summoned`: made by a fighter or a boss, not the level.
    AngleBouncer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                 bool summoned);
    ~AngleBouncer() override;

    void Update(float dt) override;
    /// The palette of that path in the game's palette table; -1 when the table has none.
    static int32 FindPalette(const char* path);
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnCollision(const tbCollisionContact& contact) override;

    tbVector3 GetVelocity() const;
    void AttachToHolder(tbActor* holder);
    void PlaceOnHolder(const tbVector3& point);
    void Release();

    const tbVector3& GetDirection() const { return m_direction; }
    f32 GetSpeed() const { return m_speed; }
    bool IsRider() const { return m_rider; }
    /// The palette table index of the bouncer's form. A rider records its platform palette but
    /// draws in its bundle's own colours, which it cycles.
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    /// A fighter's hawfel takes its team's palette.
    void SetPaletteIndex(int32 index) { m_paletteIndex = index; }
    static constexpr int32 kDefaultPalette = 31;
    static constexpr int32 kRiderPalette = 599;
    /// How fast the palette shift falls, and the rates at which the anim cycles it.
    static constexpr f32 kShiftFall = 0.8f, kIdleRiderShiftFall = 0.5f;
    static constexpr f32 kRiderCycleRate = 5.0f, kBomberCycleRate = 4.0f, kNoCycleRate = 1.0f;
    bool IsBomber() const { return m_bomber; }
    bool IsStone() const { return m_stone; }
    bool IsSingle() const { return m_single; }
    int32 GetRiderCount() const { return m_riderCount; }
    f32 GetTriggerRangeX() const { return m_triggerRangeX; }
    f32 GetTriggerRangeY() const { return m_triggerRangeY; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pCharacter; }
    tbAnimComponent* GetStoneAnim() const { return m_pStoneAnim; }

private:
    /// Its body from the sprite's collision box, with the rider's or the plain filter.
    void CreateBody(tbEnv* env, const tbVector3& position);
    /// Its placed forms and settings from its spawn point's keys.
    void ReadSpawnKeys(tbSpawnPoint& p);
    void ChoosePalette(const tbSpawnPoint* point);
    /// The palette shift falls each frame; a bomber cycles only while it shows its own palette.
    void UpdatePaletteCycle(f32 dt);
    void Move(f32 dt);
    bool TriggerHolds();
    /// Counts the trigger's wait down while it holds; true once it has run out.
    bool TriggerRunsOut(f32 dt);
    tbVector3 ShakeOffset(f32 scale) const;
    /// The merged bomber leaves a bomb in its place.
    void TurnIntoBomb();
    /// Off the screen it waits to be seen once, then appears when it is out of view again.
    void UpdateOffScreen(const tbGameCamera& camera);
    void AppearBesideView(const tbGameCamera* camera);
    void UpdateWake(f32 t, f32 dt);
    void Appear();
    void Hide();

    bool m_enteredScreen = false;
    bool m_slow = false;
    bool m_oneHit = false;
    bool m_single = false;
    bool m_summoned = false;
    tbVector3 m_direction = tbVector3(1.0f, 1.0f, 0.0f);
    tbCameraShakeRandom m_shake;
    tbActor* m_pHolder = nullptr;
    tbAnimComponent* m_pStoneAnim = nullptr;
    bool m_stone = false;
    f32 m_triggerOffsetX = 0.0f;
    f32 m_triggerRangeX = 12.8f;
    f32 m_triggerRangeY = 24.0f;
    f32 m_triggerTime = 0.0f;
    static inline BombMaker s_bombMaker = nullptr;
    bool m_bomber = false;
    f32 m_speed = kSpeed;
    f32 m_bombSpeed = 0.0f;
    f32 m_explosionTime = 0.0f;
    bool m_red = false;
    bool m_rider = false;
    /// The rider's contacts this frame: below, above, right, left.
    bool m_touchBelow = false, m_touchAbove = false, m_touchRight = false, m_touchLeft = false;
    bool m_screenBounded = true;
    bool m_riderCullOnScreen = false;
    int32 m_paletteIndex = kDefaultPalette;
    /// The screen's edges turn it inside zones too.
    bool m_bounceOnScreenInZone = true;
    f32 m_ridingSpeed = kRidingSpeed;
    f32 m_spawnTime = 0.0f;
    tbPhysicsComponentBox2D* m_riders[kMaxRiders] = {};
    int32 m_riderCount = 0;
    f32 m_stunTime = 0.0f;
    f32 m_battleLifetime = 0.0f;
    f32 m_age = 0.0f;
    int32 m_startState = kState_Moving;
    uint32 m_savedCategory = kCategory, m_savedMask = kMask;
    bool m_seenOffScreen = false;
    tbPhysicsCharacterBox2D* m_pCharacter = nullptr;
    tbVector3 m_baseOffset = tbVector3(0.0f, 0.0f, 2.0f);
};
