#include "DigTestKit.h"

#include <string>

#include <gtest/gtest.h>

#include "StruckObjectKit.h"
#include "framework/gkEnv.h"
#include "pickups/RirozudoPickup.h"
#include "SampleBundleCache.h"
#include "tbSampleDigObjects.h"
#include "tbSamplePickups.h"

namespace DigTestKit {

void WriteBundles() {
    StruckObjectKit::WriteBundles();
    std::string error;
    EXPECT_TRUE(SampleBundleCache::Write(&tbSampleDigObjects::WriteBundles, ".", &error)) << error;
    EXPECT_TRUE(SampleBundleCache::Write(&tbSamplePickups::WriteBundles, ".", &error)) << error;
}

AttackData Hit(int32 type, uint64 flags, f32 protection) {
    StruckObjectKit::AttackSpec spec;
    spec.type = type;
    spec.flags = flags;
    spec.knockback = tbVector3(1.0f, 0.5f, 0.0f);
    AttackData attack = StruckObjectKit::Attack(spec);
    attack.SetInvulnerableTime(protection);
    return attack;
}

int32 GemTotal(gkEnv& env) {
    int32 total = 0;
    for (tbListNode* node = env.GetRegistry(gkEnv::kRegistry_Treasure).GetHead(); node; node = node->GetNext()) {
        total += node->Get<RirozudoPickup>()->GetValue();
    }
    return total;
}

}  // namespace DigTestKit
