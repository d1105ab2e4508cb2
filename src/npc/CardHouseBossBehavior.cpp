#include "npc/CardHouseBossBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundManager.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"
#include "towns/CardHouseTableFlag.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

using HouseChampion = CardHouseBossBehavior;

constexpr uint32 kCardBossFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

constexpr f32 kCardBossSeatDelay = 0.4f;
constexpr f32 kCardBossSeatReach = 0.4f;
constexpr f32 kCardBossTurnDistance = 1.6f;
constexpr f32 kCardBossWalkAccel = 32.0f, kCardBossFirstSecondAccel = 11.0f, kCardBossRunAccel = 90.0f;
constexpr f32 kCardBossWallSpeed = 1.5f, kCardBossWallBounce = -25.125f;
constexpr f32 kCardBossKingSide = 4.0f;
constexpr f32 kCardBossGravity = -64.0f, kCardBossJumpUpSpeed = 20.0f;
constexpr f32 kCardBossLeverDepth = 1.7f, kCardBossTableDepth = 1.9f, kCardBossShelfDepth = 3.8f;
constexpr f32 kCardBossDogSeatedDepth = 2.2f;
constexpr f32 kCardBossSpringX = 4.64f, kCardBossSpringY = 1.6f;
constexpr f32 kCardBossTableJumpRise = 6.4f;
constexpr f32 kCardBossChairSide = 4.0f, kCardBossChairDepth = 1.9f, kCardBossMountDepth = 2.0f;
constexpr f32 kCardBossChairSlide = 16.0f, kCardBossMountSlide = 12.0f;
constexpr f32 kCardBossChairSlideTimes[2] = {0.6f, 0.8f};
constexpr f32 kCardBossHoleGridX = 2.4f, kCardBossHoleGridY = 1.6f, kCardBossHoleJitter = 0.5f;
constexpr f32 kCardBossHoleAge = 0.3f;
constexpr int32 kCardBossDebrisPieces = 15;
constexpr int32 kCardBossPlayerRollState = 73;
constexpr int32 kCardBossPlayerEffect = 12;
constexpr int32 kCardBossConfettiPieces = 8;
constexpr f32 kCardBossConfettiDepth = -4.6f;

// Tween curves.

// Sound events.
constexpr int32 kSfxDogSeat1 = 392, kSfxDogSeat2 = 391, kSfxDogTalk = 454;
constexpr int32 kSfxLever = 203, kSfxLeverPull = 166;
constexpr int32 kSfxTable1 = 90, kSfxTable2 = 169, kSfxTableMove = 586, kSfxTableStop = 203;
constexpr int32 kSfxSpring = 773, kSfxTrapdoor1 = 326, kSfxTrapdoor2 = 105, kSfxTrapdoor3 = 771;
constexpr int32 kSfxThrust = 109, kSfxLand = 110;
constexpr int32 kSfxLantern1 = 242, kSfxLantern2 = 454;

int32 CardBossHouseOf(int32 state) {
    switch (state) {
        case GAMESTATE_ZVK_WORLD1_CARD_1: return 1;
        case GAMESTATE_ZVK_WORLD2_CARD_1: return 2;
        case GAMESTATE_ZVK_WORLD3_CARD_1: return 3;
        case GAMESTATE_ZVK_WORLD4_CARD_1: return 4;
        default: return 0;
    }
}

const char* CardBossProperty(const NPCEntity* npc, const char* name) {
    const tbSpawnPoint* point = npc ? npc->GetSpawnPoint() : nullptr;
    return point ? point->GetProperty(name) : nullptr;
}

tbVector3 CardBossLerp(const tbVector3& a, const tbVector3& b, f32 tx, f32 ty) {
    return tbVector3(a.x + (b.x - a.x) * tx, a.y + (b.y - a.y) * ty, a.z);
}

bool s_cardBossNoMarkerTold = false;
bool s_cardBossNoHouseTold = false;

}  // namespace

CardHouseBossBehavior::CardHouseBossBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Wait);
    if (!m_npc) return;
    m_home = m_npc->GetPosition();
    m_house = CardBossHouseOf(tbGameFlow::GetState());
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    if (m_house == 3 && point) m_index = point->GetPropertyInt("INDEX", 0);
    if (point && point->HasProperty("layerCheck")) {
        m_npc->SetCullMode(tbActor::kCull_Never);
        m_state.SetState(kState_LayerCheck);
        return;
    }
    if (m_house == 0) {
        if (!s_cardBossNoHouseTold) {
            s_cardBossNoHouseTold = true;
            tbLog("CardHouseBossBehavior: game state %d is no card house; the champion waits and does nothing\n",
                  tbGameFlow::GetState());
        }
        return;
    }
    if (GetSecondValue() == kSeatedValue || IsChampionBeaten()) {
        m_state.SetState(kState_Seated);
        if (m_house == 3) TakeRunTarget();
    }
}

