#include "enemies/SkeletonHead.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kSkeletonHeadCullMode = 2;
constexpr uint32 kSkeletonHeadFollowAll = 15;

}  // namespace

SkeletonHead::SkeletonHead(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind, bool faceLeft)
    : tbActor(env, spawnPoint), m_kind(kind) {
    SetPosition(position);
    SetCullMode(kSkeletonHeadCullMode);
    if (faceLeft) FaceLeft();
    if (kind != kKind_Paper) {
        static bool s_told = false;
        tbLogOnce(s_told, "SkeletonHead: only the paper ball is built yet; kind %d leaves at once\n", kind);
        Destroy();
        return;
    }
    m_velocity = tbVector3(kPaperSpeedX, 0.0f, 0.0f);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kPaperBundle, nullptr);
    m_anim->SetFollowTarget(&GetTransform(), kSkeletonHeadFollowAll);
    m_anim->PlaySequence("paper", -1);
    AddComponent(m_anim, true);
}

tbActor* SkeletonHead::ThrowPaper(tbEnv* env, const tbVector3& position, bool faceLeft) {
    auto* paper = new SkeletonHead(env, nullptr, position, kKind_Paper, faceLeft);
    env->AddActor(paper);
    return paper;
}

void SkeletonHead::Update(float dt) {
    const f32 t = dt * GetTimeScale();
    m_velocity.y += kGravity * t;
    SetPosition(GetPosition() + m_velocity * t);
    tbActor::Update(dt);
}
