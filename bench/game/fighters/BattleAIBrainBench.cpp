// The computer brains of an eight-fighter match on the battle gym, the largest arena of the
// sample data: eight computer fighters of eight characters at level 9 fight, and each timed
// iteration is one think step of all eight brains (the world's own frame, which runs the
// brains as well, is played between the timed steps and left out of the timing). The goal is
// eight brains within 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "app/tbGameFlow.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btPlayer.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "tbBenchDevice.h"
#include "tbBenchSampleGame.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFighters = 8;
/// Frames played before the timing: the fighters land and close in.
constexpr int kWarmUpFrames = 180;
/// Characters of the eight slots: fighters with tables of every size.
constexpr int32 kCharacters[kFighters] = {0, 3, 4, 8, 10, 13, 15, 18};

int32 BuildWorld(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

/// The game over the sample data as the executable sets it up, in an eight-computer match.
class MatchGame {
public:
    explicit MatchGame(const std::string& folder) : m_game(folder, &BuildWorld) {
        if (!m_game.Ok()) return;
        BattleSettings::Reset();
        for (int32 slot = 0; slot < kFighters; ++slot) {
            BattleSettings::SetSlotCharacter(slot, kCharacters[slot]);
            BattleSettings::SetSlotComputerLevel(slot, 9);
        }
    }
    ~MatchGame() { BattleSettings::Reset(); }
    bool Ok() const { return m_game.Ok(); }
    const std::string& Error() const { return m_game.Error(); }

    /// Enters the gym, skips the line-up and plays the warm-up; false when it never started.
    bool Start() {
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_GYM, 0, 0, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 600 && (tbGameFlow::GetState() != GAMESTATE_BATTLE_GYM || tbGameFlow::IsChangingState());
             ++i)
            tbGameFlow::Update(kStep);
        gkEnv* screen = Screen();
        if (!screen) return false;
        tbRandom::Seed(1u);
        if (auto* manager = static_cast<BattleManager*>(screen->GetBattleManager())) manager->EndLineUp();
        BattleAIBrain* brains[kFighters] = {};
        for (int i = 0, n = Brains(brains); i < n; ++i) brains[i]->GetFighter()->SetProtectTime(0.0f);
        for (int i = 0; i < kWarmUpFrames; ++i) tbGameFlow::Update(kStep);
        return true;
    }
    /// The brains of the fighters in the arena now (a knocked-out fighter's comes back with it).
    static int Brains(BattleAIBrain* brains[kFighters]) {
        gkEnv* screen = Screen();
        int count = 0;
        for (int32 slot = 0; screen && slot < gkEnv::kPlayerMax && count < kFighters; ++slot) {
            gkEnvPlayer* player = screen->GetPlayer(slot);
            auto* fighter = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
            if (fighter && fighter->GetBrain()) brains[count++] = fighter->GetBrain();
        }
        return count;
    }
    static gkEnv* Screen() {
        return gkWorld::Exists() ? dynamic_cast<gkEnv*>(gkWorld::GetInstance()->GetEnv()) : nullptr;
    }

private:
    tbBenchSampleGame m_game;
};

void BM_EightBrainsThinkStep(benchmark::State& state) {
    tbBenchDevice device("BattleAIBrainBench");
    MatchGame game(device.Folder());
    if (!game.Ok()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    if (!game.Start()) {
        state.SkipWithError("the battle gym never started");
        return;
    }
    BattleAIBrain* brains[kFighters] = {};
    int most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tbGameFlow::Update(kStep);
        const int count = MatchGame::Brains(brains);
        most = count > most ? count : most;
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) brains[i]->Update(kStep);
    }
    state.counters["brains"] = double(most);
}

// Ten seconds of the match: thinks, travel, attacks and parries all come round many times.
BENCHMARK(BM_EightBrainsThinkStep)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