CardHouseBossBehavior::~CardHouseBossBehavior() {
    m_tableMoveSound.Release();
    if (tbActor* flag = m_tableFlag.Get()) flag->SetFlag(tbActor::kFlag_DestroyPending);
}

bool CardHouseBossBehavior::IsChampionBeaten() {
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    return count > 0 && CardProgress::IsRequirementMet(list[count - 1]);
}

bool CardHouseBossBehavior::IsChampionOpen() {
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    return count > 0 && CardProgress::AreAllRequirementsMet(list, count, count - 1);
}

bool CardHouseBossBehavior::IsOwnRequirementMet() const {
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    return m_house == 3 && m_index >= 0 && m_index < count && CardProgress::IsRequirementMet(list[m_index]);
}

void CardHouseBossBehavior::Update(float dt) {
    RegisterListener();
    if (m_house != 0 && m_state.GetState() != kState_LayerCheck) ChooseKey();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void CardHouseBossBehavior::ChooseKey() {
    const bool talking = m_npcComponent && m_npcComponent->m_talking;
    const char* key = nullptr;
    if (IsChampionOpen()) {
        key = CardBossProperty(
            m_npc, (IsChampionBeaten() || GetSecondValue() == kSeatedValue) ? "dialogCardReturn" : "dialogCard");
    } else if (IsOwnRequirementMet()) {
        key = CardBossProperty(m_npc, "dialogRun");
    } else if (talking) {
        SetBehaviorValue(kTalkedValue);
    }
    if (key) SetKey(key);
    if (!talking) m_refused = false;
}

int32 CardHouseBossBehavior::FindRoomBosses(CardHouseBossBehavior** out) const {
    if (!m_env) return 0;
    tbActor* actors[kMaxRoomBosses];
    const uint32 found = m_env->FindActorsByType(kMaxRoomBosses, actors, NPCEntity::kTypeKey);
    int32 count = 0;
    for (uint32 i = 0; i < found; ++i) {
        if (auto* boss = actors[i]->FindComponent<CardHouseBossBehavior>()) out[count++] = boss;
    }
    return count;
}

bool CardHouseBossBehavior::EveryBossSeated() const {
    CardHouseBossBehavior* bosses[kMaxRoomBosses];
    const int32 count = FindRoomBosses(bosses);
    for (int32 i = 0; i < count; ++i) {
        const int32 state = bosses[i]->m_state.GetState();
        if (bosses[i]->m_state.GetState() == kState_LayerCheck) continue;
        if (state != kState_Seat && state != kState_Seated) return false;
    }
    return true;
}

void CardHouseBossBehavior::SeatThisDog() {
    tbVector3 chair;
    if (!FindMarker("chair_boss", &chair, s_cardBossNoMarkerTold)) return;
    if (m_index == 2) chair.x -= 1.0f;
    m_walkTarget = chair;
    m_hasWalkTarget = true;
    m_targetValid = true;
    m_sitDelay = kCardBossSeatDelay;
    if (m_state.GetState() == kState_Wait) m_state.SetState(kState_Walk);
}

void CardHouseBossBehavior::SeatEveryDog() {
    WalkKingToChair();
    CardHouseBossBehavior* bosses[kMaxRoomBosses];
    const int32 count = FindRoomBosses(bosses);
    for (int32 i = 0; i < count; ++i) {
        if (bosses[i]->m_state.GetState() != kState_LayerCheck) bosses[i]->SeatThisDog();
    }
}

void CardHouseBossBehavior::TakeRunTarget() {
    tbVector3 run;
    if (FindMarker("table_run", &run, s_cardBossNoMarkerTold)) {
        m_walkTarget = run;
        m_hasWalkTarget = true;
    }
    m_targetValid = false;
    m_state.SetState(kState_Walk);
}

void CardHouseBossBehavior::WalkKingToChair() {
    if (!m_npc) return;
    tbVector3 target;
    const f32 facing = m_npc->IsFacingLeft() ? -1.0f : 1.0f;
    switch (m_house) {
        case 1: WalkKing(m_home, m_home + tbVector3(kCardBossKingSide, 0.0f, 0.0f)); return;
        case 3:
            if (FindMarker("zova_chair", &target, s_cardBossNoMarkerTold))
                WalkKing(target, target - tbVector3(kCardBossKingSide, 0.0f, 0.0f));
            return;
        case 4:
            if (FindMarker("chair_zvk", &target, s_cardBossNoMarkerTold))
                WalkKing(target, target + tbVector3(kCardBossKingSide, 0.0f, 0.0f));
            return;
        case 2: {
            tbVector3 chair;
            if (!FindMarker("zova_chair", &chair, s_cardBossNoMarkerTold)) return;
            const tbAnimComponent* table = m_extraAnims[0];
            const f32 dx = table ? table->GetNodePosition("zova_chair").x : facing * kCardBossKingSide;
            target = tbVector3(m_npc->GetPosition().x + dx, chair.y, chair.z);
            WalkKing(target, target - tbVector3(facing * kCardBossKingSide, 0.0f, 0.0f));
            return;
        }
        default: return;
    }
}

void CardHouseBossBehavior::MoveBy(const tbVector3& delta) { PlaceAt(m_npc->GetPosition() + delta); }

void CardHouseBossBehavior::PlaceAt(const tbVector3& at) {
    m_npc->SetPosition(at);
    if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) body->SetPosition(at);
}

