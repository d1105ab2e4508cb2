#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class EndlessSpawner;
class tbSoundComponent;

/// The marker a managed spawn goes through: a warning sound at the spawner's place for 1.8 s
/// (longer for a deciding gem), then the spawner's entity, whose life the warning shares so
/// that the spawner manager counts it as alive.
class EndlessSpawnWarning : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 464;
    enum State : int32 { kState_Warning = 0, kState_Spawned = 1 };
    static constexpr f32 kDuration = 1.8f;
    static constexpr f32 kRingRate = 0.4f;
    static constexpr f32 kEffectRise = 0.96f;
    static constexpr f32 kSoundRepeatGap = 0.075f;
    static constexpr int32 kSound_Warning = 857;
    static constexpr int32 kSound_GemPop = 285;
    static constexpr int32 kSound_Spawned = 286;

    /// Answers whether a scene (the giant mirror's) blocks spawns this frame; the area that
    /// owns the scene installs it.
    using SpawnBlockFn = bool (*)();
    static void SetSpawnBlock(SpawnBlockFn fn);
    /// Whether a type is a versus treasure (a gem); the versus area installs the test.
    using TreasureTestFn = bool (*)(int32 type);
    static void SetTreasureTest(TreasureTestFn fn);
    static bool IsTreasureType(int32 type);
    /// The sparkles, bursts and the popping gem, made by the areas that own effects and pickups;
    /// without them a warning shows nothing and its gems stay where they appear.
    struct EffectHooks {
        /// Ten debris sparkles circling `centre` for `seconds`, turning at `rate`.
        void (*ring)(tbEnv* env, const tbVector3& centre, f32 rate, f32 seconds) = nullptr;
        /// A four-piece debris burst; `warningPalette` for the one that ends a warning.
        void (*burst)(tbEnv* env, const tbVector3& at, bool warningPalette) = nullptr;
        /// An unwarned gem pops out of its place, thrown up with `speedX` sideways.
        void (*popGem)(tbActor* gem, f32 speedX) = nullptr;
    };
    static void SetEffectHooks(const EffectHooks& hooks);
    static constexpr f32 kBurstRise = 0.8f;
    static constexpr f32 kGemPopSpeedX = 5.0f;

    EndlessSpawnWarning(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EndlessSpawner* spawner);
    ~EndlessSpawnWarning() override;

    void OffsetStoredPositions(const tbVector3& offset) override;
    /// A deciding gem: the warning lasts `extraTime` longer and its ring turns at `ringRate`.
    void SetCloseGem(f32 extraTime, f32 ringRate);
    bool IsGemSpawn() const;
    /// The type its spawner makes; 0 once the spawner is gone.
    int32 GetSpawnType() const;
    int32 GetState() const { return m_state.GetState(); }
    tbActor* GetEntity() const { return m_entity.Get(); }
    f32 GetExtraTime() const { return m_extraTime; }
    f32 GetRingRate() const { return m_ringRate; }
    bool IsNoWarning() const { return m_noWarning; }
    const tbVector3& GetEffectPoint() const { return m_effectPoint; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    EndlessSpawner* GetSpawner() const;
    void PlaySound(int32 event);
    void Burst(const tbVector3& at, bool warningPalette);

    tbActorRef m_entity;
    tbActorRef m_spawner;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    f32 m_duration = kDuration;
    f32 m_extraTime = 0.0f;
    f32 m_ringRate = kRingRate;
    tbVector3 m_effectPoint;
    tbVector3 m_spawnOffset;
    bool m_noWarning = false;
    /// The ring waits for the first update, so that a deciding gem's extra time lengthens it.
    bool m_ringShown = false;
};
