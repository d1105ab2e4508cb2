#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbGameCamera;
class gkEnvPlayer;

/// A glass holder floating in the air of versus battles with an apple, a carrot, a bomb or a
/// gem inside: hits knock it about, and when its health is gone the glass breaks and the
/// contents drop.
class FloatingGemPickup : public tbActor, public CombatListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 302;
    enum Contents : int32 {
        kContents_Apple = 0,
        kContents_Carrot = 1,
        kContents_Bomb = 2,
        kContents_Gem = 3,
        kContents_Random = 4
    };
    enum BreakState : int32 { kWhole = 0, kBroken = 1, kDropped = 2 };
    static constexpr const char* kBundle = "objects/flyingGemHolder.anb";
    static constexpr const char* kBossBundle = "objects/gemHolderBoss.anb";
    static constexpr f32 kHealth = 3.0f;

    FloatingGemPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FloatingGemPickup() override;

    /// "LOOTDROP": "APPLE", "CARROT", "BOMB", "GEM" or "RANDOM" (4); anything else, or no key,
    /// holds a gem.
    static int32 ReadContents(const tbSpawnPoint* point);

    void Break();
    void GiveGemTo(gkEnvPlayer* player);
    void SetBossLook();
    int32 GetHitsTaken() const;
    int32 GetContents() const { return m_contentsKind; }
    int32 GetBreakState() const { return m_breakState; }
    int32 GetKiller() const { return m_killer; }
    const tbVector3& GetPush() const { return m_push; }
    CombatCore* GetCombat() const { return m_combat; }
    void SetNoDamage(bool on) { m_noDamage = on; }

    // tbActor.
    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact&) override {}
    void OnCollisionEnd(const tbCollisionContact&) override {}
    bool CanCollide(const tbCollisionContact& contact) override;

private:
    /// A rebound's share band (lo to hi) of the knock's bounded speeds across (u) and up (v), and
    /// whether anything threw the holder back this frame.
    struct Rebound {
        f32 lo = 0.0f, hi = 0.0f, u = 0.0f, v = 0.0f;
        bool hit = false;
    };

    void DropContents();
    void Move(f32 dt);
    Rebound StartRebound() const;
    void ReboundOffBody(Rebound& r);
    void ReboundOffView(const tbGameCamera& camera, Rebound& r);
    void EscapePin(const tbGameCamera& camera, const f32 atY, const f32 pushedTo);
    void ReboundOffViewTopOrBottom(const tbGameCamera& camera, const f32 atY, const bool up, const bool down,
                                   Rebound& r);
    void CountBounces(const f32 dt, const bool rebound);
    void PlaceContents(const char* bundle);

    tbPhysicsComponentBox2D* m_body = nullptr;
    tbAnimComponent* m_holder = nullptr;
    tbAnimComponent* m_crack = nullptr;
    tbAnimComponent* m_contents = nullptr;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    int32 m_contentsKind = kContents_Gem;
    tbVector3 m_push;
    f32 m_pushDecayX = 8.0f, m_pushDecayY = 8.0f;
    int32 m_breakState = kWhole;
    int32 m_killer = -1;
    bool m_bossLook = false;
    bool m_noDamage = false;
    f32 m_spinTime = 0.0f;
    f32 m_bounceTimer = 0.0f;
    int32 m_bounceCount = 0;
    f32 m_squeezeSign = 0.0f;
    tbVector3 m_homeOffset;
};