tbAnimComponent* CardHouseBossBehavior::MakeAnim(const char* bundle, const char* sequence, const tbVector3& offset,
                                                 bool attached) {
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(bundle);
    anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetOffset(offset);
    if (attached) {
        anim->SetFollowTarget(&m_npc->GetTransform(), kCardBossFollow);
    } else {
        anim->SetPosition(offset);
    }
    m_npc->AddComponent(anim, true);
    return anim;
}

void CardHouseBossBehavior::MakeTableFlag(const tbVector3& at) {
    if (m_flagMade || (m_house != 1 && m_house != 2)) return;
    m_flagMade = true;
    const tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex(kTableLayer) : -1;
    CardHouseTableFlag* flag =
        m_env ? CardHouseTableFlag::Create(m_env, nullptr, at, {tbVector3(), layer, kTableFlagBattle, true}) : nullptr;
    if (flag) m_env->AddActor(flag);
    m_tableFlag.Set(flag);
}

void CardHouseBossBehavior::BuildExtraAnims() {
    if (m_extraBuilt || !m_npc) return;
    m_extraBuilt = true;
    if (m_house == 2) {
        const tbVector3 local = m_anim ? m_anim->GetOffset() : tbVector3();
        m_extraAnims[0] = MakeAnim(kVudiTableBundle, "idle", tbVector3(local.x, local.y, kCardBossTableDepth), true);
        m_extraAnims[1] = MakeAnim(kVudiTableBundle, "shelf", tbVector3(local.x, local.y, kCardBossShelfDepth), true);
        m_flagPos = m_extraAnims[0]->GetNodePosition("flag_pos") - tbVector3(0.0f, 0.0f, 2.0f);
        MakeTableFlag(m_flagPos + m_npc->GetPosition());
    } else if (m_house == 1) {
        for (int32 i = 0; i < 2; ++i) {
            const f32 side = i == 0 ? -kCardBossChairSide : kCardBossChairSide;
            m_chairTo[i] = m_home + tbVector3(side, 0.0f, kCardBossChairDepth);
            m_chairAnims[i] =
                MakeAnim(kChairBundle, "idle", m_chairTo[i] + tbVector3(kCardBossChairSlide, 0.0f, 0.0f), false);
            if (i == 1) m_chairAnims[i]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
            m_chairTweens[i].Start(kTweenCurve_OutQuad, kCardBossChairSlideTimes[i]);
        }
        m_mountTo = m_home + tbVector3(0.0f, 0.0f, kCardBossMountDepth);
        m_extraAnims[0] =
            MakeAnim(kMountBundle, "idleCards", m_mountTo + tbVector3(kCardBossMountSlide, 0.0f, 0.0f), false);
        m_extraAnims[0]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        m_mountTween.Start(kTweenCurve_OutBack, 1.5f);
        m_flagPos = m_extraAnims[0]->GetNodePosition("flag_pos");
        MakeTableFlag(m_flagPos + m_mountTo);
    }
}

void CardHouseBossBehavior::UpdateSlides(f32 t, f32 dt) {
    if (m_house != 1 || !m_extraBuilt) return;
    if (t >= 1.0f && m_extraAnims[0]) {
        m_mountTween.Update(dt);
        const f32 k = 1.0f - m_mountTween.m_value;
        m_extraAnims[0]->SetPosition(m_mountTo + tbVector3(kCardBossMountSlide * k, 0.0f, 0.0f));
    }
    if (t < 1.1f) return;
    for (int32 i = 0; i < 2; ++i) {
        if (!m_chairAnims[i]) continue;
        m_chairTweens[i].Update(dt);
        const f32 k = 1.0f - m_chairTweens[i].m_value;
        m_chairAnims[i]->SetPosition(m_chairTo[i] + tbVector3(kCardBossChairSlide * k, 0.0f, 0.0f));
    }
}

