#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The gryphon's fireball, which other enemies and bosses throw too: it flies one of eight
/// fixed paths by its mode, cannot be hit, and lives until the screen culls it (a lobbed ball
/// of mode 4 ends itself after landing).
class GryphonProjectile final : public EnemyShot {
public:
    static constexpr const char* kBundle = "enemies/gryphonBall.anb";
    enum Mode : int32 {
        kMode_WaveUp = 0,
        kMode_WaveDown,
        kMode_SlowWaveUp,
        kMode_SlowWaveDown,
        kMode_Lob,
        kMode_Wave,
        kMode_FallSwingRight,
        kMode_FallSwingLeft,
        kModeCount
    };
    /// The modes that follow a sine path: x as a speed or a swing about the start, y likewise.
    struct PathRow {
        f32 speedX;     ///< along the facing, per second; 0 for a swing in x
        f32 swingX;     ///< amplitude of x about the start (signed)
        f32 speedY;     ///< per second; 0 for a swing in y
        f32 swingY;     ///< amplitude of y about the start (signed)
        f32 frequency;  ///< radians per second of the swing
    };
    static const PathRow kPaths[kModeCount];
    static const AttackDef kFireballAttack;
    static constexpr f32 kLobSpeed = 30.0f, kLobLandDepth = 3.1f, kLobSinkTime = 0.1f, kLobSink = 1.6f;
    static constexpr f32 kWaveDrop = 1.6f, kWaveDropRate = 6.0f;

    /// Only the sign of `direction`'s x is used: negative faces it left.
    GryphonProjectile(tbEnv* env, const tbVector3& position, const tbVector3& direction, int32 mode);
    ~GryphonProjectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    /// Mode 5's wave: amplitude, angular frequency and forward speed.
    void SetWaveParams(f32 amplitude, f32 frequency, f32 speed);

    int32 GetMode() const { return m_mode; }
    f32 GetTime() const { return m_time; }
    f32 GetLandTime() const { return m_landTime; }
    const tbVector3& GetStart() const { return m_start; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void UpdateLob(float dt);

    tbVector3 m_start;
    f32 m_time = 0.0f;
    f32 m_landTime = 0.0f;
    int32 m_mode;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_waveFrequency = 5.0f;
    f32 m_waveAmplitude = 5.0f;
    f32 m_speed = 15.0f;
};
