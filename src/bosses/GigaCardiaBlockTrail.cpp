#include "bosses/GigaCardiaBlockTrail.h"

#include "anim/tbAnimComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kGigaCardiaBlockTrailDepth = -0.9f;

}  // namespace

GigaCardiaBlockTrail::GigaCardiaBlockTrail(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaCardiaBlockTrailDepth));
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    AddComponent(&m_sound, false);
    SetPosition(position);
    m_state.SetState(kState_Intro);
}

GigaCardiaBlockTrail::~GigaCardiaBlockTrail() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void GigaCardiaBlockTrail::OnEnterState() {
    if (!m_pAnim) return;
    switch (m_state.GetState()) {
        case kState_Intro: m_pAnim->PlaySequence("intro", 1, 1.0f, true); break;
        case kState_Idle: m_pAnim->PlaySequence("idle", -1, 1.0f, true); break;
        case kState_Outro: m_pAnim->PlaySequence("outro", 1, 1.0f, true); break;
        default: break;
    }
}

void GigaCardiaBlockTrail::UpdateState() {
    const bool done = !m_pAnim || m_pAnim->GetLoopsRemaining() == 0;
    switch (m_state.GetState()) {
        case kState_Intro:
            if (done) m_state.SetState(kState_Idle);
            break;
        case kState_Outro:
            if (done) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void GigaCardiaBlockTrail::UpdateWalker(tbEnv* env, Walker& walker, bool onSpaceBlock, const tbVector3& feet, f32 dt) {
    GigaCardiaBlockTrail* last = Current(walker);
    if (!onSpaceBlock) {
        if (last) last->End();
        walker.trail.Set(nullptr);
        return;
    }
    const bool away = last && (feet - walker.spot).Length() > 1e-4f;
    if (away) walker.elapsed += dt;
    if (last && walker.elapsed <= kEvery) return;
    if (last) last->End();
    if (!env) return;
    auto* sparkle = new GigaCardiaBlockTrail(env, nullptr, feet);
    env->AddActor(sparkle);
    walker.trail.Set(sparkle);
    walker.spot = feet;
    walker.elapsed = 0.0f;
}
