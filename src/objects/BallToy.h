#pragma once

#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BallToyOwner;
class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The toy ball of the ball game and of a few scenes: heroes knock it about with their
/// attacks, it flies until it meets something and pops on its first contact. A splitter bursts
/// into five small balls when struck. It is made by code only; its type key lets the scoring
/// bumpers recognise it. Its owner (the behaviour that threw it) hears once when it leaves
/// play, however it goes.
class BallToy : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 183;
    enum State : int32 { kState_InPlay = 0, kState_Held = 1, kState_Pop = 2 };

    static constexpr const char* kBundle = "objects/ballToy.anb";
    static constexpr const char* kSplitterPalette = "palettes/enemy_damage.png";
    static constexpr f32 kHalfSize = 0.45f;
    static constexpr f32 kHealth = 1.0f;
    static constexpr uint32 kDefenseMask = 2;
    static constexpr uint32 kBodyMask = kPhysCategory_Level | kPhysCategory_Platform;
    static constexpr f32 kFreeGravity = -18.0f;
    static constexpr f32 kOwnedGravity = -9.0f;
    static constexpr f32 kOwnedFallCap = -7.0f;
    static constexpr f32 kHoldTime = 1.5f;
    static constexpr f32 kSplitterPaletteShift = 0.05f;

    static constexpr uint32 kAnswer_Knock = 0x101;
    static constexpr uint32 kAnswer_Thrust = 0x21;

    enum Sound : int32 { kSound_Hit = 278, kSound_Split = 279, kSound_SplitterHeld = 280 };

    /// A ball without an owner is free: it is knocked gently and falls faster.
    BallToy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, BallToyOwner* owner, bool faceLeft,
            bool splitter);
    ~BallToy() override;

    void Update(float dt) override;

    void SetVelocity(const tbVector3& velocity);
    /// Flies off unhittable with that velocity.
    void Launch(const tbVector3& velocity);
    void Hold();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    /// Its one point of health goes with the first whole-point hit: that hit is a hit like
    /// any other, or the ball would ignore every swing of a hero.
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsFree() const { return m_free; }
    bool IsSplitter() const { return m_splitter; }
    bool IsNoHit() const { return m_noHit; }
    BallToyOwner* GetOwner() const { return m_pOwner; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    f32 GetPaletteShift() const { return m_paletteShift; }
    /// For one frame a contact does not pop it.
    void KeepAliveThisFrame() { m_keepAlive = true; }

private:
    friend class BallToyOwner;
    /// The owner goes first: the link is dropped without a word.
    void ForgetOwner();
    /// Tells the owner once that the ball left play.
    void TellOwnerGone();
    void SetGravity(f32 gravity);
    void Split();

    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    bool m_keepAlive = false;
    BallToyOwner* m_pOwner = nullptr;
    tbListNode m_ownerLink;
    tbStateComponent m_state;
    bool m_splitter;
    f32 m_paletteShift = 0.0f;
    bool m_free;
    bool m_noHit = false;
    /// A launch's velocity, given again after the state's entry so that it keeps its rise.
    bool m_hasLaunch = false;
    tbVector3 m_launchVelocity;
};