void CardHouseBossBehavior::SwitchTrapdoorLayers(tbEnv* env) {
    if (!env || tbGameFlow::GetState() != GAMESTATE_ZVK_WORLD1_CARD_1) return;
    if (const tbLevel* level = env->GetLevel()) {
        const int32 index = level->FindLayerIndex("collision_hard_break");
        tbPhysicsComponentBox2D** bodies = index >= 0 ? level->GetLayerBodies(index) : nullptr;
        const uint32 count = bodies ? level->GetLayerBodyCount(index) : 0;
        for (uint32 i = 0; i < count; ++i) {
            if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
        }
    }
    auto* screen = dynamic_cast<gkEnv*>(env);
    tbLayerManager* layers = env->GetLayerManager(0);
    if (!layers) return;
    const int32 floor = layers->GetLayerIndex("PF_BREAK");
    const int32 door = layers->GetLayerIndex("PF_DoderUvedirDoor");
    if (floor >= 0) {
        layers->SetLayerVisible(floor, false);
        if (screen) screen->SetLayerHidden(floor, true);
    }
    if (door >= 0) {
        if (screen) screen->SetLayerHidden(door, false);
        layers->SetLayerVisible(door, true);
    }
}

void CardHouseBossBehavior::SnapToPixels() {
    int32 width = tbRenderDevice::kBaseWidth, height = 0;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    const f32 s = 10.0f * f32(width) / f32(tbRenderDevice::kBaseWidth);
    tbVector3 at = m_npc->GetPosition();
    at.x = std::round(at.x * s) / s;
    at.y = std::round(at.y * s) / s;
    PlaceAt(at);
}

void CardHouseBossBehavior::SpawnTrapdoorEffects() {
    tbVector3 hole;
    if (!FindMarker("hole_pos", &hole, s_cardBossNoMarkerTold)) return;
    DebrisEffect::SpawnSpread(m_env, DebrisSpreadDef(hole, kCardBossDebrisPieces).Rise(0.0f, 0.0f));
    for (int32 row = -1; row <= 1; ++row) {
        for (int32 col = -1; col <= 1; ++col) {
            const tbVector3 at =
                hole +
                tbVector3(f32(col) * kCardBossHoleGridX + tbRandom::Range(-kCardBossHoleJitter, kCardBossHoleJitter),
                          f32(row) * kCardBossHoleGridY + tbRandom::Range(-kCardBossHoleJitter, kCardBossHoleJitter),
                          0.0f);
            auto* puff = new AnimEffect(m_env, at, 0, false);
            m_env->AddActor(puff);
            puff->Update(tbRandom::Range(0.0f, kCardBossHoleAge));
        }
    }
}

void CardHouseBossBehavior::EnterWalk(bool dog) {
    Play("walk");
    if (m_npcComponent) {
        m_npcComponent->m_faceInsteadOfApproach = true;
        m_npcComponent->m_facingRequired = false;
    }
    m_npc->SetWanderFrozen(true);
    if (dog) SetAnimDepth(m_index == 1 ? 0.4f : 0.5f);
    m_walkTime = 0.0f;
}

void CardHouseBossBehavior::EnterSeat() {
    const char* stacks[] = {"dogStack1", "dogStack2", "dogStack3"};
    const f32 speed = m_index == 0 ? 0.3f : 0.6f;
    Play("idle", -1, speed);
    if (m_index >= 0 && m_index < 3 && m_anim && m_anim->HasSequence(stacks[m_index])) Play(stacks[m_index], -1, speed);
    m_velocityX = m_velocityY = 0.0f;
    m_npc->FaceRight();
    PlaceAt(tbVector3(m_walkTarget.x + (m_index == 2 ? 1.0f : 0.0f), m_npc->GetPosition().y, m_npc->GetPosition().z));
    PlaySound(kSfxDogSeat1);
    PlaySound(kSfxDogSeat2);
    m_seatedTimer = 0.0f;
    m_seatedTimerRan = false;
}

void CardHouseBossBehavior::EnterTableRises() {
    SnapToPixels();
    PlaySound(kSfxTable1);
    PlaySound(kSfxTable2);
    if (tbSoundManager::GetInstance().GetSceneCount() > 0) m_sound.Play(m_tableMoveSound, kSfxTableMove, 0);
    BuildExtraAnims();
    m_tableTween.Start(kTweenCurve_OutBounce, 1.2f);
    Shake(8.0f, 0.3f);
    Play("pullLever", 1);
}

void CardHouseBossBehavior::EnterSeated(bool dog) {
    BuildExtraAnims();
    if (!dog) Play("cardTable");
    CardHouseBossBehavior* bosses[kMaxRoomBosses];
    const int32 count = FindRoomBosses(bosses);
    for (int32 i = 0; i < count; ++i) bosses[i]->SetSecondValue(kSeatedValue);
    if (m_house == 1) PlaceAt(m_home);
    if (dog) {
        tbVector3 chair = m_home;
        FindMarker("chair_boss", &chair, s_cardBossNoMarkerTold);
        PlaceAt(tbVector3(chair.x, m_home.y, m_home.z));
        m_npc->FaceRight();
        m_velocityX = m_velocityY = 0.0f;
        if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) body->SetLinearVelocity(tbVector3());
        SetAnimDepth(kCardBossDogSeatedDepth);
        if (m_npcComponent) m_npcComponent->m_faceOnTalk = false;
    }
}

