#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// One animation played at a point, chosen by a row of the effect table or named by bundle
/// and sequence; it removes itself once its counted sequence has played (or its lifetime ends).
/// A few types move in their own way: a splash that sits on a hero's head, poofs that rise or
/// sink, flames that float up, and a falling creature with a body of its own.
class AnimEffect : public tbActor {
public:
    static constexpr int32 kTypeKey = 470;
    /// The type of an effect built from a bundle path.
    static constexpr int32 kType_Bundle = -1;

    AnimEffect(tbEnv* screen, const tbVector3& position, int32 type, bool faceLeft);
    AnimEffect(tbEnv* screen, const tbVector3& position, const char* bundle, const char* sequence, int32 frameSetOption,
               bool faceLeft);

    void Update(float dt) override;

    void SetDepth(f32 z);
    /// The anim's z offset.
    f32 GetDepth() const;
    void SetAnimOffset(f32 x, f32 y);
    void FaceLeft();
    /// Follows another actor's transform (a moving enemy's) instead of its own. The actor is
    /// watched: once it is gone the effect stays where it was last drawn.
    void FollowTransform(tbActor* target);
    /// The actor followed (null when it follows its own transform or the actor is gone).
    tbActor* GetFollowed() const { return m_followed.Get(); }
    /// Lit and darkened with the level's lightning.
    void AddLightningFlash();
    void UseWaterPalette();

    /// `count` effects round the centre, alternating the even and odd bundle, each turned to
    /// face outward, added to the screen; a flag bit other than 0 is set on each.
    static void SpawnRing(tbEnv* screen, const tbVector3& centre, f32 radius, int32 count, const char* evenBundle,
                          const char* evenSequence, const char* oddBundle, const char* oddSequence, uint32 flagBit);

    /// Loads a bundle into an effect's sprite when the data has it; a missing bundle is
    /// logged (once per path) and leaves the sprite empty, so the effect ends at once.
    static bool LoadBundle(tbAnimComponent* anim, const char* path, bool frameSetOption = false);
    /// At a battle's end a versus shot goes up in a puff (effect type 0, running on through a
    /// slowed screen) and is removed; false, with nothing done, off a battle screen.
    static bool PuffAway(tbActor& shot);
    /// Plays the sequence when it is there; otherwise the sprite counts as played through.
    static void PlayOrEnd(tbAnimComponent* anim, bool loaded, const char* sequence, int32 loops);

    /// The seconds before it starts (hidden and frozen until then).
    void SetDelay(f32 seconds) { m_startDelay = seconds; }
    /// Drifts by this many units per second.
    void SetVelocity(const tbVector3& velocity) { m_velocity = velocity; }
    /// Removed after this many seconds (0: when its sequence ends, as its type says).
    void SetLifetime(f32 seconds) { m_lifetime = seconds; }
    f32 GetDelay() const { return m_startDelay; }
    int32 GetEffectType() const { return m_type; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetPhysics() const { return m_physics; }
    f32 GetRiseSpeed() const { return m_riseSpeed; }

    /// How many effects were ever made, and the last one's type.
    static uint32 GetCreatedCount() { return s_createdCount; }
    static int32 GetLastType() { return s_lastType; }

    // Creators set these after construction.
    f32 m_startDelay = 0.0f;
    bool m_blink = false;
    f32 m_blinkTimer = 0.0f;
    f32 m_blinkPeriod = 1.0f / 30.0f;
    f32 m_lifetime = 0.0f;
    tbVector3 m_velocity;
    bool m_removeWhenDone = true;

private:
    void Begin(const tbVector3& position);
    void ApplyFaceLeft();
    void UpdateType(float dt);
    void StickToHero();
    void ReturnToOwnTransform();

    tbAnimComponent* m_anim = nullptr;
    int32 m_type = kType_Bundle;
    f32 m_riseSpeed = 0.0f;
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    tbActorRef m_followed;
    bool m_followingOther = false;

    static uint32 s_createdCount;
    static int32 s_lastType;
};
