#include "npc/RopeRuzezeBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kRopeFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr f32 kRopeFirstPiece = 4.8f, kRopePiece = 1.6f;
constexpr f32 kRopeDropVariant1 = 16.0f, kRopeDrop = 19.2f;
constexpr f32 kRopeRise = 22.4f, kRopeRiseHigh = 25.6f;
constexpr f32 kRopeNearMin = 9.6f, kRopeNearMax = 5.6f, kRopeNearBelow = 1.6f;
constexpr f32 kRopeComeIn = 25.6f, kRopeGoOut = 33.6f;
constexpr f32 kRopeLandAt = 0.85f;
constexpr f32 kRopeDepth = 1.8f;
constexpr f32 kRopeInteractX = 8.0f, kRopeInteractY = 10.0f, kRopePromptHeight = -8.0f;

}  // namespace

RopeRuzezeBehavior::RopeRuzezeBehavior(const Context& context, int32 variant)
    : KingBehavior(context), m_variant(variant) {
    m_state.SetState(kState_Hang);
    if (!m_npc) return;
    const tbVector3 at = m_npc->GetPosition();
    m_home = m_to = at + tbVector3(0.0f, kHangLift, 0.0f);
    if (variant == 4) {
        m_from = m_home;
    } else {
        m_from = at + tbVector3(0.0f, variant == 1 ? kRopeDropVariant1 : kRopeDrop, 0.0f);
    }
    m_npc->SetPosition(m_from);
    m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
    if (m_npcComponent) m_npcComponent->m_locked = true;
    for (int32 i = 0; i < kRopePieces; ++i) {
        auto* piece = new tbAnimComponent(&passWorld);
        piece->SetAnimResource(kBundle);
        piece->PlaySequence("rope", -1, 1.0f, true);
        piece->SetOffset(tbVector3(0.0f, kRopeFirstPiece + kRopePiece * f32(i), 0.0f));
        piece->SetFollowTarget(&m_npc->GetTransform(), kRopeFollow);
        piece->SetVisible(false);
        m_npc->AddComponent(piece, true);
        m_rope[i] = piece;
    }
    switch (variant) {
        case 1:
            m_npc->FaceRight();
            m_state.SetState(kState_Down);
            break;
        case 2: m_state.SetState(kState_LiftLeft); break;
        case 3: m_state.SetState(kState_LiftRight); break;
        case 4: m_state.SetState(kState_DownStill); break;
        default: {
            int32 count = 0;
            const CardRequirement* list = CardHouse::GetRequirementList(GAMESTATE_ZVK_WORLD4_CARD_1, &count);
            if (GetBehaviorValue() == 1.0f || (count > 0 && CardProgress::IsRequirementMet(list[count - 1])))
                m_state.SetState(kState_Down);
            break;
        }
    }
}

RopeRuzezeBehavior::~RopeRuzezeBehavior() = default;

tbActor* RopeRuzezeBehavior::CreateBalloonRider(tbEnv* env, const tbVector3& at, const char* bundle, int32 variant) {
    if (!env) return nullptr;
    auto* npc = new NPCEntity(env, nullptr, at, tbVector3(1.0f, 1.0f, 1.0f), 0, bundle);
    env->AddActor(npc);
    Context context;
    context.npc = npc;
    context.component = &npc->GetNPCComponent();
    context.env = env;
    context.anim = npc->GetAnim();
    context.position = at;
    npc->AddComponent(new RopeRuzezeBehavior(context, variant), true);
    return npc;
}

void RopeRuzezeBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
    const bool shown = m_anim && m_anim->IsVisible();
    for (tbAnimComponent* piece : m_rope) {
        if (piece && piece->IsVisible() != shown) piece->SetVisible(shown);
    }
}

void RopeRuzezeBehavior::Land() {
    if (!m_npcComponent) return;
    m_npcComponent->m_locked = false;
    m_npcComponent->m_faceInsteadOfApproach = true;
    m_npcComponent->m_interactX = kRopeInteractX;
    m_npcComponent->m_interactY = kRopeInteractY;
    m_npcComponent->m_promptHeight = kRopePromptHeight;
}

void RopeRuzezeBehavior::AddToBalloon() {
    const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    const char* look = point ? point->GetProperty("animResource") : nullptr;
    if (look) g_sessionManager.AddRopeBalloon(look, m_anim ? m_anim->GetOverridePalette() : nullptr, 0, 0, 0);
    m_state.SetState(kState_RiseHigh);
}

tbShape RopeRuzezeBehavior::Bounds() const {
    const tbGameCamera* camera = Camera();
    return camera ? camera->GetBoundsOverride() : tbShape();
}