void CardHouseBossBehavior::OnEnterState() {
    if (!m_npc) return;
    const bool dog = m_house == 3;
    switch (m_state.GetState()) {
        case kState_Walk: EnterWalk(dog); break;
        case kState_Turn: Play("turn", 1); break;
        case kState_Seat: EnterSeat(); break;
        case kState_Jump: {
            Play("jumpRise");
            m_walkTarget.y = m_npc->GetPosition().y;
            m_walkTarget.z = m_npc->GetPosition().z;
            const tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(m_npc->GetPosition(), m_walkTarget,
                                                                      kCardBossGravity, kCardBossJumpUpSpeed, true);
            m_velocityX = v.x;
            m_velocityY = v.y;
            break;
        }
        case kState_Lever:
            m_lever = MakeAnim(kLeverBundle, "leverFlip",
                               tbVector3(m_anim ? m_anim->GetOffset().x : 0.0f, m_anim ? m_anim->GetOffset().y : 0.0f,
                                         kCardBossLeverDepth),
                               true);
            m_lever->PlaySequence("leverFlip", 1, 1.0f, true);
            m_npc->SetWanderFrozen(true);
            PlaySound(kSfxLever);
            break;
        case kState_TableRises: EnterTableRises(); break;
        case kState_SitDown:
            Play("sit", 1);
            WalkKingToChair();
            if (m_lever) {
                m_lever->SetVisible(true);
                m_lever->PlaySequence("leverFlipReverse", 1, 1.0f, true);
                m_leverFlipped = true;
            }
            break;
        case kState_Seated: EnterSeated(dog); break;
        case kState_Trapdoor:
            Play("jumpRise");
            m_jumpFrom = m_npc->GetPosition();
            m_jumpTo = m_jumpFrom + tbVector3(kCardBossSpringX, kCardBossSpringY, 0.0f);
            m_jumpTweenX.Start(kTweenCurve_Linear, 0.4f);
            m_jumpTweenY.Start(kTweenCurve_OutQuad, 0.2f);
            m_jumpRising = true;
            PlaySound(kSfxSpring);
            break;
        case kState_SeatTalk:
            TalkNowNameless(CardBossProperty(m_npc, "dialogSit"));
            m_state.SetState(kState_Seated);
            break;
        case kState_LayerCheck: m_linkedSpawn = FindLinkedSpawn("CARD_BOSS"); break;
        default: break;
    }
}

void CardHouseBossBehavior::OnExitState() {
    if (m_npc && m_state.GetPreviousState() == kState_Turn) m_npc->FlipFacing();
}

void CardHouseBossBehavior::UpdateWalk(f32 dt) {
    const bool runTarget = m_hasWalkTarget && !m_targetValid;
    tbVector3 target = m_walkTarget;
    if (!m_hasWalkTarget) PlayerUtil::GetNearestActivePlayerPositionX(&target, m_npc->GetPosition().x);
    m_walkTime += dt;
    const f32 accel =
        runTarget ? kCardBossRunAccel : (m_walkTime < 1.0f ? kCardBossFirstSecondAccel : kCardBossWalkAccel);
    m_velocityX += m_npc->ApplyFacing(accel * dt);
    if (m_velocityX > kWalkCap) m_velocityX = kWalkCap;
    if (m_velocityX < -kWalkCap) m_velocityX = -kWalkCap;
    if (m_anim) m_anim->SetSpeed((1.0f - std::fabs(m_velocityX) / kWalkCap) * 1.5f + 1.0f);
    const tbPhysicsComponentBox2D* body = m_npc->GetPhysics();
    const f32 x = m_npc->GetPosition().x;
    if (std::fabs(m_velocityX) >= kCardBossWallSpeed && body && body->IsTouchingWall(m_npc->IsFacingLeft()) &&
        m_npc->IsFacingDirection(m_velocityX)) {
        m_npc->FlipFacing();
        m_velocityX *= -0.5f;
        if (std::fabs(target.x - x) >= kCardBossTurnDistance && !m_npc->IsFacingX(target.x)) {
            m_velocityX = m_npc->ApplyFacing(kCardBossWallBounce);
            m_state.SetState(kState_Turn);
        }
    }
    if (m_targetValid) {
        TakeControl();
        bool previousSeated = m_index == 0;
        if (!previousSeated) {
            CardHouseBossBehavior* bosses[kMaxRoomBosses];
            const int32 count = FindRoomBosses(bosses);
            for (int32 i = 0; i < count; ++i) {
                if (bosses[i]->m_index == m_index - 1 && bosses[i]->m_state.GetState() == kState_Seat)
                    previousSeated = true;
            }
        }
        if (previousSeated && m_sitDelay > 0.0f) m_sitDelay = std::fmax(0.0f, m_sitDelay - dt);
        if (std::fabs(target.x - x) <= kCardBossSeatReach && m_sitDelay <= 0.0f) {
            PlaceAt(tbVector3(target.x, m_npc->GetPosition().y, m_npc->GetPosition().z));
            m_state.SetState(kState_Seat);
            return;
        }
    }
    MoveBy(tbVector3(m_velocityX * dt, 0.0f, 0.0f));
    if (!m_state.IsStatePending() && std::fabs(target.x - m_npc->GetPosition().x) >= kCardBossTurnDistance &&
        !m_npc->IsFacingX(target.x))
        m_state.SetState(kState_Turn);
}

