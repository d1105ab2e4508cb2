#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "player/Player.h"

class tbEnv;
class tbSpawnPoint;

/// The hero of the player tests: the player base with the first hero's movement block and the
/// first hero's generated bundle (written by WriteBundles into the working folder). It keeps a
/// trace of the per-frame steps and the steps they were given.
class TestHero : public Player {
public:
    static constexpr const char* kBundlePath = "player/testHero.anb";

    /// The hero bundle and "HUD/HUD.anb" in the working folder.
    static void WriteBundles();

    TestHero(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, int32 playerIndex,
             const char* bundle = kBundlePath, f32 facing = 1.0f);

    struct Call {
        std::string what;
        f32 dt;
    };
    std::vector<Call> trace;
    /// The first state the player base chose (the level entry); the fixture starts in Idle instead.
    int32 levelEntryState = -1;

    void Enter(int32 state, f32 timeInState = 0.0f);
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void UpdateMovementPhysics(f32 dt) override;
    void ProcessInput(f32 dt) override;
    /// Traced as "PlayResults <event>".
    void PlayResults(int32 kind, int32 event, int32 flag, const tbVector3& offset) override;

    // The protected parts the tests look at.
    using Player::m_cameraLag;
    using Player::m_cameraLagBoth;
    using Player::m_cameraLagXDone;
    using Player::m_characterId;
    using Player::m_downPoseFlag;
    using Player::m_hasGroundRecord;
    using Player::m_iconMode;
    using Player::m_replayInput;
    using Player::m_scriptLockable;
    using Player::m_showDeathPosition;
};
