#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/MovingPlatform.h"
#include "scene/tbActorRef.h"

class tbSoundComponent;

/// A moving platform of the rival knight's tower that crushes a player pinned between it and a
/// wall, the floor or the ceiling. It comes to rest with a thud, scrolls its palette while it
/// moves and switches itself off (no body, no attack, hidden) outside the camera's room.
class CrushingPlatform final : public MovingPlatform, public CombatListener {
public:
    static constexpr int32 kTypeKey = 390;
    static constexpr int32 kMaxPlayers = 8;
    static constexpr uint16 kPaletteIndex = 578;
    static constexpr int32 kImpactSound = 162;
    /// The camera's room grown by this much on every side still counts as inside.
    static constexpr f32 kBoundsMargin = 2.2f;
    static const AttackDef kCrushAttack;

    CrushingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                     f32 rotation);
    ~CrushingPlatform() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;

    /// The player of that index is being crushed.
    bool IsPinned(int32 playerIndex) const;
    bool IsSwitchedOn() const;
    bool WasMoving() const { return m_wasMoving; }
    f32 GetPaletteScrollRate() const { return m_paletteScrollRate; }
    f32 GetPaletteScrollOffset() const { return m_paletteScrollOffset; }
    CombatCore& GetCombat() { return m_combat; }
    /// The impact sounds played so far.
    int32 GetImpactCount() const { return m_impacts; }

private:
    void Crush(int32 index, tbActor* player);

    uint16 m_paletteIndex = kPaletteIndex;
    CombatCore m_combat;
    tbActorRef m_contacts[kMaxPlayers];
    tbVector3 m_contactNormals[kMaxPlayers];
    tbActorRef m_pinned[kMaxPlayers];
    tbSoundComponent* m_sound = nullptr;
    bool m_wasMoving = false;
    // Kept here until the anim draws a scrolling palette.
    f32 m_paletteScrollRate = 1.0f;
    f32 m_paletteScrollOffset = 0.0f;
    int32 m_impacts = 0;
    tbVector3 m_lastPosition;
    bool m_hasLastPosition = false;
};
