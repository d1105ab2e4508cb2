#include "cutscenes/CinemaEventBattle.h"

#include <algorithm>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatListener.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "cutscenes/BattleSceneController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "npc/NPCEntity.h"
#include "player/EntitySplineComponent.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "world/tbLayerManager.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kBattleSceneWhite = 0xFFFFFFFFu;
/// With this screen-effect bit the player asked for no screen flashes.
constexpr uint32 kBattleSceneReducedFlashing = 1u;
constexpr f32 kBattleSceneWhiteDepth = -10.0f;
constexpr int32 kBattleSceneTriangles = 2;
constexpr int32 kSecretDirtTypeKey = 162;
constexpr int32 kBattleSceneLines = 0;

}  // namespace

CinemaEventBattle::CinemaEventBattle(gkEnv* env, BattleSceneController* controller)
    : CinemaEvent(env, controller), m_controller(controller) {}

CinemaEventBattle::~CinemaEventBattle() {
    if (m_ownsShapes) delete m_shapes;
}

Player* CinemaEventBattle::GetFighter() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)) : nullptr;
}

Player* CinemaEventBattle::GetSecondFighter() {
    return PlayerUtil::GetPlayerActiveCount() > 1 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(1)) : nullptr;
}

NPCEntity* CinemaEventBattle::FindSceneNPC(const CinemaEvent* scene, const char* name) {
    return scene && name ? CinemaCast::FindNpc(scene->GetEnv(), name) : nullptr;
}

void CinemaEventBattle::After(f32 x, int32 next) {
    if (T() > x) Request(next);
}

void CinemaEventBattle::Press(Player* fighter, int32 button, bool on) {
    if (fighter) fighter->SetScriptedInput(button, on);
}

void CinemaEventBattle::PressOnce(Player* fighter, int32 button, f32 x) const { Press(fighter, button, At(x)); }

void CinemaEventBattle::EnterPoseState(Player* fighter) { RequestFighterState(fighter, kFighterPoseState); }

void CinemaEventBattle::RequestFighterState(Player* fighter, int32 state) {
    if (fighter) fighter->GetState().SetState(state, false);
}

tbAnimComponent* CinemaEventBattle::AnimOf(Player* fighter) { return fighter ? fighter->GetAnim() : nullptr; }

void CinemaEventBattle::Play(Player* fighter, const char* name, int32 loops, f32 speed, uint32 flags) {
    if (fighter) fighter->PlayAnim(name, loops, speed, flags);
}

void CinemaEventBattle::SetRunSpeed(Player* fighter, f32 speed) {
    if (!fighter) return;
    PlayerMovement move = fighter->GetMovement();
    move.maxRunSpeed = speed;
    fighter->SetMovement(move);
}

void CinemaEventBattle::ClearAirJumps(Player* fighter) {
    if (!fighter) return;
    PlayerMovement move = fighter->GetMovement();
    move.airJumps = 0.0f;
    fighter->SetMovement(move);
}

void CinemaEventBattle::SetLayerVisible(const char* name, bool visible) const {
    const int32 layer = CinemaCast::FindLayer(m_env, name);
    if (layer >= 0) m_env->GetLayerManager(0)->SetLayerVisible(layer, visible);
}

void CinemaEventBattle::PlaySound(int32 event) { CinemaCast::PlaySound(event); }

void CinemaEventBattle::BreakSecretDirt(int32 max, const tbVector3* near, f32 radius) const {
    constexpr int32 kMostSecretDirt = 128;
    if (!m_env || max <= 0) return;
    tbActor* found[kMostSecretDirt];
    const uint32 n = m_env->FindActorsByType(uint32(std::min(max, kMostSecretDirt)), found, kSecretDirtTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (near && (found[i]->GetPosition() - *near).Length() > radius) continue;
        if (auto* listener = dynamic_cast<CombatListener*>(found[i])) listener->OnKilled(AttackData());
    }
}

bool CinemaEventBattle::HasFinished(const tbAnimComponent* anim, const char* name) {
    return anim && anim->IsPlaying(name) && anim->GetLoopsRemaining() == 0;
}

bool CinemaEventBattle::NoLoopsLeft(const tbAnimComponent* anim) { return anim && anim->GetLoopsRemaining() == 0; }

