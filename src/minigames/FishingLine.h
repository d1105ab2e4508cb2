#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class FishingLineParts;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSpawnPoint;

/// The line a hero casts with the fishing rod. The hook drops from the rod tip into the pit,
/// waits below the screen for a bite, is hooked by a press during the bite and reels the catch
/// up; it reels in empty when it hits a wall, leaves the sides of the view, rests on the ground
/// or lands on something, and on a press outside the bite. Entity type 189.
class FishingLine : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 189;
    enum State : int32 {
        kState_Casting = 0,
        kState_FlyingOut = 1,
        kState_Landed = 2,
        kState_Waiting = 3,
        kState_Reeling = 4,
        kState_Done = 5,
    };
    /// The category the hook body carries while it can hold a catch.
    static constexpr uint32 kHookCategory = 0x2000;
    /// What the hook collides with: level ground, blocks and objects.
    static constexpr uint32 kHookMask = 0x285;
    /// The rod tip lies this far below the hero sprite's line origin.
    static constexpr f32 kTipDrop = 1.6f;
    /// The session modifiers of a fast rod and of a sure small catch.
    static constexpr int32 kSession_FastLine = 184;
    static constexpr int32 kSession_SureCatch = 266;
    /// The entity type of the lava and goo pools.
    static constexpr int32 kPoolTypeKey = 61;

    /// (screen, the hero, his sprite, the sprite's "fishingLineOrigin" offset, his attack mask,
    /// his player index). The hero keeps the line as a child.
    FishingLine(tbEnv* env, tbActor* hero, tbAnimComponent* heroSprite, const tbVector3& originOffset,
                uint32 heroAttackMask, int32 player);
    ~FishingLine() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The hook rests: on something it landed on, or waiting below the screen.
    bool IsResting() const { return GetState() == kState_Landed || GetState() == kState_Waiting; }
    bool IsReeling() const { return GetState() == kState_Reeling; }
    bool IsDone() const { return GetState() == kState_Done; }
    /// A bite runs: a press now hooks the catch.
    bool IsBiting() const { return GetState() == kState_Waiting && m_waitTimer <= 0.0f && m_biteTimer > 0.0f; }
    bool IsHooked() const { return m_hooked; }

    /// The hero's press while the line rests: during a bite it hooks the catch; in state 3 it
    /// reels in either way; in other states it does nothing.
    void TryHook();
    /// Reels in from any state (blocks struck by the hook call it).
    void Retract();
    /// The hook struck something (its parts report it): a kill marks the rod's sub-weapon, and
    /// a strike while flying out reels the line in unless the struck thing lets it pass.
    void OnAttackLanded(uint32 hitFlags, bool passes);
    FishingLineParts* GetParts() const { return m_parts; }
    tbActor* GetHero() const { return m_hero.Get(); }
    /// The fishing spot the hook passed.
    void SetFishingSpot(tbSpawnPoint* spot) { m_spot = spot; }

    /// The catch of a spot-less cast for a draw: two in eleven trash, four small, three medium,
    /// one more trash, one large.
    static int32 RandomCatchKind(uint32 draw);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetPlayer() const { return m_player; }
    int32 GetCatchKind() const { return m_catchKind; }
    f32 GetLineLength() const { return m_lineLength; }
    f32 GetWaitTimer() const { return m_waitTimer; }
    f32 GetBiteTimer() const { return m_biteTimer; }
    tbSpawnPoint* GetSpot() const { return m_spot; }
    tbPhysicsCharacterBox2D* GetHookBody() const { return m_hookBody; }
    const tbVector3& GetOriginOffset() const { return m_originOffset; }
    f32 GetFacing() const { return m_facingLeft ? -1.0f : 1.0f; }
    uint32 GetAttackMask() const { return m_attackMask; }
    /// The hook strikes from a twelfth of a second into the cast.
    bool IsAttackOn() const { return m_attackOn; }
    /// The hero's animation, whose colour the rod and the line take.
    tbAnimComponent* GetHeroSprite() const { return m_heroSprite; }
    /// The rod tip: the hero's position plus the origin offset, lowered by the tip drop.
    tbVector3 GetTip() const;

private:
    void UpdateLine();
    void UpdateSegments();
    void ChooseCatch();
    bool OverLavaPool() const;
    bool Fast() const;
    void PlaySound(int32 event);
    tbActor* Hero() const { return m_hero.Get(); }

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    FishingLineParts* m_parts = nullptr;
    tbPhysicsCharacterBox2D* m_hookBody = nullptr;
    tbActorRef m_hero;
    tbAnimComponent* m_heroSprite;
    tbVector3 m_originOffset;
    uint32 m_attackMask;
    int32 m_player;
    bool m_facingLeft = false;
    bool m_attackOn = false;
    bool m_hooked = false;
    f32 m_groundTimer = 0.0f;
    f32 m_lineLength = 0.0f;
    f32 m_waitTimer = 0.0f;
    f32 m_biteTimer = 0.0f;
    tbSpawnPoint* m_spot = nullptr;
    int32 m_catchKind = 16;
};