void CardHouseBossBehavior::UpdateJump(f32 dt) {
    const tbVector3 at = m_npc->GetPosition();
    if (std::fabs(at.x - m_walkTarget.x) <= kCardBossSeatReach) m_velocityX = 0.0f;
    m_velocityY += kCardBossGravity * dt;
    if (m_velocityY < 0.0f && !IsPlaying("jumpFall")) Play("jumpFall");
    MoveBy(tbVector3(m_velocityX * dt, m_velocityY * dt, 0.0f));
    const tbVector3 now = m_npc->GetPosition();
    if (m_velocityY < 0.0f && now.y <= m_walkTarget.y && std::fabs(now.x - m_walkTarget.x) <= kCardBossSeatReach) {
        m_velocityX = m_velocityY = 0.0f;
        m_npc->FaceRight();
        PlaceAt(m_walkTarget);
        m_state.SetState(kState_Seat);
    }
}

void CardHouseBossBehavior::UpdateTrapdoor(f32 t, f32 dt) {
    TakeControl();
    if (t <= 1.0f) {
        m_jumpTweenX.Update(dt * m_jumpSpeed);
        m_jumpTweenY.Update(dt * m_jumpSpeed);
        if (m_jumpTweenY.IsDone()) {
            if (m_jumpRising) {
                m_jumpRising = false;
                m_jumpTweenY.Start(kTweenCurve_InQuad, 0.2f);
            } else if (!IsPlaying("laugh")) {
                Play("laugh");
            }
        }
        const f32 ty = m_jumpRising ? m_jumpTweenY.m_value : 1.0f - m_jumpTweenY.m_value;
        PlaceAt(CardBossLerp(m_jumpFrom, m_jumpTo, m_jumpTweenX.m_value, ty));
    }
    if (m_state.PassedTime(1.0f)) {
        BuildExtraAnims();
        Play("scuttleCards");
        SpawnTrapdoorEffects();
        PlaySound(kSfxTrapdoor1);
        PlaySound(kSfxTrapdoor2);
        PlaySound(kSfxTrapdoor3);
        SetSecondValue(kSeatedValue);
        if (!m_layersSwitched) {
            m_layersSwitched = true;
            SwitchTrapdoorLayers(m_env);
        }
        Shake(14.0f, 0.8f);
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (!player) continue;
            player->RequestPlayerState(kCardBossPlayerRollState);
            player->PlayAnim("rollBack", -1, 1.0f, 0);
            tbActor* actor = player->GetActor();
            if (!actor) continue;
            auto* effect = new AnimEffect(m_env, actor->GetPosition(), kCardBossPlayerEffect, false);
            effect->SetAnimOffset(0.0f, 3.0f);
            m_env->AddActor(effect);
        }
        PlayerUtil::SetVelocityAllActive(-4.0f, 0.0f, 0.0f);
    }
    if (m_state.PassedTime(2.0f)) {
        PlayerUtil::PlayAnimAllActive("getHitSpike", -1, 1.0f, 0);
        PlayerUtil::SetVelocityAllActive(-4.0f, 8.0f, 0.0f);
    }
    if (m_state.PassedTime(2.2f)) PlayerUtil::StopAndIdleAllActive();
    UpdateSlides(t, dt);
    if (t >= 3.0f) UpdateTableJump(dt);
    if (t >= 3.85f) m_state.SetState(kState_TableJump);
}

