// The combat registry's per-frame sweep over a level's cores, beside the anchor of the same
// box pairs tested with the plain axis-aligned overlap: what the hit flow, the masks and the
// damage timeouts add to the geometry.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "combat/AttackDefs.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatListener.h"
#include "combat/DefenseShape.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"

namespace {

/// Attackers and defenders in pairs along a line, 4 units apart: each attack box overlaps its
/// own defender's box and no other.
struct Arena {
    explicit Arena(int pairs) {
        registry = new CombatEnv();
        env.AddComponent(registry, true);
        for (int i = 0; i < pairs; ++i) {
            const tbVector3 at(4.0f * float(i), 0, 0);
            cores.push_back(std::make_unique<CombatCore>(&listener));
            CombatCore& attacker = *cores.back();
            attacker.Init(&env, nullptr, 3.0f, 0x2, 0x1);
            attacker.GetAttackShape()->SetBox(new tbShape(at, 1, 1, 1), 0);
            attacker.GetDefenseShape()->SetBox(new tbShape(at + tbVector3(0, 10, 0), 1, 1, 1), 0);
            attacker.SetAttack(AttackDefs::kDefault);
            cores.push_back(std::make_unique<CombatCore>(&listener));
            CombatCore& defender = *cores.back();
            defender.Init(&env, nullptr, 1e9f, 0x1, 0x2);
            defender.GetDefenseShape()->SetBox(new tbShape(at + tbVector3(0.5f, 0, 0), 1, 1, 1), 0);
            defender.GetAttackShape()->SetBox(new tbShape(at + tbVector3(0, -10, 0), 1, 1, 1), 0);
        }
    }
    ~Arena() { cores.clear(); }

    CombatListener listener;
    tbEnv env;
    CombatEnv* registry = nullptr;
    std::vector<std::unique_ptr<CombatCore>> cores;
};

void BM_Resolve(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Fresh attacks every frame, so every pair takes the whole hit flow.
        for (size_t i = 0; i < arena.cores.size(); i += 2) arena.cores[i]->SetAttack(AttackDefs::kDefault);
        arena.registry->Resolve();
        for (auto& core : arena.cores) core->Update(1.0f / 60.0f);
    }
    state.counters["cores"] = static_cast<double>(arena.cores.size());
}
BENCHMARK(BM_Resolve)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

/// Anchor: every attack box against every defence box with the plain overlap.
void BM_OverlapAnchor(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    std::vector<const tbShape*> attacks, defenses;
    for (auto& core : arena.cores) {
        attacks.push_back(core->GetAttackShape()->GetBox(0));
        defenses.push_back(core->GetDefenseShape()->GetBox(0));
    }
    for (auto _ : state) {
        int overlaps = 0;
        for (const tbShape* a : attacks) {
            for (const tbShape* d : defenses) overlaps += a->Overlaps2D(*d) ? 1 : 0;
        }
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(BM_OverlapAnchor)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
