#include "bosses/LightningBeam.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

int32 LightningBeam::s_created = 0;
tbVector3 LightningBeam::s_last;

LightningBeam::LightningBeam(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    static bool s_told = false;
    tbLogOnce(s_told, "LightningBeam: the beam's strike is not built yet; it leaves at once\n");
    SetCullMode(kCull_Never);
    SetPosition(position);
    s_last = position;
    ++s_created;
}

void LightningBeam::Update(float dt) {
    tbActor::Update(dt);
    SetFlag(kFlag_DestroyPending);
}
