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
    static constexpr int32 kDropAttackType = 40;
    /// Its colours: the first palette plus its art id, or plus its link id for ids 0 to 6; any
    /// other tornado takes the last.
    static constexpr int32 kFirstPalette = 588;
    static constexpr int32 kLastPalette = 595;
    /// Vanishing, it blinks for this long after the start and before the end, hidden between.
    static constexpr f32 kBlinkStart = 0.1f;
    static constexpr f32 kBlinkEnd = 0.13333334f;
    /// The art's palette cycles at this many steps a second of the screen's clock.
    static constexpr f32 kPaletteCycleRate = 0.4f;
    /// The palette a tornado of that art id (-1: none) and link id takes.
    static int32 PaletteFor(int32 artId, int32 id);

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
    TornadoWarp* FindPartner();
    /// Its link id is negative: it pairs with no other.
    bool HasNoPartnerId() const { return m_id < 0; }
    /// The hero's travel draws it in: "tornadoIn", 14 loops, restarted.
    void PlayIn() { PlayIntake(); }
    int32 GetPalette() const { return m_palette; }
    f32 GetVanishTime() const { return m_vanishTime; }
    /// Seconds left of the vanish after a blow-out; 0 while it stands.
    f32 GetVanishTimer() const { return m_vanishTimer; }
    CombatCore* GetCombat() const { return m_combat; }

    // CombatListener: only the king's spin strikes it, harmlessly, and only while it is on.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    int32 GetId() const { return m_id; }
    bool IsIntroMode() const { return m_introMode != 0; }
    f32 GetClock() const { return m_clock; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void PlayOnce(const char* name);

    tbAnimComponent* m_anim = nullptr;
    CombatCore* m_combat = nullptr;
    void UpdateVanish(f32 dt);

    int32 m_id = 0;
    int32 m_artId = -1;
    int32 m_palette = kLastPalette;
    f32 m_vanishTime = -1.0f;
    f32 m_vanishTimer = 0.0f;
    /// Seconds it has stood active.
    f32 m_clock = 0.0f;
    int32 m_outCountdown = 0;
    uint8 m_active = 1;
    uint8 m_introMode = 0;
    /// Hidden while the screen holds back objects waiting for their entrance.
    uint8 m_heldBack = 0;
    uint8 m_sound = 0;
    uint8 m_camera = 0;
    uint8 m_vanish = 0;
};
