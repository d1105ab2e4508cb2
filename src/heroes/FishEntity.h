#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/Pickup.h"

class Player;
class WaterListener;
class tbEnv;
class tbSpawnPoint;

/// A fish brought up by fishing or thrown out of an exploding enemy: it flops on land, swims in
/// water, leaps away into the background when nobody takes it, and heals or pays the hero who
/// does. Trash only hops and blinks out; the three ichor fish are not taken by touch but offer
/// to fill the hero's chalice.
class FishEntity : public Pickup {
public:
    enum State : int32 { kState_Flopping = 0, kState_LeapAway = 36, kState_Swimming = 37 };
    static constexpr const char* kBundle = "objects/fish.anb";

    /// Null, and said in the log, for a kind without a catch row (0 to 15 have one).
    static FishEntity* Make(tbEnv* env, tbSpawnPoint* spot, const tbVector3& position, const tbVector3& direction,
                            int32 kind);
    /// A negative `direction` x faces it left. The kind must have a catch row (see Make).
    FishEntity(tbEnv* env, tbSpawnPoint* spot, const tbVector3& position, const tbVector3& direction, int32 kind);
    ~FishEntity() override;

    void Update(float dt) override;
    bool ApplyTo(Player* collector) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    void SetOwner(int32 playerIndex) { m_owner = playerIndex; }
    int32 GetOwner() const { return m_owner; }
    tbSpawnPoint* GetSpot() const { return m_spot; }
    bool IsInWater() const { return m_inWater; }
    bool HasTalked() const { return m_talked; }
    bool OffersFill() const { return m_filled; }
    /// The ichor fish of kinds 4 to 6.
    bool IsChaliceFish() const { return m_kind >= 4 && m_kind <= 6; }
    /// Fish a hero can neither touch nor draw in: the ichor fish and trash.
    bool IsUntouchable() const { return IsChaliceFish() || m_kind == kKind_Trash; }
    f32 GetFacingSign() const { return IsFacingLeft() ? -1.0f : 1.0f; }
    WaterListener* GetWaterListener() const { return m_water; }

private:
    static constexpr int32 kKind_Trash = 9;
    void UpdateWater();
    void UpdateFlopping();
    void UpdateAirborne();
    void UpdateOnHook();
    void UpdateSwimming();
    /// The ichor fish's talk and, after it, the fill; true while the base update must wait.
    bool UpdateChalice();
    void PourIchor();
    void Blink();
    void FaceTo(bool left);

    int32 m_kind;
    /// The fishing spot that gave the fish, or null.
    tbSpawnPoint* m_spot;
    int32 m_owner = -1;
    tbVector3 m_startPosition;
    bool m_inWater = false;
    bool m_talked = false;
    bool m_filled = false;
    f32 m_swimTimer = 0.2f;
    f32 m_fishBlinkTimer = 0.0f;
    WaterListener* m_water = nullptr;
};
