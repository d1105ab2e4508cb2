#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class GigaMirrorBoss;
class GigaMirrorProj;

/// One queued attack of the giant mirror's eyes: it waits out its start delay, then fires the
/// shots of its kind until its time runs out. The boss owns the record and deletes it.
class GigaMirrorAttack {
public:
    /// The kinds: the pupil's spirals (0 down, 1 up), the large eyes' fan (2) and flash volley
    /// (3), alternating lanterns (5), the small eyes' volley (6), backward fireballs (7) and the
    /// mace blob (8).
    enum Kind : int32 {
        kKind_SpiralDown = 0,
        kKind_SpiralUp = 1,
        kKind_Fan = 2,
        kKind_FlashVolley = 3,
        kKind_Lanterns = 5,
        kKind_SmallVolley = 6,
        kKind_Backward = 7,
        kKind_Mace = 8,
    };
    static constexpr f32 kQueueDelay = 0.1f;

    GigaMirrorAttack(GigaMirrorBoss* boss, f32 startDelay, int32 kind);

    /// Sets the running time and first shot by kind and locks the boss's target for that time.
    void Start();
    /// One frame of a running attack.
    void Update(f32 dt);

    /// The speeds of the two maces of one volley: n in 0 to 7 gives 2n (1 for 0), each with a
    /// random sign; the second is drawn again until its speed differs.
    static void DrawMaceSpeeds(f32* first, f32* second);

    f32 timeLeft = 0.0f;
    f32 startDelay = 0.0f;
    int32 kind = 0;
    f32 angle = 0.0f;
    f32 fireTimer = 0.0f;
    f32 warmup = 0.0f;
    f32 turnTimer = 0.0f;
    int32 shotCount = 0;
    tbVector3 aimPoint;
    GigaMirrorBoss* boss = nullptr;
    bool soundOn = false;
    tbListNode node;

private:
    void UpdateSpiral(f32 dt);
    void UpdateFan();
    void UpdateFlashVolley();
    void UpdateLanterns();
    void UpdateSmallVolley();
    void UpdateBackward();
    void UpdateMace();
    /// The aim point renewed: a random fighting human, or the camera without one.
    void RenewAim();
    void Shake() const;
    /// A shot of projectile kind `projKind`; added to the screen, or under the boss when
    /// `attached`; null (skipped) when it cannot be made.
    GigaMirrorProj* Fire(const tbVector3& at, const tbVector3& velocity, int32 projKind, bool attached, bool homing,
                         f32 spawnDelay = 0.0f);
    void FlashLarge(int32 eye, bool on);
    void FlashSmall(int32 eye, bool on);
};
