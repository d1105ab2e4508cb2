#include "cutscenes/CinemaEventBattleOutro1.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveEssence.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kOutro1PanCurve = 40;
constexpr f32 kOutro1FirstPan = 3.7f;
constexpr f32 kOutro1Rise = 9.6f;
constexpr f32 kOutro1WalkSpeed = 8.0f;
constexpr f32 kOutro1LineOffset = -4.8f;
constexpr f32 kOutro1CelebrateAt = 25.5f;
constexpr int32 kOutro1LeverSound = 203;
constexpr int32 kOutro1PullSound = 166;
constexpr int32 kOutro1PullFrame = 2;
constexpr int32 kOutro1EssenceAtLever = 20;
constexpr f32 kOutro1LeverDepth = 1.7f;
constexpr uint32 kOutro1Follow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr const char* kOutro1LeverBundle = "NPCs/devoveVudiZova.anb";
constexpr const char* kOutro1Cauldron = "levels/tilesets_v2/only_village/animatedTiles/vudiCauldron.anb";

/// The camera tour of the last state: each pan starts where the camera is.
struct Outro1Pan {
    f32 at;
    tbVector3 offset;
    f32 seconds;
};
constexpr Outro1Pan kOutro1Pans[] = {
    {5.0f, {0.0f, -8.8f, 0.0f}, 3.0f},  {10.0f, {0.0f, 8.8f, 0.0f}, 3.0f},  {14.5f, {1.6f, 0.0f, 0.0f}, 0.5f},
    {15.0f, {0.0f, -8.8f, 0.0f}, 3.0f}, {20.5f, {-8.0f, 4.8f, 0.0f}, 3.5f},
};
constexpr f32 kOutro1LeverPanAt = 4.0f;
constexpr tbVector3 kOutro1LeverPan = {3.2f, 0.0f, 0.0f};
constexpr f32 kOutro1HomePanAt = 26.5f;
constexpr tbVector3 kOutro1HomePan = {-3.2f, 0.0f, 0.0f};

void Outro1SetScale(NPCEntity* npc, f32 x) {
    if (npc) npc->GetTransform().SetScale(tbVector3(x, 1.0f, 1.0f));
}

}  // namespace

