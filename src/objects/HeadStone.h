#pragma once

#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class LightningFlashComponent;
class tbAnimComponent;
class tbSoundComponent;

/// A grave stone of the graveyards. Struck, it shakes and throws out debris, half of the time
/// lets a ghost rise from it (while fewer than three have risen on the screen), then crumbles
/// into puffs of dust and stays gone.
class HeadStone : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 134;
    static constexpr int32 kGhostTypeId = 136;
    static constexpr const char* kBundle = "objects/grave.anb";
    static constexpr const char* kKingDefenseBox = "defense_collision_zova";
    enum State : int32 { kState_Standing = 0, kState_Shaken = 1, kState_Crumbled = 2 };
    static constexpr int32 kTypeCount = 4;
    static constexpr int32 kMaxGhosts = 3;
    static constexpr f32 kGhostRise = 2.4f;
    static constexpr f32 kDebrisTime = 0.3f;
    static constexpr f32 kShakeTime = 0.4f;
    static constexpr f32 kDepth = 4.0f;
    static constexpr uint32 kDefenseMask = 4;

    static constexpr uint32 kAnswer_Thrust = 0x41;
    static constexpr uint32 kAnswer_DashSlash = 0x40001;
    enum Sound : int32 { kSound_Crumble = 199 };

    /// A negative x of `extents` faces it left.
    HeadStone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);
    ~HeadStone() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    /// Its one point of health goes with the first whole-point hit, which shakes it all the same.
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// "TYPE" 0 to 3 (anything else 0) and its sequence; odd types are tall.
    static int32 ReadType(const tbSpawnPoint* point);
    static const char* GetSequence(int32 type);
    static bool IsTall(int32 type) { return (type & 1) != 0; }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetStoneType() const { return m_type; }
    bool RaisesNoGhost() const { return m_noGhost; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void RaiseGhost();

    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    int32 m_type = 0;
    bool m_tall = false;
    bool m_noGhost = false;
    tbListNode m_registryNode;
};
