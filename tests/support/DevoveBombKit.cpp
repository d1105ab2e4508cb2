#include "DevoveBombKit.h"

#include <string>

#include <gtest/gtest.h>

#include "StruckObjectKit.h"
#include "effects/Explosion.h"
#include "effects/ExplosionChain.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "scene/tbActor.h"
#include "SampleBundleCache.h"
#include "tbSampleDevoveBombs.h"

namespace DevoveBombKit {

std::unique_ptr<ObjectTestScreen> MakeGym() {
    g_sessionManager.Reset();
    g_saveSlot.Reset(false);
    Explosion::ClearRecent();
    ExplosionChain::ClearRecent();
    std::string error;
    EXPECT_TRUE(SampleBundleCache::Write(&tbSampleDevoveBombs::WriteBundles, ".", &error)) << error;
    auto screen = std::make_unique<ObjectTestScreen>();
    tbEnv* env = &screen->Env();
    StruckObjectKit::AddSolid(env, -40.0f, 40.0f, kFloor, 1, 2.0f);
    StruckObjectKit::AddSolid(env, kBlockLeft, kBlockRight, kBlockTop, 1, kBlockTop);
    StruckObjectKit::AddSolid(env, -40.0f, 40.0f, kCeiling + 2.0f, 1, 2.0f);
    StruckObjectKit::AddSolid(env, -24.0f, kGapLeft, kCeiling, 1, kCeiling);
    StruckObjectKit::AddSolid(env, kGapRight, -16.0f, kCeiling, 1, kCeiling);
    screen->MoveCamera(0.0f, 6.0f);
    screen->Frame();
    return screen;
}

void RunFor(ObjectTestScreen& screen, f32 seconds) { StruckObjectKit::RunFor(screen, seconds); }

tbActor* AddMarker(ObjectTestScreen& screen, const tbVector3& at, int32 typeKey) {
    auto* actor = new tbActor(&screen.Env(), nullptr);
    actor->SetCullMode(0);
    actor->SetTypeKey(typeKey);
    actor->SetPosition(at);
    screen.Env().AddActor(actor);
    return actor;
}

int32 CountLive(ObjectTestScreen& screen, int32 typeKey) {
    tbActor* found[64] = {};
    const uint32 n = screen.Env().FindActorsByType(64, found, typeKey);
    int32 live = 0;
    for (uint32 i = 0; i < n; ++i) live += found[i]->IsDestroyPending() ? 0 : 1;
    return live;
}

}  // namespace DevoveBombKit
