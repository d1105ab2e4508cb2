#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbEnv;

/// The giant mirror boss of the versus story, in the least form the fighters need: a point the
/// swallowed, transforming and grabbed fighters are drawn to, the player it holds and whether it
/// is beaten. The fight itself is not built, so no level makes one: only tests place a boss, and
/// the global stays null in a run.
class GigaMirrorBoss : public tbActor {
public:
    /// The boss's state in which it lies beaten.
    static constexpr int32 kState_Defeated = 22;

    explicit GigaMirrorBoss(tbEnv* env);
    ~GigaMirrorBoss() override;

    /// The boss of the screen (null when there is none).
    static GigaMirrorBoss* GetInstance() { return s_instance; }
    /// The current or previous state is the beaten one and the story's flag is clear; false
    /// when there is no boss.
    static bool IsDefeatedState();
    /// The story flag that keeps a beaten boss counted as fighting (its closing scene).
    static void SetClosingFlag(bool on) { s_closingFlag = on; }

    /// The player the boss holds, -1 none.
    int32 GetHeldPlayer() const { return m_heldPlayer; }
    void SetHeldPlayer(int32 index) { m_heldPlayer = index; }
    void SetBossState(int32 state) {
        m_previousState = m_bossState;
        m_bossState = state;
    }
    int32 GetBossState() const { return m_bossState; }

private:
    static GigaMirrorBoss* s_instance;
    static bool s_closingFlag;
    int32 m_heldPlayer = -1;
    int32 m_bossState = 0;
    int32 m_previousState = 0;
};
