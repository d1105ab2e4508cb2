#include "heroes/DoroDoduzuHawfel.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kHawfelDepth = 1.1f;
constexpr int32 kHawfelPoof = 0;

}  // namespace

DoroDoduzuHawfel::DoroDoduzuHawfel(tbEnv* env, tbActor* king, const tbVector3& position, int32 start, bool faceLeft)
    : tbActor(env, nullptr), m_state(this) {
    (void)start;
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_king.Set(king);
    SetPosition(position);
    if (faceLeft) FaceDirection(-1.0f);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    if (PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            m_anim->SetOverridePalette(palette);
    }
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kHawfelDepth));
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    AddComponent(m_anim, true);
    static bool s_told = false;
    tbLogOnce(s_told, "DoroDoduzuHawfel: the bird's flight and ride are not built; it stands where it was called\n");
    m_state.SetState(kState_Stand);
}

DoroDoduzuHawfel::~DoroDoduzuHawfel() { RemoveComponent(&m_state); }

uint32 DoroDoduzuHawfel::GetHitFlags(const AttackData& /*attack*/) { return 0; }

void DoroDoduzuHawfel::OnEnterState() {
    const int32 s = m_state.GetState();
    if (s != kState_Leave && s != kState_RideOver) return;
    if (tbEnv* env = GetEnv()) env->AddActor(new (std::nothrow) AnimEffect(env, GetPosition(), kHawfelPoof, false));
    SetFlag(kFlag_DestroyPending);
}