void CinemaEventBattle::Shiver(tbAnimComponent* anim, f32* timer, f32 dt, f32 amplitude) {
    if (!anim || !timer) return;
    *timer -= dt;
    if (*timer > 0.0f) return;
    tbVector3 offset = anim->GetOffset();
    offset.x = offset.x < 0.0f ? amplitude : -amplitude;
    anim->SetOffset(offset);
    *timer = kShiverPeriod;
}

void CinemaEventBattle::EndShiver(tbAnimComponent* anim) {
    if (!anim) return;
    tbVector3 offset = anim->GetOffset();
    offset.x = 0.0f;
    anim->SetOffset(offset);
}

void CinemaEventBattle::UpdateJumpHolds(Player* fighter, const JumpHold* holds, int32 count, f32* timer,
                                        const char* logFormat) const {
    if (!timer) return;
    for (int32 i = 0; i < count; ++i) {
        if (!At(holds[i].at)) continue;
        *timer = holds[i].hold;
        if (logFormat) tbLog(logFormat, double(holds[i].at));
    }
    if (*timer > 0.0f) {
        *timer -= Dt();
        Press(fighter, kButton_Jump, *timer > 0.0f);
    }
}

void CinemaEventBattle::LogMissing(const char* kind, const char* name) {
    const uint32 hash = tbHash::HashString(name ? name : "");
    if (std::find(m_missingTold.begin(), m_missingTold.end(), hash) != m_missingTold.end()) return;
    m_missingTold.push_back(hash);
    tbLog("CinemaEventBattle: the level has no %s \"%s\"; its actions are skipped\n", kind, name ? name : "");
}

bool CinemaEventBattle::GetMarker(const char* name, tbVector3* out) {
    bool found = false;
    const tbVector3 at = CinemaCast::GetMarker(m_env, name, &found);
    if (!found) {
        LogMissing("marker", name);
        return false;
    }
    if (out) *out = at;
    return true;
}

bool CinemaEventBattle::ArriveAt(Player* fighter, const char* marker, bool runningRight) {
    tbVector3 m;
    if (!fighter || !GetMarker(marker, &m)) return false;
    const tbVector3 at = fighter->GetPosition();
    if (runningRight ? at.x < m.x : m.x < at.x) return false;
    fighter->SetPosition(tbVector3(m.x, at.y, 0.0f));
    fighter->Halt();
    Press(fighter, runningRight ? kButton_Right : kButton_Left, false);
    return true;
}

NPCEntity* CinemaEventBattle::FindNPC(const char* name) {
    NPCEntity* npc = FindSceneNPC(this, name);
    if (!npc) LogMissing("NPC", name);
    return npc;
}

void CinemaEventBattle::CreateShapeDrawer(bool ownedByScene) {
    if (m_shapes || !m_env) return;
    m_shapes = new (std::nothrow) tbShapeDraw(&passWorld, kBattleSceneTriangles, kBattleSceneLines);
    m_ownsShapes = ownedByScene;
    if (m_shapes && !ownedByScene) m_env->AddComponent(m_shapes, true);
}

void CinemaEventBattle::WhiteFrame(bool on, f32 margin) {
    if (!on || (g_saveRecord.uScreenEffectType & kBattleSceneReducedFlashing) != 0 || !m_shapes) return;
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3& c = camera->GetPosition();
    const f32 hw = camera->GetViewWidth() * 0.5f + margin;
    const f32 hh = camera->GetViewHeight() * 0.5f + margin;
    m_shapes->SetPosition(tbVector3());
    m_shapes->AddRect(tbShape(tbVector3(c.x, c.y, kBattleSceneWhiteDepth), hw, hh, 0.0f), kBattleSceneWhite, true);
    ++m_whiteFrames;
}

tbSplineComponent* CinemaEventBattle::GetDolly() const {
    EntitySplineComponent* path = m_controller ? m_controller->GetPath() : nullptr;
    return path ? path->GetMover() : nullptr;
}

bool CinemaEventBattle::IsDollyAtEnd() const {
    const tbSplineComponent* dolly = GetDolly();
    return dolly && dolly->GetState() == tbSplineComponent::kState_Stopped;
}

void CinemaEventBattle::Shake(f32 magnitude, f32 seconds) const {
    if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

tbActor* CinemaEventBattle::AddEffect(tbActor* actor, bool front) const {
    if (!actor) return nullptr;
    if (!m_env) {
        delete actor;
        return nullptr;
    }
    return m_env->AddActor(actor, front);
}
