#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class btPlayer;
class tbAnimComponent;

/// The bonus bubble of a versus match: it floats about the arena holding a battle item, and
/// catches a fighter that is knocked out close by. Struck by a fighter, it pops: its item bursts
/// out and a fighter it holds goes on with its knock-out. A prisoner nobody pops in time is
/// revived when the bubble pops by itself; a bubble that caught nobody pops when its time is up.
class BonusBubbleItem : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 422;
    /// No item inside.
    static constexpr int32 kNoItem = -1;
    /// The bubble's own row in the item table, whose name a fighter it holds or revives shows.
    static constexpr int32 kBubbleItemId = 234;
    static constexpr f32 kRadius = 1.2f;
    /// A knocked-out fighter this close to the bubble's centre is caught.
    static constexpr f32 kCatchRadius = 2.4f;
    /// How long it holds a fighter before it pops and revives it, and how long it floats at all.
    static constexpr f32 kHoldTime = 5.0f, kLifetime = 20.0f;
    static constexpr f32 kDriftSpeedX = 1.6f, kDriftSpeedY = 0.9f, kBobHeight = 0.25f, kBobRate = 2.5f;
    /// The fighters' attacks strike this defence mask (the platters' too).
    static constexpr uint32 kDefenseMask = 20;
    /// The bubble's look, with the held item's own sprite inside.
    static constexpr const char* kBubbleBundle = "objects/digPileBubbles.anb";
    static constexpr const char* kBubbleSequence = "smallBubble";

    BonusBubbleItem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 itemId = kNoItem);
    ~BonusBubbleItem() override;

    void Update(float dt) override;

    /// Takes the fighter in: it is held in the bubble state where the bubble floats.
    void Trap(btPlayer* fighter);
    /// Lets the held fighter go (a revived one flies on as a fairy), lets the item out and leaves.
    void Burst(bool revived);
    btPlayer* GetHeld() const;
    /// Whether this bubble takes the fighter in on its next update: it is free, and the fighter
    /// is knocked out within its reach.
    bool CanCatch(const btPlayer* fighter) const;
    /// A bubble of `env` that catches the fighter next; null when none does.
    static BonusBubbleItem* FindCatcher(tbEnv* env, const btPlayer* fighter);
    int32 GetItemId() const { return m_itemId; }
    f32 GetHeldTime() const { return m_heldTime; }
    /// The pickup that burst out of it (null before it popped or when it held none).
    tbActor* GetReleased() const { return m_released.Get(); }

    /// Builds the item a bubble lets out; installed by the game (the pickups).
    using ItemRelease = tbActor* (*)(tbEnv* env, int32 itemId, const tbVector3& position);
    static void SetItemRelease(ItemRelease release) { s_release = release; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    tbAnimComponent* GetBubbleSprite() const { return m_bubbleSprite; }
    tbAnimComponent* GetItemSprite() const { return m_itemSprite; }

private:
    void TryCatch();
    tbAnimComponent* AddSprite(const char* bundle, const char* sequence, f32 depth);
    void Drift(f32 dt);

    CombatCore m_combat;
    tbActorRef m_held;
    tbActorRef m_released;
    int32 m_itemId;
    tbVector3 m_velocity;
    f32 m_age = 0.0f;
    f32 m_heldTime = 0.0f;
    f32 m_baseY = 0.0f;
    bool m_burst = false;
    tbAnimComponent* m_bubbleSprite = nullptr;
    tbAnimComponent* m_itemSprite = nullptr;
    static ItemRelease s_release;
};
