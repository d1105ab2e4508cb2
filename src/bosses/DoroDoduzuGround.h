#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// One pillar-topped floor block of a breakable boss floor. It wobbles up past its home height,
/// settles back level, a step up or down (or far below as a pit, where it stops being solid),
/// and can rise high out of the way. The reworked king boss builds his throne-room floor from a
/// row of twelve and ripples them with his slam; the tower style, with wider gaps, is the rival
/// knight's tower floor of five.
class DoroDoduzuGround final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 255;
    static constexpr int32 kRowCount = 12;
    static constexpr int32 kTowerCount = 5;
    static constexpr int32 kStyle_King = 0, kStyle_Tower = 1;
    static constexpr const char* kKingBundle = "enemies/doroDoduzuGround.anb";
    static constexpr const char* kTowerBundle = "enemies/doderUvedirTowerGround.anb";
    /// A piece this far below home is a pit: it no longer collides.
    static constexpr f32 kPitDepth = 3.2f;
    static constexpr f32 kStep = 1.6f;

    enum State : int32 { kState_WobbleUp = 0, kState_Settle = 1, kState_Standing = 2, kState_RiseHigh = 3 };

    DoroDoduzuGround(tbEnv* env, const tbVector3& position, int32 index, int32 style);
    ~DoroDoduzuGround() override;

    struct RowDef {
        f32 spacing = 0.0f;
        tbVector3 offset;
        bool standing = false;
        bool raise = false;
        int32 style = 0;
    };
    /// Twelve pieces side by side from the left of the view at `point` (`spacing` apart, moved by
    /// `offset`), added to `env`; odd pieces 1.6 higher with `raise`. Standing pieces start in
    /// state 2; the others wait with odd ones due to drop 1.6. Answers the pieces made, in order.
    static std::vector<DoroDoduzuGround*> CreateRow(tbEnv* env, const tbVector3& point, const RowDef& def);
    /// The tower's five pieces: 8.8 apart after the second and third, 6.4 apart elsewhere.
    static std::vector<DoroDoduzuGround*> CreateTowerRow(tbEnv* env, const tbVector3& point, const tbVector3& offset,
                                                         bool raise, int32 style);
    /// The sprite a piece of `style` at `index` shows.
    static const char* SequenceFor(int32 style, int32 index);
    /// How far right of the tower row's first piece piece `index` stands.
    static f32 TowerOffsetX(int32 index);

    /// Wobbles up after `delay` seconds, then settles (to a pit with `hole`); ignored while
    /// already wobbling up.
    void StartRipple(f32 delay, bool hole);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    void Update(float dt) override;

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetIndex() const { return m_index; }
    int32 GetStyle() const { return m_style; }
    bool IsHole() const { return m_hole; }
    f32 GetDelay() const { return m_delay; }
    f32 GetDropOffset() const { return m_dropOffset; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetPathEnd() const { return m_pathEnd; }
    tbAnimComponent* GetSprite() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    /// Solid while not sunk into a pit.
    bool IsSolid() const { return m_solid; }

private:
    void StartPath(const tbVector3& to, uint32 curve, f32 seconds);
    void FollowPath(f32 dt, bool waitForDelay);
    void SetSolid(bool solid);
    void MoveTo(const tbVector3& p, f32 dt);

    tbStateComponent m_state;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    tbCameraShakeRandom m_tremble;
    tbTween m_path;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_pathStart, m_pathEnd;
    tbVector3 m_home;
    tbVector3 m_spriteBase;
    f32 m_delay = 0.0f;
    f32 m_dropOffset = 0.0f;
    int32 m_index = 0;
    int32 m_style = kStyle_King;
    bool m_hole = false;
    bool m_solid = true;
};
