#include "npc/JuiceRoundBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/NPCPasserbyRect.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kJuicePatronBundles[] = {"NPCs/ladyRuzezeDrink.anb",    "NPCs/guardDrink.anb",
                                               "NPCs/genericRuzezeDrink.anb", "NPCs/horsePersonZovaDrink.anb",
                                               "NPCs/kotupDrink.anb",         "NPCs/nombotZovaDrink.anb",
                                               "NPCs/mushroomDrink.anb"};
constexpr int32 kJuiceBundleCount = int32(sizeof(kJuicePatronBundles) / sizeof(kJuicePatronBundles[0]));
constexpr f32 kJuiceBarrelFactors[JuiceRoundBehavior::kBarrelCount] = {1.55f, 1.65f, 1.75f};
constexpr f32 kJuiceBarrelLift = 3.95f;
constexpr f32 kJuiceLayerDepth = 4.0f;
constexpr f32 kJuiceConfettiDepth = -4.6f;
constexpr int32 kJuiceConfettiPieces = 20;
constexpr int32 kJuiceMusicParty = 658, kJuiceMusicBar = 635;
constexpr int32 kJuiceSfxBarrel = 193, kJuiceSfxSpin = 740, kJuiceSfxReward = 384;
constexpr int32 kJuicePlayerScript = 73, kJuicePlayerJump = 6, kJuicePlayerLift = 94, kJuicePlayerDrink = 105;
constexpr int32 kJuicePlayerCheer = 118;
constexpr int32 kJuiceHeldButton = 6;
constexpr f32 kJuicePlayerDepth = -2.0f, kJuicePlayerDepthAfter = 1.0f;
constexpr f32 kJuiceWalkOff = 64.0f, kJuiceRollOff = 40.0f;
constexpr f32 kJuiceHomeSpeed = 40.0f;
// The drinking beats of barrels 0, 1 and 2.
constexpr f32 kJuiceDrainTimes[JuiceRoundBehavior::kBarrelCount] = {1.3f, 3.3f, 4.9f};
constexpr f32 kJuiceHideTimes[JuiceRoundBehavior::kBarrelCount] = {2.5f, 4.15f, 5.75f};

}  // namespace

JuiceRoundBehavior::JuiceRoundBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Idle);
    if (g_saveSlot.uSubWeaponCollected & kRewardBit) SetKey(kDoneLine);
}

JuiceRoundBehavior::~JuiceRoundBehavior() = default;

void JuiceRoundBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void JuiceRoundBehavior::OnEvent(int32 code) {
    const int32 state = m_state.GetState();
    if (code == 6 && state != kState_WaitDialogue && state != kState_Crowd && IsTrigger(kTrigger)) {
        TakeControl();
        DialogueManager::GetInstance().ClearCurrentEntry();
        m_state.SetState(kState_WaitDialogue);
    }
    if (m_npc) m_npc->OnEvent(code);
}

tbVector3 JuiceRoundBehavior::CameraCentre() const {
    const tbGameCamera* camera = Camera();
    return camera ? camera->GetPosition() : (m_npc ? m_npc->GetPosition() : tbVector3());
}

f32 JuiceRoundBehavior::ViewWidth() const {
    const tbGameCamera* camera = Camera();
    if (!camera) return 0.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetSize().x;
}

void JuiceRoundBehavior::SetPasserbysEnabled(tbEnv* env, bool on) {
    auto* rect = env ? dynamic_cast<NPCPasserbyRect*>(env->FindActorByType(kPasserbyRectType)) : nullptr;
    if (rect) rect->SetEnabled(on);
}

void JuiceRoundBehavior::PlayAll(const char* name, int32 loops, f32 speed) {
    PlayerUtil::PlayAnimAllActive(name, loops, speed, 0);
}

