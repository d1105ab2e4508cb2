#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "world/tbEnv.h"

/// A boss alone in an enemy kit's room: the kit made on first use with the bundles the test
/// writes (`WriteBundles`), the save slot of the first campaign and one seed, the boss watched
/// and its state kept frame by frame while the test runs the kit.
template <class B>
class BossRoomTest : public ::testing::Test {
protected:
    explicit BossRoomTest(uint32 seed) : m_seed(seed) {}

    tbGLTestContext m_gl;
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot.uPlayerType = 0;
        tbRandom::Seed(m_seed);
    }
    void TearDown() override {
        m_watch.reset();
        m_kit.reset();
        g_saveSlot = m_saved;
    }
    /// The bundles the boss and its shots read, written into the working folder.
    virtual void WriteBundles() = 0;
    /// The room's kit, made in the screen mode `mode` when first asked for.
    EnemyTestKit& Kit(int32 mode = 0) {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(true, mode));
            WriteBundles();
        }
        return *m_kit;
    }
    /// The boss on the floor at `x`, watched from now on.
    B* Boss(f32 x) {
        B* boss = Kit().template Spawn<B>({}, tbVector3(x, 0.0f, 0.0f));
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }
    TestHero* Hero(f32 x) { return Kit().AddHero(tbVector3(x, 0.0f, 0.0f)); }
    /// Frames until `done`, at most `seconds` of them, the boss's state kept while it lives.
    bool RunUntil(B* boss, const std::function<bool()>& done, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                Kit().Frames(1);
                if (m_watch->Get()) m_trace.push_back(boss->GetState());
            },
            done);
    }
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return RunUntil(
            boss, [&] { return boss->GetState() == state; }, seconds);
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    std::set<int32> Seen() const { return std::set<int32>(m_trace.begin(), m_trace.end()); }
    template <class T>
    int32 Count() {
        return tbRootChildren::CountLiveOfClass<T>(Kit().Env());
    }

    uint32 m_seed;
    SaveData m_saved;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
    std::vector<int32> m_trace;
};
