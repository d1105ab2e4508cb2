#include "npc/RirirCarryBehavior.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbLevel.h"

namespace {

constexpr uint32 kRirirCarryCurveX = 40, kRirirCarryCurveY = 2;
constexpr f32 kRirirCarryDepth = 1.3f;
constexpr uint32 kRirirCarryFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Angle |
    tbTransformFollowerComponent::kFollow_Scale | tbTransformFollowerComponent::kFollow_AngleAlt;
constexpr f32 kRirirCarryPutDownAt = 0.6f, kRirirCarryWindowsAt = 1.5f, kRirirCarryLiftEnd = 2.25f;
constexpr f32 kRirirCarryDoorsAt = 1.0f, kRirirCarryFlyOffSeconds = 2.0f;
constexpr tbVector3 kRirirCarryPutDown(-1.0f, 0.0f, 5.0f);
constexpr tbVector3 kRirirCarryFlyOff(-0.5f, 2.88f, 0.0f);

bool s_ririrCarryNoPathTold = false;

}  // namespace

RirirCarryBehavior::RirirCarryBehavior(const Context& context) : NPCBehavior(context), m_state(this) {
    NPCEntity* npc = context.npc;
    tbAnimComponent* anim = context.anim;
    if (npc && anim) {
        m_ririrAnim = new tbAnimComponent(anim->GetRenderPass() ? anim->GetRenderPass() : &passWorld);
        m_ririrAnim->SetAnimResource(kRirirBundle);
        m_ririrAnim->PlaySequence("passedOutHeld", -1, 1.0f, true);
        const tbVector3 offset = anim->GetOffset();
        m_ririrAnim->SetOffset(tbVector3(offset.x, offset.y, kRirirCarryDepth));
        m_ririrAnim->SetFollowTarget(&npc->GetTransform(), kRirirCarryFollow);
        m_ririrAnim->SetVisible(true);
        npc->AddComponent(m_ririrAnim, true);
    }
    m_state.ForceState(kState_Hidden);
    m_inEnding = tbGameFlow::GetState() == kEndingState;
    if (npc) m_from = m_to = npc->GetPosition();
    if (const tbSpawnPoint* point = context.spawnPoint) {
        m_waitTime = point->GetPropertyFloat("WAIT", 0.0f);
        m_flightTime = point->GetPropertyFloat("TIME", kDefaultFlightTime);
        m_startWait = point->GetPropertyFloat("START_WAIT", 0.0f);
        const char* name = point->GetProperty(kPathProperty);
        const tbLevel* level = context.env ? context.env->GetLevel() : nullptr;
        m_path = (name && level) ? level->FindSpline(name) : nullptr;
    }
    if (!m_path || m_path->GetBezierCount() == 0) {
        m_path = nullptr;
        tbLogOnce(s_ririrCarryNoPathTold,
                  "RirirCarryBehavior: \"%s\" names no spline of the level with a bezier; the carrier stays hidden\n",
                  kPathProperty);
    }
    if (anim && PaletteManager::Exists()) {
        const int32 index =
            HeroTypeDefs::GetPaletteIndex(uint32(kPlayerType_Devedid), g_saveSlot.uPlayerArmor, 0, false, -1);
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(index, true));
    }
}

RirirCarryBehavior::~RirirCarryBehavior() = default;

void RirirCarryBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void RirirCarryBehavior::ReadLeg() {
    if (!m_path || uint32(m_leg) >= m_path->GetBezierCount()) return;
    m_from = m_path->GetBezierStart(uint32(m_leg));
    m_to = m_path->GetBezierEnd(uint32(m_leg));
}

void RirirCarryBehavior::PlaceOnTweens() {
    const tbVector3 span = m_to - m_from;
    tbVector3 at = m_from + span * m_tweenX.m_value;
    at.y = (m_from + span * m_tweenY.m_value).y;
    GetNPC()->SetPosition(at);
}

void RirirCarryBehavior::ShowBoth(bool shown) {
    if (m_context.anim) m_context.anim->SetVisible(shown);
    if (m_ririrAnim) m_ririrAnim->SetVisible(shown);
}

void RirirCarryBehavior::TilesPlay(const char* from, const char* to) const {
    if (!m_context.env) return;
    tbActor* found[kTileMax];
    const uint32 count = m_context.env->FindActorsByType(kTileMax, found, kTileTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        tbAnimComponent* anim = found[i]->FindComponent<tbAnimComponent>();
        if (anim && anim->IsPlaying(from)) anim->PlaySequence(to, 1, 1.0f, true);
    }
}