void JuiceRoundBehavior::LineUpPatrons() {
    const f32 w = ViewWidth();
    const tbVector3 at = m_npc->GetPosition();
    int32 placed[2] = {0, 0};
    for (int32 i = 0; i < kPatronCount; ++i) {
        const bool left = (i % 2) == 0;
        const int32 k = placed[left ? 0 : 1]++;
        const f32 x = left ? m_centre.x - 0.6f * w - 0.4f * f32(i) : m_centre.x + 0.6f * w + 0.4f * f32(i);
        tbActorComponent* patron = ObjectUtil::SpawnSimpleActor(m_env, tbVector3(x, at.y, at.z - 0.1f * f32(i)),
                                                                kJuicePatronBundles[i % kJuiceBundleCount]);
        m_patrons[i] = patron;
        m_patronLeft[i] = left;
        if (!patron) continue;
        f32 factor = (left ? 1.0f : 1.1f) + f32(k) / 6.0f * 0.6f;
        if (i == 0) factor = 1.1f;
        patron->SetVelocityScale(factor);
        if (left) patron->MoveTo(m_centre.x - 4.8f - 1.45f * f32(i), at.y, at.z - 0.1f * f32(i));
        patron->PlayAnim("walk", -1, 1.0f);
    }
    if (tbGameCamera* camera = Camera()) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    SetPasserbysEnabled(m_env, false);
}

void JuiceRoundBehavior::RollInBarrels() {
    const f32 w = ViewWidth();
    const tbVector3 at = m_npc->GetPosition();
    const f32 depth = (m_anim ? m_anim->GetOffset().z : 0.0f) + 0.2f;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
    for (int32 b = 0; b < kBarrelCount; ++b) {
        const tbVector3 place(m_centre.x + 0.6f * w, at.y, at.z + 1.0f);
        tbActorComponent* barrel = ObjectUtil::SpawnSimpleActor(m_env, place, kBarrelBundle);
        m_barrels[b] = barrel;
        m_barrelStopped[b] = false;
        tbAnimComponent* anim = barrel ? barrel->GetAnim() : nullptr;
        if (!barrel || !anim) continue;
        anim->PlaySequence("barrel", -1, -1.0f, true);
        barrel->SetVelocityScale(kJuiceBarrelFactors[b]);
        anim->SetOffset(tbVector3(0.0f, -kJuiceBarrelLift, depth));
        anim->GetRenderObject().m_drawDepth = kJuiceLayerDepth;
        const tbShape box = anim->GetRectNodeShape("world_collision");
        const tbVector3 half = box.GetHalfExtentsRef() * 0.1f;
        if (world && (half.x > 0.0f || half.y > 0.0f)) {
            m_barrelBodies[b] = tbPhysicsUtils::CreateBoxComponent(place + tbVector3(0.0f, kJuiceBarrelLift, 0.0f),
                                                                   half, world, 0, true);
            if (m_barrelBodies[b]) {
                m_barrelBodies[b]->SetCollisionFilter(1, 0);
                barrel->GetActor()->AddComponent(m_barrelBodies[b], true);
            }
        }
        tbActorComponent* broken =
            ObjectUtil::SpawnSimpleActor(m_env, place + tbVector3(0.0f, 0.0f, -0.1f), kBarrelBundle);
        m_barrelBreaks[b] = broken;
        if (tbAnimComponent* breakAnim = broken ? broken->GetAnim() : nullptr) {
            breakAnim->PlaySequence("barrelBreakage", -1, -1.0f, true);
            breakAnim->SetOffset(tbVector3(0.0f, -kJuiceBarrelLift, depth - 0.1f));
            breakAnim->GetRenderObject().m_drawDepth = kJuiceLayerDepth;
            breakAnim->SetVisible(false);
        }
    }
}

void JuiceRoundBehavior::PlayArrivedPatrons(const char* name) {
    for (tbActorComponent* patron : m_patrons) {
        if (patron && patron->IsStopped()) patron->PlayAnim(name, -1, 1.0f);
    }
}

void JuiceRoundBehavior::PatronsDrink(f32 maxX) {
    for (tbActorComponent* patron : m_patrons) {
        if (patron && patron->GetPosition().x <= maxX) patron->PlayAnim("drink", -1, 1.0f);
    }
}

