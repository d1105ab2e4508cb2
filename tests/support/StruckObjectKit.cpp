#include "StruckObjectKit.h"

#include <string>

#include <gtest/gtest.h>

#include "ObjectTestScreen.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbActor.h"
#include "SampleBundleCache.h"
#include "tbSampleStruckObjects.h"
#include "world/tbEnv.h"

namespace StruckObjectKit {

AttackData Attack(const AttackSpec& spec) {
    AttackData attack;
    attack.SetType(spec.type);
    attack.SetKnockbackDir(spec.knockback);
    attack.SetForce(spec.force);
    attack.SetFlags(spec.flags);
    attack.SetPlayerIndex(spec.player);
    attack.SetAttacker(spec.attacker);
    attack.SetOrigin(spec.origin);
    attack.SetDamage(1.0f);
    return attack;
}

AttackData Attack(int32 type) {
    AttackSpec spec;
    spec.type = type;
    return Attack(spec);
}

tbActor* AddSolid(tbEnv* env, f32 x0, f32 x1, f32 top, uint32 category, f32 height) {
    auto* solid = new tbActor(env, nullptr);
    solid->SetCullMode(0);
    auto* world = static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
    const tbVector3 half((x1 - x0) * 0.5f, height * 0.5f, 1.0f);
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        world, solid, tbBoxBodyDef(tbVector3((x0 + x1) * 0.5f, top - height, 0.0f), half).Filter(category, 0).Static());
    solid->AttachPhysicsComponent(body, true);
    env->AddActor(solid);
    return solid;
}

void RunFor(ObjectTestScreen& screen, f32 seconds) {
    for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) screen.Frame(kFrame);
}

void WriteBundles() {
    std::string error;
    EXPECT_TRUE(SampleBundleCache::Write(&tbSampleStruckObjects::WriteBundles, ".", &error)) << error;
}

}  // namespace StruckObjectKit
