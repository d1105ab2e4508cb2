#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbSpawnPoint;

/// The whirlwind that carries the king between two whirlwinds of one link id (entity type 385):
/// its art with the intro, intake, out and outro sequences, the pairing by id, the switch that
/// the warp musicians turn it on with, and what the king's whirlwind ride reads of it: whether
/// it plays the ride's sound ("SOUND") and whether it holds the camera ("CAMERA"). The ride draws
/// the king in with PlayIntake and tells it with SetVanish that he has left it.
class TornadoWarp : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 385;
    static constexpr const char* kBundle = "objects/tornado.anb";
    static constexpr const char* kHornBundle = "objects/tornadoWupenk.anb";
    static constexpr int32 kMaxPartnerSearch = 128;
    static constexpr int32 kInLoops = 14;
    static constexpr int32 kOutLoops = 17;
    static constexpr f32 kIntroDepth = 1.7f;
    static constexpr f32 kDepth = 3.0f;
    /// The persistence mode that starts it switched off, waiting for its intro.
    static constexpr uint32 kPersist_Intro = 3;
    /// The box a falling spin strikes it by: it answers the king's spin and takes no harm.
    static constexpr f32 kStrikeHalfX = 1.2f, kStrikeHalfY = 1.6f;
    static constexpr uint32 kDefenseMask = 16;
    static constexpr int32 kSpinAttackType = 4;

    TornadoWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~TornadoWarp() override;

    void Update(float dt) override;

    /// On shows the art; off hides it and the whirlwind takes no one.
    void SetActive(bool on);
    bool IsActive() const { return m_active != 0; }
    /// Switched on with its art playing (a whirlwind made at rest holds its first frame).
    void Activate();
    void PlayIntro();
    void PlayOutro();
    /// The intake while the king is drawn in: "tornadoIn", 14 loops, restarted.
    void PlayIntake();
    /// The king has left it: it blows out ("tornadoOut") at the next update.
    void SetVanish();
    bool IsVanishing() const { return m_vanish != 0; }
    bool HasSound() const { return m_sound != 0; }
    bool HoldsCamera() const { return m_camera != 0; }
    /// "tornadoOut" starts at the next update.
    void StartOut() { m_outCountdown = 1; }
    bool IsPlayingIn() const;
    bool IsPlayingOut() const;
    /// Among the first `count` whirlwinds of the screen the one nearest to `point`; null when none.
    static TornadoWarp* FindNearest(tbEnv* env, const tbVector3& point, uint32 count);
    /// The first other whirlwind of the same link id among the first 128; itself when none or
    /// when its id is negative.
    TornadoWarp* GetPartner();
    /// Its link id is negative: it pairs with no other.
    bool IsUnpaired() const { return m_id < 0; }
    CombatCore* GetCombat() const { return m_combat; }

    // CombatListener: only the king's spin strikes it, harmlessly, and only while it is on.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    int32 GetId() const { return m_id; }
    bool IsIntroMode() const { return m_introMode != 0; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void PlayOnce(const char* name);

    tbAnimComponent* m_anim = nullptr;
    CombatCore* m_combat = nullptr;
    int32 m_id = 0;
    int32 m_outCountdown = 0;
    uint8 m_active = 1;
    uint8 m_introMode = 0;
    uint8 m_sound = 0;
    uint8 m_camera = 0;
    uint8 m_vanish = 0;
};