void JuiceRoundBehavior::DrainBarrel(int32 b) {
    PlayerUtil::RequestStateAllActive(kJuicePlayerDrink);
    tbActorComponent* barrel = m_barrels[b];
    tbActor* barrelActor = barrel ? barrel->GetActor() : nullptr;
    if (auto* first = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0))) first->SetHeldObject(barrelActor);
    if (!barrelActor) return;
    if (tbActorComponent* broken = m_barrelBreaks[b]) {
        if (tbActor* actor = broken->GetActor())
            actor->SetPosition(barrelActor->GetPosition() + tbVector3(0, 0, -0.1f));
        if (broken->GetAnim()) broken->GetAnim()->SetVisible(true);
    }
    DebrisEffect::SpawnBurst(m_env, barrelActor->GetPosition() + tbVector3(0.0f, kJuiceBarrelLift, 0.0f));
}

void JuiceRoundBehavior::HideBreak(int32 b) {
    tbActorComponent* broken = m_barrelBreaks[b];
    if (broken && broken->GetAnim()) broken->GetAnim()->SetVisible(false);
}

void JuiceRoundBehavior::EndRound() {
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->SetMenuGateFlag(true);
        gkWorld::GetInstance()->PlayMusic(kJuiceMusicBar);
    }
    GiveControl();
    SetKey(kDoneLine);
    m_state.SetState(kState_Idle);
    PlayerUtil::SetSpriteDepthAllActive(kJuicePlayerDepthAfter);
    if (tbGameCamera* camera = Camera()) {
        camera->SetFollowTargets(true);
        camera->SetIgnoreBounds(false);
    }
    const tbVector3 centre = CameraCentre();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (auto* player = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(i)))
            player->SetScriptedMoveTarget(centre, kJuiceHomeSpeed);
    }
    if (auto* first = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0))) first->SetHoldFlag(false);
    for (int32 i = 0; i < kPatronCount; ++i) {
        tbActorComponent* patron = m_patrons[i];
        if (!patron) continue;
        const tbVector3 at = patron->GetPosition();
        const int32 group = i % 3;
        patron->SetVelocityScale(0.8f - 0.2f * f32(group));
        patron->MoveTo(at.x + (group == 0 ? kJuiceWalkOff : -kJuiceWalkOff), at.y, at.z);
        patron->PlayAnim("walk", -1, 1.0f);
        if (tbActor* actor = patron->GetActor()) actor->SetCullMode(tbActor::kCull_OutsideActive);
    }
    for (tbActorComponent* barrel : m_barrels) {
        if (barrel && barrel->GetActor()) barrel->GetActor()->SetCullMode(tbActor::kCull_OutsideActive);
    }
    SetPasserbysEnabled(m_env, true);
}

void JuiceRoundBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Crowd:
            m_centre = CameraCentre();
            Play("celebrate");
            if (gkWorld::Exists()) {
                gkWorld::GetInstance()->StopMusic();
                gkWorld::GetInstance()->PlayMusic(kJuiceMusicParty);
                gkWorld::GetInstance()->SetMenuGateFlag(false);
            }
            m_armsCrossed = false;
            LineUpPatrons();
            break;
        case kState_Barrels:
            m_barrelShaken = false;
            RollInBarrels();
            break;
        case kState_Drink:
            PlayerUtil::RequestStateAllActive(Player::kPlayerState_Idle);
            PlayerUtil::UpdateAllActive(0.0f);
            break;
        case kState_Reward: {
            Play("hey");
            gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
            if (first && first->GetActor()) {
                tbVector3 offset;
                first->GetItemOffset(&offset);
                auto* item = new ItemPickup(m_env, nullptr, first->GetActor()->GetPosition() + offset, kRewardItem);
                m_env->AddActor(item);
                item->TryCollectBy(first, true);
                first->PresentItem(kRewardItem);
            }
            PlaySound(kJuiceSfxReward);
            break;
        }
        default: break;
    }
}

void JuiceRoundBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 t = m_state.GetTimeInState();
    const auto at = [&](f32 time) { return m_state.PassedTime(time); };
    switch (m_state.GetState()) {
        case kState_WaitDialogue: {
            TakeControl();
            const DialogueManager& dialogue = DialogueManager::GetInstance();
            if (dialogue.IsAtEnd() || dialogue.IsFinished()) m_state.SetState(kState_Crowd);
            break;
        }
        case kState_Crowd: UpdateCrowd(t); break;
        case kState_Barrels: UpdateBarrels(t); break;
        case kState_Drink: UpdateDrink(t); break;
        case kState_BarrelsLeave: UpdateBarrelsLeave(t); break;
        case kState_Reward:
            if (at(1.8f)) EndRound();
            break;
        default: break;
    }
}

// The heroes walk to the centre under confetti and the patrons line up beside them cheering.
void JuiceRoundBehavior::UpdateCrowd(f32 t) {
    const auto at = [&](f32 time) { return m_state.PassedTime(time); };
    TakeControl();
    if (PlayerUtil::WalkActivePlayersTo(m_centre.x) && !m_armsCrossed) {
        m_armsCrossed = true;
        PlayAll("armsCrossed");
    }
    PlayerUtil::SetSpriteDepthAllActive(kJuicePlayerDepth);
    if (t < 1.5f) {
        for (tbActorComponent* patron : m_patrons) {
            if (patron && patron->IsStopped() && patron->GetAnim() && !patron->GetAnim()->IsPlaying("idle"))
                patron->PlayAnim("idle", -1, 1.0f);
        }
    }
    if (at(0.5f)) {
        for (int32 i = 0; i < kJuiceConfettiPieces; ++i) {
            const tbVector3 p =
                m_centre + tbVector3(tbRandom::Range(-15.0f, 15.0f), 11.4f + tbRandom::Range(0.0f, 41.8f), 0.0f);
            SpawnConfetti(p, p, kJuiceConfettiDepth);
        }
    }
    if (at(1.5f)) {
        const tbVector3 npc = m_npc->GetPosition();
        for (int32 i = 0; i < kPatronCount; ++i) {
            if (m_patrons[i] && !m_patronLeft[i])
                m_patrons[i]->MoveTo(m_centre.x + 3.2f + 1.3f * f32(i), npc.y, npc.z - 0.1f * f32(i));
        }
        PlayArrivedPatrons("drinkCheers");
    }
    if (at(2.0f)) PlayerUtil::FaceAllActiveRight();
    if (at(3.1f) || at(3.6f)) PlayArrivedPatrons("drinkCheers");
    if (at(3.6f)) m_state.SetState(kState_Barrels);
}

// The barrels roll in one after another while the heroes spin in celebration.
void JuiceRoundBehavior::UpdateBarrels(f32 t) {
    const auto at = [&](f32 time) { return m_state.PassedTime(time); };
    for (int32 b = 0; b < kBarrelCount; ++b) {
        tbActorComponent* barrel = m_barrels[b];
        if (!barrel) continue;
        if (at(0.01f + 0.9f * f32(b))) {
            const tbVector3 p = barrel->GetPosition();
            barrel->MoveTo(m_centre.x - 8.0f + 7.9f * f32(b), p.y, p.z);
        }
        if (t >= f32(b) + 0.01f && !m_barrelStopped[b] && barrel->IsStopped()) {
            m_barrelStopped[b] = true;
            if (barrel->GetAnim()) barrel->GetAnim()->SetSpeed(0.0f);
            if (!m_barrelShaken) {
                m_barrelShaken = true;
                Shake(5.0f, 0.3f);
                PlaySound(kJuiceSfxBarrel);
            }
        }
        if (m_barrelBodies[b])
            m_barrelBodies[b]->SetPosition(barrel->GetPosition() + tbVector3(0.0f, kJuiceBarrelLift, 0.0f));
    }
    if (at(0.01f)) {
        PlayerUtil::RequestStateAllActive(kJuicePlayerScript);
        PlayAll("celebrateIntro");
        PlaySound(kJuiceSfxSpin);
    }
    if (at(0.19333f)) PlayAll("celebrateSpin");
    if (at(1.0f)) PlayerUtil::FaceAllActiveLeft();
    if (at(2.3f)) PlayAll("celebrateOutro", 1, 1.3f);
    if (at(3.2f)) m_state.SetState(kState_Drink);
}

