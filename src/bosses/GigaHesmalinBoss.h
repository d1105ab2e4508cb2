#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The giant hesmalin the players fight after her first defeat. Her fight is not built: she
/// stands inert in her opening state and only answers what her companion, the giant reriru
/// vovade, asks of her; a scene or a test writes her goal, signals and wishes.
class GigaHesmalinBoss final : public tbActor {
public:
    static constexpr int32 kTypeKey = 173;
    static constexpr int32 kState_Start = 18;

    GigaHesmalinBoss(tbEnv* env, const tbVector3& position, bool skipIntro);
    ~GigaHesmalinBoss() override;

    /// The giant hesmalin standing now (null: none); her fireballs aim through it.
    static GigaHesmalinBoss* s_instance;
    /// The player her shots fly at: the nearest living one (null: none).
    tbActor* GetTargetActor() const;

    /// Made on the world's gameplay screen in state 18; null without one.
    static GigaHesmalinBoss* Spawn(const tbVector3& position, bool skipIntro);
    static GigaHesmalinBoss* SpawnOn(tbEnv* env, const tbVector3& position, bool skipIntro);

    f32 GetCompanionRestX() const { return m_restX; }
    f32 GetCompanionWanderX() const { return m_wanderX; }
    bool WantsDizadiPlatformAt(f32 x) const;
    bool HasNoCompanionGoal() const { return m_companionGoalX < 0.0f; }
    int32 GetState() const { return m_bossState; }
    bool SkipsIntro() const { return m_skipIntro; }

    /// Negative: no goal for the companion.
    f32 m_companionGoalX = -1.0f;
    uint8 m_blockSignal = 0;
    uint8 m_bounceFlag = 0;
    f32 m_restX = 0.0f;
    f32 m_wanderX = 0.0f;
    /// A shield platform is wanted within 1.6 of this x (negative: none).
    f32 m_platformWishX = -1.0f;

private:
    int32 m_bossState = kState_Start;
    bool m_skipIntro = false;
};