void CardHouseBossBehavior::UpdateTableJump(f32 dt) {
    const tbVector3 spot = m_home;
    switch (m_tableJump) {
        case -1:
            m_jumpFrom = m_npc->GetPosition();
            m_jumpTo = spot + tbVector3(0.0f, kCardBossTableJumpRise, 0.0f);
            m_jumpTweenX.Start(kTweenCurve_Linear, 0.4f);
            Play("jumpRise");
            m_npc->FaceLeft();
            m_tableJump = 0;
            m_tableJumpTimer = -1.0f;
            break;
        case 0:
            if (m_tableJumpTimer < 0.0f) {
                m_jumpTweenX.Update(dt);
                const f32 k = m_jumpTweenX.m_value;
                PlaceAt(CardBossLerp(m_jumpFrom, m_jumpTo, k, k));
                if (m_jumpTweenX.IsDone()) {
                    Play("downThrustAntic", 1);
                    m_tableJumpTimer = 0.0f;
                }
            } else {
                m_tableJumpTimer += dt;
                if (m_tableJumpTimer >= 0.3f) {
                    m_jumpFrom = m_npc->GetPosition();
                    m_jumpTo = spot;
                    m_jumpTweenX.Start(kTweenCurve_Linear, 0.2f);
                    Play("downThrust");
                    PlaySound(kSfxThrust);
                    m_tableJump = 1;
                }
            }
            break;
        case 1: {
            m_jumpTweenX.Update(dt);
            const f32 k = m_jumpTweenX.m_value;
            PlaceAt(CardBossLerp(m_jumpFrom, m_jumpTo, k, k));
            if (m_jumpTweenX.IsDone()) {
                PlaySound(kSfxLand);
                m_npc->FaceLeft();
                Play("sit", 1);
                m_tableJump = 2;
            }
            break;
        }
        case 2:
            if (AnimFinished()) {
                Play("cardTable");
                m_tableJump = 3;
            }
            break;
        default: break;
    }
}

void CardHouseBossBehavior::UpdateLanterns(f32 t) {
    TakeControl();
    if (m_state.PassedTime(0.1f)) Play("partyBall", 1);
    if (IsPlaying("partyBall")) {
        if (m_anim->HasFrameChanged()) {
            if (m_anim->GetBoolNode("lantern_burst_sound", false)) {
                PlaySound(kSfxLantern1);
                PlaySound(kSfxLantern2);
            }
            if (m_anim->GetBoolNode("lantern_burst", false)) {
                const tbVector3 lantern = m_npc->GetPosition() + m_anim->GetNodePosition("lantern_pos");
                for (int32 i = 0; i < kCardBossConfettiPieces; ++i) {
                    const tbVector3 first =
                        lantern + tbVector3(tbRandom::Range(-0.8f, 0.8f), tbRandom::Range(-0.8f, 0.8f), 0.0f);
                    const tbVector3 second =
                        first + tbVector3(tbRandom::Range(-1.6f, 1.6f), tbRandom::Range(0.3f, 1.1f), 0.0f);
                    SpawnConfetti(first, second, kCardBossConfettiDepth);
                }
            }
        }
        if (AnimFinished()) Play("idle");
    }
    if (t >= 2.0f) {
        WalkKingToChair();
        TalkNowNameless(CardBossProperty(m_npc, "dialogSit"));
        ReleaseAfterDialogue(true);
        m_state.SetState(kState_Seated);
    }
}

void CardHouseBossBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Wait:
            if (m_house == 3 && IsOwnRequirementMet()) m_state.SetState(kState_Walk);
            break;
        case kState_Walk: UpdateWalk(dt); break;
        case kState_Turn:
            if (m_velocityX > kWalkCap) m_velocityX = kWalkCap;
            if (m_velocityX < -kWalkCap) m_velocityX = -kWalkCap;
            MoveBy(tbVector3(m_velocityX * dt, 0.0f, 0.0f));
            if (AnimFinished()) m_state.SetState(kState_Walk);
            break;
        case kState_Seat: UpdateSeat(dt); break;
        case kState_Jump: UpdateJump(dt); break;
        case kState_Lever:
            TakeControl();
            if (m_lever && m_lever->GetLoopsRemaining() == 0) m_state.SetState(kState_PullLever);
            break;
        case kState_PullLever:
            if (m_state.PassedTime(1.0f)) {
                Play("pullLever", 1);
                if (m_lever) m_lever->SetVisible(false);
                PlaySound(kSfxLeverPull);
            }
            if (t > 1.0f && AnimFinished()) m_state.SetState(kState_TableRises);
            break;
        case kState_TableRises: UpdateTableRises(dt); break;
        case kState_SitDown:
            SetAnimDepth(kCardBossTableDepth);
            if (m_lever && m_leverFlipped && m_lever->GetLoopsRemaining() == 0) m_lever->SetVisible(false);
            if (AnimFinished()) {
                if (!IsChampionBeaten()) TalkNowNameless(CardBossProperty(m_npc, "dialogSit"));
                m_state.SetState(kState_Seated);
            }
            break;
        case kState_Seated:
            if (m_house == 3) m_npc->FaceRight();
            if (m_talkSitTimer > 0.0f) {
                m_talkSitTimer -= dt;
                if (m_talkSitTimer <= 0.0f) Play("idleCards");
            }
            break;
        case kState_Trapdoor: UpdateTrapdoor(t, dt); break;
        case kState_TableJump:
            UpdateTableJump(dt);
            if (t >= 1.0f) m_state.SetState(kState_SeatTalk);
            break;
        case kState_Lanterns: UpdateLanterns(t); break;
        case kState_LayerCheck:
            SetTalkable(false);
            if (!m_layersSwitched &&
                ((m_linkedSpawn && m_linkedSpawn->GetKeptValue(1) == kSeatedValue) || IsChampionBeaten())) {
                m_layersSwitched = true;
                SwitchTrapdoorLayers(m_env);
            }
            break;
        default: break;
    }
}