// The heroes lift and drain the three barrels in turn while the patrons drink at each end.
void JuiceRoundBehavior::UpdateDrink(f32 t) {
    const auto at = [&](f32 time) { return m_state.PassedTime(time); };
    if (t <= 0.6f) PlayerUtil::WalkActivePlayersTo(m_centre.x - 4.8f);
    if (at(0.25f)) {
        PlayerUtil::RequestStateAllActive(kJuicePlayerJump);
        PlayerUtil::SetAllActiveScriptedButton(kJuiceHeldButton, true);
    }
    if (at(0.5f)) PlayerUtil::RequestStateAllActive(kJuicePlayerLift);
    if (t > 0.85f) PlayerUtil::WalkActivePlayersTo(m_centre.x - 11.2f);
    if (at(kJuiceDrainTimes[0])) DrainBarrel(0);
    if (at(2.3f)) PatronsDrink(m_centre.x - 9.6f);
    if (at(kJuiceHideTimes[0])) HideBreak(0);
    if (at(kJuiceDrainTimes[1])) DrainBarrel(1);
    if (at(3.95f)) PatronsDrink(m_centre.x + 9.6f);
    if (at(kJuiceHideTimes[1])) HideBreak(1);
    if (at(kJuiceDrainTimes[2])) {
        PlayerUtil::RequestStateAllActive(Player::kPlayerState_Idle);
        if (auto* first = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0))) first->SetHoldFlag(true);
        DrainBarrel(2);
    }
    if (at(5.55f)) PatronsDrink(1.0e30f);
    if (at(kJuiceHideTimes[2])) HideBreak(2);
    if (at(6.6f)) {
        for (tbActorComponent* broken : m_barrelBreaks) {
            if (broken && broken->GetActor()) broken->GetActor()->SetFlag(tbActor::kFlag_DestroyPending);
        }
        for (tbActorComponent*& broken : m_barrelBreaks) broken = nullptr;
        m_state.SetState(kState_BarrelsLeave);
    }
}

// The empty barrels roll off and everyone cheers.
void JuiceRoundBehavior::UpdateBarrelsLeave(f32 t) {
    const auto at = [&](f32 time) { return m_state.PassedTime(time); };
    if (at(0.3f)) {
        for (tbActorComponent* barrel : m_barrels) {
            if (!barrel) continue;
            const tbVector3 p = barrel->GetPosition();
            barrel->MoveTo(p.x + kJuiceRollOff, p.y, p.z);
            barrel->PlayAnim("barrel", -1, 1.0f);
            Shake(5.0f, 0.3f);
            PlaySound(kJuiceSfxBarrel);
        }
    }
    if (t >= 0.5f && t <= 1.6f) PlayerUtil::WalkActivePlayersTo(m_centre.x);
    for (int32 b = 0; b < kBarrelCount; ++b) {
        if (m_barrels[b] && m_barrelBodies[b])
            m_barrelBodies[b]->SetPosition(m_barrels[b]->GetPosition() + tbVector3(0.0f, kJuiceBarrelLift, 0.0f));
    }
    if (at(1.6f)) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        PlayerUtil::RequestStateAllActive(kJuicePlayerCheer);
        for (tbActorComponent* patron : m_patrons) {
            if (patron) patron->PlayAnim("drinkCheers", -1, 1.0f);
        }
    }
    if (at(2.4f)) m_state.SetState(kState_Reward);
}
