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
constexpr f32 kOutro1PauseTime = 1.0f;
/// The bottle toss: the bottle leaves her hand on its 17th frame, splashes on its 53rd.
constexpr f32 kOutro1BottleAt = 17.0f / 60.0f, kOutro1SplashAt = 53.0f / 60.0f, kOutro1BottleTossTime = 1.5f;
constexpr tbVector3 kOutro1BottleFromHand = {2.2f, 3.2f, 0.0f};
constexpr tbVector3 kOutro1SplashShift = {-0.8f, 0.0f, 0.0f};
constexpr f32 kOutro1SplashShake = 2.5f, kOutro1SplashShakeTime = 0.3f;
/// The strike: a jump, three presses of attack, and the essence rising with a harder shake.
constexpr f32 kOutro1StrikeJumpAt = 0.3f, kOutro1StrikeAt[] = {0.5f, 0.6f, 0.7f}, kOutro1StrikeEndAt = 1.5f;
constexpr f32 kOutro1EssenceAt = 1.6f, kOutro1EssenceShake = 7.0f, kOutro1EssenceShakeTime = 0.4f;
/// The essence starts over the splash behind the cauldron, and comes to the front a moment later.
constexpr f32 kOutro1EssenceRise = 3.2f, kOutro1EssenceBehind = 8.0f, kOutro1EssenceSpeed = 0.75f;
constexpr f32 kOutro1EssenceSettleAt = 2.0f, kOutro1WalkFrom = 3.0f;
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
    m_stateMachine.SetState(kState_FindVudi, false);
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
        case kState_FindVudi: RequestFighterState(fighter, kFighterIdleState); break;
        case kState_BottleToss:
            if (vudiAnim) vudiAnim->PlaySequence("bottleToss", kOnce);
            break;
        case kState_Strike:
            Press(fighter, kButton_Jump, true);
            m_releaseJump = true;
            break;
        case kState_Lever:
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
        case kState_Tour:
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
    if (State() == kState_FindVudi) {
        FindVudi();
        return;
    }
    NPCEntity* vudi = GetVudi();
    if (!vudi) return;
    tbAnimComponent* vudiAnim = vudi->GetAnim();
    DevoveEssence* essence = GetEssence();
    switch (State()) {
        case kState_Pause: After(kOutro1PauseTime, kState_BottleToss); break;
        case kState_BottleToss: UpdateBottleToss(vudi, vudiAnim); break;
        case kState_Strike: UpdateStrike(fighter, vudi, vudiAnim, essence); break;
        case kState_Lever:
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
            if (essence && essence->IsDone()) Request(kState_Tour);
            break;
        case kState_Tour: UpdateTour(); break;
        default: break;
    }
}

// The last NPC of that name is the one the scene takes; the scene waits until there is one.
void CinemaEventBattleOutro1::FindVudi() {
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    NPCEntity* found = nullptr;
    for (uint32 i = 0; i < n; ++i) {
        if (npcs[i]->IsNamed("vudi")) found = npcs[i];
    }
    if (found) {
        m_vudi.Set(found);
        Request(kState_Pause);
    }
}

// The bottle leaves her hand and lands in the cauldron with a splash; she laughs.
void CinemaEventBattleOutro1::UpdateBottleToss(NPCEntity* vudi, tbAnimComponent* vudiAnim) {
    if (At(kOutro1BottleAt)) {
        const tbVector3 at = vudi->GetPosition() + kOutro1BottleFromHand;
        DebrisEffect::SpawnBottle(m_env, at.x, at.y, at.z);
    }
    if (vudiAnim && NoLoopsLeft(vudiAnim)) vudiAnim->PlaySequence("idle", kEndless);
    if (At(kOutro1SplashAt)) {
        tbVector3 splash;
        if (GetMarker("splash", &splash)) {
            AddEffect(new (std::nothrow)
                          AnimEffect(m_env, splash + kOutro1SplashShift, kOutro1Cauldron, "splash", 0, false));
        }
        Shake(kOutro1SplashShake, kOutro1SplashShakeTime);
    }
    if (T() > kOutro1BottleTossTime) {
        if (vudiAnim) vudiAnim->PlaySequence("laugh", kEndless);
        Request(kState_Strike);
    }
}

// The fighter jumps and strikes the cauldron until the essence rises out of it; then she walks
// to the lever.
void CinemaEventBattleOutro1::UpdateStrike(Player* fighter, NPCEntity* vudi, tbAnimComponent* vudiAnim,
                                           DevoveEssence* essence) {
    if (At(kOutro1StrikeJumpAt)) {
        Press(fighter, kButton_Jump, true);
        m_releaseJump = true;
    }
    if (At(kOutro1StrikeAt[0]) || At(kOutro1StrikeAt[1]) || At(kOutro1StrikeAt[2]))
        Press(fighter, kButton_Attack, true);
    if (At(kOutro1StrikeEndAt)) Press(fighter, kButton_Attack, false);
    if (At(kOutro1EssenceAt)) {
        Shake(kOutro1EssenceShake, kOutro1EssenceShakeTime);
        RaiseEssence();
    }
    if (At(kOutro1EssenceSettleAt) && essence && essence->GetAnim())
        essence->GetAnim()->GetRenderObject().m_depthOffset = 0.0f;
    if (T() > kOutro1WalkFrom) {
        Press(fighter, kButton_Attack, false);
        WalkToLever(vudi, vudiAnim);
    }
}

// The essence rises over the cauldron's splash, drawn behind it at first and held slow.
void CinemaEventBattleOutro1::RaiseEssence() {
    tbVector3 splash;
    if (!GetMarker("splash", &splash)) return;
    auto* orb = new (std::nothrow)
        DevoveEssence(m_env, nullptr, splash + tbVector3(0.0f, kOutro1EssenceRise, 0.0f), nullptr, kEssenceBoss);
    if (!orb) return;
    orb->Hold(false);
    orb->Update(0.0f);
    if (orb->GetAnim()) orb->GetAnim()->GetRenderObject().m_depthOffset = kOutro1EssenceBehind;
    orb->SetSpeed(kOutro1EssenceSpeed);
    m_env->AddActor(orb);
    m_essence.Set(orb);
}

// She walks left until she stands at the lever's marker, where she turns back.
void CinemaEventBattleOutro1::WalkToLever(NPCEntity* vudi, tbAnimComponent* vudiAnim) {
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
        Request(kState_Lever);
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