CinemaEventBattleOutro1::CinemaEventBattleOutro1(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro1::~CinemaEventBattleOutro1() = default;

NPCEntity* CinemaEventBattleOutro1::GetVudi() const { return static_cast<NPCEntity*>(m_vudi.Get()); }

DevoveEssence* CinemaEventBattleOutro1::GetEssence() const { return static_cast<DevoveEssence*>(m_essence.Get()); }

void CinemaEventBattleOutro1::StartPan(const tbVector3& end, f32 seconds) {
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    m_panStart = camera ? camera->GetPosition() : m_panStart;
    m_panEnd = end;
    m_panA.Start(kOutro1PanCurve, seconds);
    m_panB.Start(kOutro1PanCurve, seconds);
}

void CinemaEventBattleOutro1::PlayLeverSound(NPCEntity* vudi) const {
    tbAnimComponent* anim = vudi ? vudi->GetAnim() : nullptr;
    if (anim && anim->IsPlaying("pullLever") && anim->HasFrameChanged() && anim->GetFrame() == kOutro1PullFrame)
        PlaySound(kOutro1PullSound);
}

void CinemaEventBattleOutro1::OnEnterState() {
    Player* fighter = GetFighter();
    NPCEntity* vudi = GetVudi();
    tbAnimComponent* vudiAnim = vudi ? vudi->GetAnim() : nullptr;
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    switch (State()) {
        case 0: RequestFighterState(fighter, kFighterIdleState); break;
        case 2:
            if (vudiAnim) vudiAnim->PlaySequence("bottleToss", kOnce);
            break;
        case 3:
            Press(fighter, kButton_Jump, true);
            m_releaseJump = true;
            break;
        case 4:
            if (vudi && !m_lever) {
                m_lever = new (std::nothrow) tbAnimComponent(&passWorld);
                if (m_lever) {
                    CinemaCast::LoadBundle(m_lever, kOutro1LeverBundle, nullptr);
                    m_lever->SetFollowTarget(&vudi->GetTransform(), kOutro1Follow);
                    m_lever->GetRenderObject().m_depthOffset = kOutro1LeverDepth;
                    m_lever->SetVisible(true);
                    m_lever->PlaySequence("leverFlip", kOnce);
                    vudi->AddComponent(m_lever, true);
                }
            }
            PlaySound(kOutro1LeverSound);
            if (camera) m_panStart = m_panEnd = camera->GetPosition();
            break;
        case 5:
            m_panA.Start(kOutro1PanCurve, kOutro1FirstPan);
            m_panB.Start(kOutro1PanCurve, kOutro1FirstPan);
            if (camera) m_panStart = m_home = camera->GetPosition();
            m_panEnd = m_panStart + tbVector3(0.0f, kOutro1Rise, 0.0f);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro1::UpdateState() {
    Player* fighter = GetFighter();
    if (m_releaseJump) {
        Press(fighter, kButton_Jump, false);
        m_releaseJump = false;
    }
    if (State() == 0) {
        // The last NPC of that name is the one the scene takes.
        NPCEntity* npcs[CinemaCast::kSearchCount];
        const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
        NPCEntity* found = nullptr;
        for (uint32 i = 0; i < n; ++i) {
            if (npcs[i]->IsNamed("vudi")) found = npcs[i];
        }
        if (found) {
            m_vudi.Set(found);
            Request(1);
        }
        return;
    }
    NPCEntity* vudi = GetVudi();
    if (!vudi) return;
    tbAnimComponent* vudiAnim = vudi->GetAnim();
    DevoveEssence* essence = GetEssence();
    switch (State()) {
        case 1: After(1.0f, 2); break;
        case 2:
            if (At(17.0f / 60.0f)) {
                const tbVector3 at = vudi->GetPosition() + tbVector3(2.2f, 3.2f, 0);
                DebrisEffect::SpawnBottle(m_env, at.x, at.y, at.z);
            }
            if (vudiAnim && NoLoopsLeft(vudiAnim)) vudiAnim->PlaySequence("idle", kEndless);
            if (At(53.0f / 60.0f)) {
                tbVector3 splash;
                if (GetMarker("splash", &splash)) {
                    AddEffect(new (std::nothrow) AnimEffect(m_env, splash + tbVector3(-0.8f, 0.0f, 0.0f),
                                                            kOutro1Cauldron, "splash", 0, false));
                }
                Shake(2.5f, 0.3f);
            }
            if (T() > 1.5f) {
                if (vudiAnim) vudiAnim->PlaySequence("laugh", kEndless);
                Request(3);
            }
            break;
        case 3: {
            if (At(0.3f)) {
                Press(fighter, kButton_Jump, true);
                m_releaseJump = true;
            }
            if (At(0.5f) || At(0.6f) || At(0.7f)) Press(fighter, kButton_Attack, true);
            if (At(1.5f)) Press(fighter, kButton_Attack, false);
            if (At(1.6f)) {
                Shake(7.0f, 0.4f);
                tbVector3 splash;
                if (GetMarker("splash", &splash)) {
                    auto* orb = new (std::nothrow)
                        DevoveEssence(m_env, nullptr, splash + tbVector3(0.0f, 3.2f, 0.0f), nullptr, kEssenceBoss);
                    if (orb) {
                        orb->Hold(false);
                        orb->Update(0.0f);
                        if (orb->GetAnim()) orb->GetAnim()->GetRenderObject().m_depthOffset = 8.0f;
                        orb->SetSpeed(0.75f);
                        m_env->AddActor(orb);
                        m_essence.Set(orb);
                    }
                }
            }
            if (At(2.0f) && essence && essence->GetAnim()) essence->GetAnim()->GetRenderObject().m_depthOffset = 0.0f;
            if (T() > 3.0f) {
                Press(fighter, kButton_Attack, false);
                if (vudiAnim) vudiAnim->PlaySequence("walk", kEndless);
                Outro1SetScale(vudi, -1.0f);
                vudi->SetPosition(vudi->GetPosition() - tbVector3(kOutro1WalkSpeed * Dt(), 0.0f, 0.0f));
                tbVector3 lever;
                if (GetMarker("switch", &lever) && lever.x >= vudi->GetPosition().x) {
                    tbVector3 at = vudi->GetPosition();
                    at.x = lever.x;
                    vudi->SetPosition(at);
                    if (vudiAnim) vudiAnim->PlaySequence("idle", kEndless);
                    Outro1SetScale(vudi, 1.0f);
                    Request(4);
                }
            }
            break;
        }
        case 4:
            if (m_lever && NoLoopsLeft(m_lever) && vudiAnim) vudiAnim->PlaySequence("laugh", kEndless);
            if (essence && essence->GetState() == kOutro1EssenceAtLever && vudiAnim &&
                !vudiAnim->IsPlaying("pullLever")) {
                if (m_lever) {
                    m_lever->PlaySequence("leverPulled", kOnce);
                    m_lever->SetVisible(false);
                }
                vudiAnim->PlaySequence("pullLever", kOnce);
            }
            PlayLeverSound(vudi);
            if (essence && essence->IsDone()) Request(5);
            break;
        case 5: UpdateTour(); break;
        default: break;
    }
}

void CinemaEventBattleOutro1::UpdateTour() {
    NPCEntity* vudi = GetVudi();
    tbAnimComponent* vudiAnim = vudi ? vudi->GetAnim() : nullptr;
    const f32 t = T();
    m_panA.Update(Dt());
    m_panB.Update(Dt());
    if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) {
        tbVector3 p = m_panStart + (m_panEnd - m_panStart) * m_panA.m_value;
        p.y = m_panStart.y + (m_panEnd.y - m_panStart.y) * m_panB.m_value;
        camera->SetPosition(p);
        camera->SetDesiredPosition(p);
        camera->SetUseBoundsOverride(false);
        camera->SetFollowTargets(false);
    }
    if (t > 0.5f && PlayerUtil::WalkActivePlayersTo(m_home.x + kOutro1LineOffset)) {
        PlayerUtil::FaceAllActiveRight();
        if (t > kOutro1CelebrateAt) {
            PlayerUtil::FaceAllActiveLeft();
            if (vudiAnim) vudiAnim->PlaySequence("laugh", kEndless);
            PlayerUtil::PlayAnimAllActive("celebrate", kEndless, 1.0f, 0);
        }
    }
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    const tbVector3 here = camera ? camera->GetPosition() : m_panStart;
    if (At(kOutro1LeverPanAt)) {
        StartPan(here + kOutro1LeverPan, 1.0f);
        if (m_lever) m_lever->SetVisible(false);
        if (vudiAnim) vudiAnim->PlaySequence("idle", kEndless);
    }
    for (const Outro1Pan& pan : kOutro1Pans) {
        if (At(pan.at)) StartPan(here + pan.offset, pan.seconds);
    }
    if (At(kOutro1HomePanAt)) StartPan(m_home + kOutro1HomePan, 2.0f);
    PlayLeverSound(vudi);
}
