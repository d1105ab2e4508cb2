#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"
#include "world/tbCameraShakeRandom.h"

class TornadoWarp;

/// A musician of the overworld ("warpVivavo"). When the king arrives by whirlwind he performs a
/// song that shakes him, fills the screen with notes and lights the controllers in colour; when
/// the king holds his proclamation for a second he hands over his paper and opens the nearest
/// whirlwind.
class WarpVivavoBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(WarpVivavoBehavior)

public:
    enum State : int32 { kState_Idle = 0, kState_Song = 1, kState_Paper = 3 };
    static constexpr int32 kWarpSearch = 5;
    static constexpr const char* kAfterTalkKey = "NPC_vivavo_04";
    static constexpr int32 kLightPalette = 39;
    static constexpr int32 kLightPriority = 3;
    static constexpr f32 kSongEnd = 7.5f;

    explicit WarpVivavoBehavior(const Context& context);
    ~WarpVivavoBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    TornadoWarp* GetWarp() const { return m_warp; }
    const tbCameraShakeRandom& GetShake() const { return m_shake; }

private:
    void FindWarp();
    void UpdateSong(f32 dt);
    void SpawnNote();

    tbVector3 m_animOffset;
    tbCameraShakeRandom m_shake;
    f32 m_noteTimer = 0.0f;
    TornadoWarp* m_warp = nullptr;
};
