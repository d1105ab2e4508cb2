#include "BlockTestKit.h"

#include <string>

#include <gtest/gtest.h>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbActor.h"
#include "SampleBundleCache.h"
#include "tbSampleBlocks.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace BlockTestKit {

std::vector<ObjectTestScreen::LayerSpec> Layers() {
    return {{"PF", 0.0f, 0.0f, false}, {"BG_HILLS", 0.5f, 30.0f, false}, {"PF_STATIC", 0.0f, 0.0f, false}};
}

tbVector3 TileCentre(int32 column, int32 row) {
    return tbVector3(-19.2f + 1.6f * f32(column), 11.2f - 1.6f * f32(row), 0.0f);
}

void PutTile(ObjectTestScreen& screen, const char* layer, const tbVector3& at, uint16 word) {
    screen.Layers().SetTile(screen.Layer(layer), at.x, at.y, at.z, word, true);
}

uint16 TileAt(ObjectTestScreen& screen, const char* layer, const tbVector3& at) {
    uint16 word = 0;
    screen.Layers().GetTileAtPoint(screen.Layer(layer), at.x, at.y, at.z, &word, nullptr);
    return word;
}

void RunFor(ObjectTestScreen& screen, f32 seconds) {
    for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) screen.Frame(kFrame);
}

void WriteBundles() {
    std::string error;
    EXPECT_TRUE(SampleBundleCache::Write(&tbSampleBlocks::WriteBundles, ".", &error)) << error;
}

tbActor* AddFaller(tbEnv* env, const tbVector3& at, f32 half, int32 typeKey) {
    auto* actor = new tbActor(env, nullptr);
    actor->SetCullMode(0);
    actor->SetTypeKey(typeKey);
    auto* world = static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
    const tbVector3 extents(half, half, half);
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
        world, actor, tbCharacterBodyDef(tbVector3(at.x, at.y - half, at.z), extents).Gravity(1.0f).Priority(5));
    body->SetCollisionFilter(kHeroCategory, kHeroMask);
    actor->SetPosition(at);
    actor->AttachPhysicsComponent(body, true);
    env->AddActor(actor);
    return actor;
}

tbPhysicsCharacterBox2D* BodyOf(tbActor* actor) {
    return actor ? static_cast<tbPhysicsCharacterBox2D*>(actor->GetActorBody()) : nullptr;
}

}  // namespace BlockTestKit