void CardHouseBossBehavior::UpdateSeat(const f32 dt) {
    m_velocityX = 0.0f;
    m_npc->FaceRight();
    if (EveryBossSeated()) {
        const f32 before = m_seatedTimer;
        m_seatedTimer += dt;
        m_seatedTimerRan = true;
        if (m_index == 1 && before <= 0.3f && m_seatedTimer > 0.3f) {
            PlaySound(kSfxDogTalk);
            if (m_npcComponent) m_npcComponent->TalkNow(CardBossProperty(m_npc, "dialogSit"));
            TakeControl();
            ReleaseAfterDialogue(true);
            SetSecondValue(kSeatedValue);
        }
        if (m_index == 2 && m_seatedTimer > 0.4f && IsDialogueFinished()) TakeRunTarget();
    } else {
        if (m_seatedTimerRan) {
            m_seatedTimerRan = false;
            m_seatedTimer = 0.0f;
            m_sitDelay = m_index == 0 ? 0.7f : 0.4f;
        }
        if (m_sitDelay > 0.0f) {
            m_sitDelay -= dt;
            if (m_sitDelay <= 0.0f) {
                m_sitDelay = 0.0f;
                if (m_index == 0) {
                    m_npc->FaceLeft();
                } else {
                    m_npc->FaceRight();
                }
                TakeRunTarget();
            }
        }
    }
}

void CardHouseBossBehavior::UpdateTableRises(const f32 dt) {
    m_tableTween.Update(dt);
    const f32 rise = -kTableRise * (1.0f - m_tableTween.m_value);
    for (tbAnimComponent* table : m_extraAnims) {
        if (!table) continue;
        tbVector3 offset = table->GetOffset();
        offset.y = (m_anim ? m_anim->GetOffset().y : 0.0f) + rise;
        table->SetOffset(offset);
    }
    SetAnimDepth(kCardBossTableDepth);
    if (m_tableTween.IsDone()) {
        if (!m_tableMoveSound.IsEmpty()) {
            PlaySound(kSfxTableStop);
            m_sound.Stop(kSfxTableMove, true);
            m_tableMoveSound.Release();
        }
        m_state.SetState(kState_SitDown);
    }
}

void CardHouseBossBehavior::OnEvent(int32 code) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const int32 state = m_state.GetState();
    if (code == 6 && m_house != 0 && state != kState_LayerCheck) {
        const char* sit = CardBossProperty(m_npc, "triggerSit");
        if (sit && IsTrigger(sit)) {
            TakeControl();
            dialogue.ClearCurrentEntry();
            if (state == kState_Wait) {
                switch (m_house) {
                    case 1: m_state.SetState(kState_Trapdoor); break;
                    case 2: m_state.SetState(kState_Lever); break;
                    case 3: SeatEveryDog(); break;
                    default: m_state.SetState(kState_Lanterns); break;
                }
            } else if (state == kState_Walk || state == kState_Turn) {
                SeatEveryDog();
            } else {
                if (m_house == 1) {
                    m_jumpSpeed = 2.0f;
                    Play("laughCards");
                }
                WalkKingToChair();
                TalkNowNameless(CardBossProperty(m_npc, "dialogSit"));
            }
        }
    }
    const auto sayVudi = [&](const char* key) {
        dialogue.SetShowSpeakerNames(false);
        if (m_npcComponent) m_npcComponent->StartDialogue(key, true);
        dialogue.Refresh();
    };
    if (code == 7 && IsTrigger("checkRefused3") && m_refused) sayVudi("NPC_vudi_01");
    if (code == 8 && m_house == 2) {
        if (IsTrigger("checkRefused1") && GetBehaviorValue() != kTalkedValue) {
            sayVudi("NPC_vudi_01");
        } else if (IsTrigger("checkRefused2") && GetBehaviorValue() != kTalkedValue && !m_refused) {
            if (m_npcComponent) m_npcComponent->StartDialogue("NPC_vudi_refuse_01", true);
            m_refused = true;
            SetBehaviorValue(kTalkedValue);
            dialogue.Refresh();
        }
    }
    if (m_npc) m_npc->OnEvent(code);
}
