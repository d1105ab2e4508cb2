#include "TestHero.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tbSamplePlayer.h"
#include "tbToolFiles.h"

void TestHero::WriteBundles() {
    std::string error;
    std::filesystem::create_directories("player");
    std::filesystem::create_directories("HUD");
    EXPECT_TRUE(tbToolFiles::Write(kBundlePath, tbSamplePlayer::FirstHeroBundle(), &error)) << error;
    EXPECT_TRUE(tbToolFiles::Write(tbSamplePlayer::kHudPath, tbSamplePlayer::HudBundle(), &error)) << error;
}

TestHero::TestHero(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, int32 playerIndex, const char* bundle,
                   f32 facing)
    : Player(env, point, position, facing, bundle, 0, kFirstHeroMovement, playerIndex) {
    m_characterId = 0;
    // A fixture hero stands where it is put instead of jumping into the level from outside the view.
    levelEntryState = GetState().GetPendingState();
    GetState().SetState(kPlayerState_Idle, true);
}

void TestHero::Enter(int32 state, f32 timeInState) {
    GetState().ForceState(state, true);
    GetState().SetTimeInState(timeInState);
}

void TestHero::UpdateControl(f32 dt) {
    trace.push_back({"UpdateControl", dt});
    Player::UpdateControl(dt);
}

void TestHero::PostUpdate(f32 dt) {
    trace.push_back({"PostUpdate", dt});
    Player::PostUpdate(dt);
}

void TestHero::UpdateMovementPhysics(f32 dt) {
    trace.push_back({"UpdateMovementPhysics", dt});
    Player::UpdateMovementPhysics(dt);
}

void TestHero::ProcessInput(f32 dt) {
    trace.push_back({"ProcessInput", dt});
    Player::ProcessInput(dt);
}

void TestHero::PlayResults(int32 kind, int32 event, int32 flag, const tbVector3& offset) {
    trace.push_back({"PlayResults " + std::to_string(event), 0.0f});
    Player::PlayResults(kind, event, flag, offset);
}