void RirirCarryBehavior::TilesHold(const char* once, const char* hold) const {
    if (!m_context.env) return;
    tbActor* found[kTileMax];
    const uint32 count = m_context.env->FindActorsByType(kTileMax, found, kTileTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        tbAnimComponent* anim = found[i]->FindComponent<tbAnimComponent>();
        if (anim && anim->HasFinished(once)) anim->PlaySequence(hold, -1, 1.0f, true);
    }
}

void RirirCarryBehavior::OnEnterState() {
    tbAnimComponent* anim = m_context.anim;
    NPCEntity* npc = GetNPC();
    if (!npc || !anim) return;
    switch (m_state.GetState()) {
        case kState_Flying: {
            anim->PlaySequence("flyRirir", -1, 1.0f, true);
            ShowBoth(true);
            ReadLeg();
            const f32 length = m_path ? m_path->GetLength() : 0.0f;
            const f32 seconds = length > 0.0f ? (m_to - m_from).Length() / length * m_flightTime : 0.0f;
            m_tweenX.Start(kRirirCarryCurveX, seconds);
            m_tweenY.Start(kRirirCarryCurveY, seconds);
            break;
        }
        case kState_Holding:
            anim->PlaySequence("flyRirir", -1, 1.0f, true);
            ShowBoth(true);
            ReadLeg();
            npc->SetPosition(m_from);
            break;
        case kState_Hidden: ShowBoth(false); break;
        case kState_Lifting:
            anim->PlaySequence("liftRirirPickup", -1, 1.0f, true);
            if (m_ririrAnim) m_ririrAnim->PlaySequence("passedOutLifted", -1, 1.0f, true);
            break;
        case kState_FlyingOff:
            anim->PlaySequence("fly", -1, 1.0f, true);
            m_from = npc->GetPosition();
            m_to = m_from + kRirirCarryFlyOff;
            m_tweenX.Start(kRirirCarryCurveX, kRirirCarryFlyOffSeconds);
            m_tweenY.Start(kRirirCarryCurveY, kRirirCarryFlyOffSeconds);
            break;
        default: break;
    }
    anim->Update(0.0f);
    if (m_ririrAnim) m_ririrAnim->Update(0.0f);
}

void RirirCarryBehavior::UpdateState() {
    tbAnimComponent* anim = m_context.anim;
    NPCEntity* npc = GetNPC();
    if (!npc || !anim) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Flying:
            PlaceOnTweens();
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            if (m_tweenX.m_progress == 1.0f && m_tweenY.IsDone()) {
                ++m_leg;
                if (m_path && uint32(m_leg) < m_path->GetBezierCount()) {
                    m_state.SetState(kState_Flying, true);
                } else {
                    m_state.SetState(m_inEnding ? kState_Lifting : kState_Done);
                }
            }
            break;
        case kState_Holding:
            if (time > m_startWait) m_state.SetState(kState_Flying);
            break;
        case kState_Hidden:
            ShowBoth(false);
            // Without a spline to fly, the carrier keeps to its wait.
            if (m_path && time > m_waitTime) m_state.SetState(m_startWait == 0.0f ? kState_Flying : kState_Holding);
            break;
        case kState_Lifting:
            if (m_state.PassedTime(kRirirCarryPutDownAt)) {
                anim->PlaySequence("liftRirirIdle", -1, 1.0f, true);
                if (m_ririrAnim) {
                    m_ririrAnim->SetOffset(tbVector3());
                    m_ririrAnim->SetFollowTarget(nullptr, 0);
                    m_ririrAnim->SetPosition(anim->GetPosition() + kRirirCarryPutDown);
                    m_ririrAnim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
                    m_ririrAnim->PlaySequence("passedOut", -1, 1.0f, true);
                }
            }
            if (m_state.PassedTime(kRirirCarryWindowsAt)) TilesPlay("windowIdle", "windowLight");
            TilesHold("windowLight", "windowLightHold");
            if (time > kRirirCarryLiftEnd) m_state.SetState(kState_FlyingOff);
            break;
        case kState_FlyingOff:
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            PlaceOnTweens();
            if (m_tweenY.m_progress == 1.0f && !anim->IsPlaying("teleportOut")) anim->PlaySequence("teleportOut", 1);
            if (anim->GetLoopsRemaining() == 0) anim->SetVisible(false);
            if (m_state.PassedTime(kRirirCarryDoorsAt)) TilesPlay("doorIdle", "doorOpen");
            TilesHold("doorOpen", "doorOpenHold");
            break;
        case kState_Done: anim->SetVisible(false); break;
        default: break;
    }
    anim->Update(0.0f);
    if (m_ririrAnim) m_ririrAnim->Update(0.0f);
}
