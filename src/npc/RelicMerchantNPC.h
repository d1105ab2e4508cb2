#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class FollowerHangBehavior;
class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// The merchant at the end of a relic course: he sells the relic his spawn point names through
/// a one-item shop, and once it is bought he cheers and the level's door ("PF_DOOR") rises.
/// Variants: "END" (the course's last merchant), "dialogOff" (a wind-up merchant who stands
/// switched off until the hero winds his key with hits) and "ghost" (unseen until a hero comes
/// near; he fades out again when the heroes walk away).
class RelicMerchantNPC final : public NPCEntity, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 326;
    enum State : int32 {
        kState_Idle = 0,
        kState_Aware = 1,
        kState_Bought = 2,
        kState_WalkToBalloon = 3,
        kState_Jump = 4,
        kState_Hang = 5,
        kState_Off = 6,
        kState_Wound = 7,
        kState_SwitchOn = 8,
        kState_Move = 9,
        kState_GhostHidden = 10,
        kState_PhaseIn = 11,
        kState_PhaseOut = 12,
    };
    /// The session flag under which relic prices are drawn at random.
    static constexpr int32 kSessionFlag_RandomPrice = 98;
    static constexpr int32 kMinRandomPrice = 500, kRandomPriceSpread = 9500;
    static constexpr f32 kDefaultOpenHeight = 4.0f;
    static constexpr f32 kTileUnits = 1.6f;
    /// A ghost shows for a hero this close across (and not below him), and fades once the
    /// nearest hero is this far away for kPhaseOutTime.
    static constexpr f32 kGhostShowX = 6.4f, kGhostLeaveX = 5.6f, kPhaseOutTime = 0.8f;
    /// The key winds for attacks of these types only.
    static constexpr int32 kAttack_Wind = 4, kAttack_WindStrong = 40, kAttack_Knockback = 34;
    static constexpr uint32 kHitFlags_Wind = 33, kHitFlags_Other = 0x800001;
    static constexpr f32 kWindAfter = 0.5f;
    /// The wind runs down this many times as fast as it builds.
    static constexpr f32 kUnwindRate = 2.0f;
    static constexpr f32 kDoorTime = 2.0f;

    RelicMerchantNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RelicMerchantNPC() override;
    RelicMerchantNPC(const RelicMerchantNPC&) = delete;
    RelicMerchantNPC& operator=(const RelicMerchantNPC&) = delete;

    void Update(float dt) override;
    /// 1 when a talk ends (a purchase moves him to his cheer), 3 when the shop opened; other
    /// codes go to the base.
    void OnEvent(int32 code) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override { NullifyHitDamage(attack); }
    void OnDamaged(const AttackData& attack) override;

    /// The price the merchant asks: the spawn point's, or under the random-price flag the one
    /// the level already drew (`stored`, 0 for none) or a fresh draw.
    static int32 ChoosePrice(int32 pointPrice, bool randomFlag, int32 stored, uint32 draw);

    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetItemId() const { return m_itemId; }
    int32 GetPrice() const { return m_price; }
    bool IsBought() const;
    bool IsEnd() const { return m_end != 0; }
    bool IsDoorOpening() const { return m_doorOpening != 0; }
    f32 GetDoorTravel() const { return m_doorTravel; }
    f32 GetDoorOffset() const { return m_doorOffset; }
    f32 GetSpin() const { return m_spin; }
    f32 GetWindTime() const { return m_windTime; }
    CombatCore& GetCombat() { return m_combat; }
    /// Hanging from the rope of the balloon the king carries.
    bool IsHanging() const { return GetState() == kState_Hang; }
    const FollowerHangBehavior* GetRide() const { return m_ride; }

private:
    void SetKey(const char* key);
    void SetKeyFromPoint(const char* property);
    /// The relic he sells; one the heroes already carry marks him bought.
    void ReadLootItem(tbSpawnPoint* point);
    /// His first state; a switched-off merchant takes hits from here on.
    int32 ChooseFirstState(tbEnv* env);
    void SetPrice(tbSpawnPoint* point);
    void AddRide(tbSpawnPoint* point);
    void FindDoor(tbEnv* env, tbSpawnPoint* point);
    void GrantRelic();
    void UpdateDoor(f32 dt);
    /// Moves the door's collision bodies to `offset` above where they were built.
    void PlaceDoorBodies(f32 offset);
    void UpdateSpinSpeed(f32 dt);
    void UpdateMove(f32 dt);
    void StepBody(f32 dt);
    void UpdateOffVariant(f32 dt, tbAnimComponent* anim);
    void UpdateAware(f32 dt);
    void UpdateBought(tbAnimComponent* anim);
    void UpdateWound(f32 dt, tbAnimComponent* anim);
    void SnapToFloor();
    f32 NearestHeroDistanceX(bool* aboveOrLevel) const;
    void PlaySound(int32 event);
    /// Whether a rope balloon is on the screen.
    bool RopeBalloonPresent() const;
    /// Sets off for the king's balloon once it is ready to take riders.
    void CheckRopeBalloon();
    /// Follows the ride's steps (walk, leap, hang); back to standing when the balloon went.
    void UpdateRide();

    tbSoundComponent* m_sound = nullptr;
    /// The walk, leap and hang onto the king's balloon (owned by the actor).
    FollowerHangBehavior* m_ride = nullptr;
    uint8 m_doorOpening = 0;
    int32 m_doorLayer = -1;
    int32 m_doorCollision = -1;
    static constexpr int32 kMaxDoorBodies = 8;
    tbVector3 m_doorBase[kMaxDoorBodies];
    int32 m_doorBodyCount = 0;
    f32 m_doorTravel = 0.0f;
    f32 m_doorOffset = 0.0f;
    f32 m_doorTime = 0.0f;
    tbStateComponent m_state;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    f32 m_moveTween = 0.0f;
    uint8 m_offVariant = 0;
    uint8 m_ghost = 0;
    uint8 m_switchedOn = 0;
    uint8 m_purchasePending = 0;
    uint8 m_idleSaid = 0;
    f32 m_energy = 0.0f;
    f32 m_spin = 0.0f;
    f32 m_spinImpulse = 0.2f;
    f32 m_spinMax = 1.0f;
    f32 m_windTime = 0.0f;
    f32 m_phaseOutTimer = 0.0f;
    f32 m_shakeTimer = 0.0f;
    uint8 m_end = 0;
    int32 m_itemId = 0;
    int32 m_price = 0;
    CombatCore m_combat;
    tbVector3 m_animBase;
};