bool RopeRuzezeBehavior::LeftmostBeyond(f32 fromRightEdge) const {
    if (PlayerUtil::GetPlayerActiveCount() <= 0) return false;
    tbVector3 leftmost;
    PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
    return leftmost.x > Bounds().GetMax().x - fromRightEdge;
}

bool RopeRuzezeBehavior::LeftmostShortOf(f32 fromRightEdge) const {
    if (PlayerUtil::GetPlayerActiveCount() <= 0) return false;
    tbVector3 leftmost;
    PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
    return leftmost.x < Bounds().GetMax().x - fromRightEdge;
}

void RopeRuzezeBehavior::LerpY() {
    const tbVector3 at = m_npc->GetPosition();
    m_npc->SetPosition(tbVector3(at.x, m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, at.z));
}

void RopeRuzezeBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Hang: Play("idle"); break;
        case kState_Descend:
            Play("idle");
            if (m_anim) m_anim->SetVisible(true);
            if (m_variant == 1) m_npc->FaceRight();
            m_tweenY.Start(kTweenCurve_OutSine, m_variant == 1 ? 3.0f : 5.0f);
            m_from = m_npc->GetPosition();
            m_to = m_home;
            break;
        case kState_Rise:
        case kState_RiseHigh:
            Play("idle");
            if (m_anim) m_anim->SetVisible(true);
            m_tweenY.Start(kTweenCurve_OutSine, 5.0f);
            m_from = m_npc->GetPosition();
            m_to = m_from + tbVector3(0.0f, m_state.GetState() == kState_Rise ? kRopeRise : kRopeRiseHigh, 0.0f);
            break;
        case kState_Down: {
            if (m_variant == 1) {
                m_npc->FaceRight();
            } else {
                m_npc->FaceLeft();
            }
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, 0.0f, kRopeDepth));
            Play("idle");
            Land();
            m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
            m_npc->SetPosition(m_home);
            break;
        }
        case kState_LiftLeft:
        case kState_LiftRight: {
            Play("idle");
            if (m_anim) m_anim->SetVisible(true);
            const tbVector3 centre = Bounds().GetCenterRef();
            const bool left = m_state.GetState() == kState_LiftLeft;
            m_from =
                tbVector3(centre.x + (left ? -8.0f : 22.4f), centre.y + (left ? 0.0f : -16.0f), m_npc->GetPosition().z);
            m_to = m_from + tbVector3(0.0f, left ? 240.0f : 0.0f, 0.0f);
            if (!left) m_to.y = centre.y + 160.0f;
            m_tweenY.Start(kTweenCurve_InOutSine, 10.5f);
            m_tweenX.Start(kTweenCurve_Linear, 1.0f);
            m_npc->SetPosition(m_from);
            break;
        }
        case kState_DownStill:
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, 0.0f, kRopeDepth));
            break;
        default: break;
    }
}

void RopeRuzezeBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Hang: {
            if (m_variant == 0) {
                const gkEnvPlayer* near = PlayerUtil::GetNearestActivePlayer(m_home);
                const tbActor* actor = near ? const_cast<gkEnvPlayer*>(near)->GetActor() : nullptr;
                if (actor) {
                    const tbVector3 p = actor->GetPosition();
                    if (p.y >= m_home.y - kRopeNearBelow && p.x >= m_home.x - kRopeNearMin &&
                        p.x <= m_home.x - kRopeNearMax)
                        m_state.SetState(kState_Descend);
                }
            } else if (m_variant == 1 && LeftmostBeyond(kRopeComeIn)) {
                m_state.SetState(kState_Descend);
            }
            break;
        }
        case kState_Descend:
            m_tweenY.Update(dt);
            m_npc->SetPosition(tbVector3(m_to.x, m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, m_to.z));
            if (m_variant == 0 && m_tweenY.m_progress >= kRopeLandAt) {
                Land();
                SetBehaviorValue(1.0f);
            }
            if (m_tweenY.IsDone()) m_state.SetState(kState_Down);
            if (m_variant == 1 && LeftmostShortOf(kRopeGoOut)) m_state.SetState(kState_RiseHigh);
            break;
        case kState_Rise:
            m_tweenY.Update(dt);
            LerpY();
            break;
        case kState_RiseHigh:
            m_tweenY.Update(dt);
            LerpY();
            if (m_variant == 1 && LeftmostBeyond(kRopeComeIn)) m_state.SetState(kState_Descend);
            break;
        case kState_Down:
            if (m_variant == 1 && LeftmostShortOf(kRopeGoOut)) m_state.SetState(kState_RiseHigh);
            break;
        case kState_LiftLeft:
        case kState_LiftRight:
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            m_npc->SetPosition(tbVector3(m_from.x, m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, m_from.z));
            if (m_state.GetState() == kState_LiftRight && m_tweenY.IsDone())
                m_npc->SetFlag(tbActor::kFlag_DestroyPending);
            break;
        default: break;
    }
}
