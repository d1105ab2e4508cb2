// The hat boss: construction by campaign, his rules, his helpers, his damage rules, the frame's
// prelude and the state dispatch. The scenes before the fight are in HatBossScenes.cpp, the
// hat swaps and the two hat phases in HatBossFight.cpp, the defeat and the visits after it in
// HatBossDefeat.cpp.
#include "bosses/HatBoss.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "bosses/HatBossHorse.h"
#include "bosses/HatBossJavelin.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "enemies/OrbitProjectile.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "pickups/Pickup.h"
#include "player/KnockbackComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

using H = HatBoss;

const AttackDef H::kTouchAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef H::kMilitarySlash = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.15f, 0, nullptr, 0.0f};
const AttackDef H::kCrownSlash = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 37, 0.0f, 0.15f, 0, nullptr, 0.0f};
const AttackDef H::kShockwaveAttack = {1.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

constexpr BossEntity::DefTable kHatDefs = {{H::kHealth, H::kCoopHealth, H::kPalette, 0},
                                           {H::kHealth, H::kCoopHealth, H::kPalette, 0},
                                           {H::kHealth, H::kCoopHealth, H::kPalette, 1},
                                           {H::kHealth, H::kCoopHealth, H::kPalette, 1}};

constexpr uint32 kHatCategory = 16, kHatMask = 0x82C5;
constexpr uint32 kHatEnemyFlags = 0xC01C;
constexpr uint32 kHatHeroFirst = 0, kHatHeroAlchemist = 1, kHatHeroKing = 3;
constexpr uint32 kHatBeatenFlag = 0x800, kHatKingGoneFlag = 0x1000;
constexpr uint32 kHatIntroSeenFlag = 0x10000, kHatAlchemistStoryFlag = 0x20000000;
constexpr uint32 kHatShopFlags[3] = {0x10, 0x20, 0x40};
constexpr int32 kHatShopAuxValue = 5;
constexpr int32 kHatRevisitGameState = 118;
constexpr int32 kHatNoKnockbackAttack = 4;
constexpr f32 kHatKnockSpeed = 18.0f, kHatKnockDecel = 100.0f, kHatKnockTime = 1.0f / 6.0f;
constexpr f32 kHatShopShift = 24.0f;
/// The mark from which the others' shop is a visit.
constexpr f32 kHatProgressVisit = 1.0f;
constexpr f32 kHatReEntryTalkLevel = 2.0f;
constexpr f32 kHatBossGravityFactor = 3.0f, kHatBossFriction = 1.0f;
constexpr uint32 kHatAttackMask = 5;
constexpr f32 kHatHideOffset = 4.8f;
constexpr f32 kHatRevealSpeed = 20.0f;
constexpr f32 kHatOffScreenMargin = 2.0f;
constexpr f32 kHatTwoPi = 6.2831853f;
/// Where the boss's hand meets a circling hat, facing right and facing left.
constexpr f32 kHatHandRight = 0.471239f, kHatHandLeft = 5.81195f;
constexpr int32 kHatSongA = 9, kHatSongB = 13;
constexpr int32 kHatScrollItem = 31;
constexpr f32 kHatScrollDrop = 2.2f, kHatScrollSpread = 1.6f;
const tbVector3 kHatAnimOffset(0.0f, 0.0f, 2.0f);

constexpr const char* kHatMarkers[H::kMarkerCount] = {"hat_0", "hat_1", "hat_2", "hat_3", "hat_4", "hat_5", "hat_6"};
constexpr const char* kHatShopLines[3] = {"NPC_Hat_01", "NPC_Hat_02", "NPC_Hat_03"};
constexpr const char* kHatShopLayers[] = {"FSHOP_GROUND", "FSHOP_PF", "FSHOP_MG", "FSHOP_BG"};
constexpr const char* kHatShopCollision[] = {"collision_hard_hat", "collision_soft_hat"};
constexpr const char* kHatHoleLayers[] = {"HOLE_PF", "HOLE_MG"};
constexpr const char* kHatHoleCollision[] = {"death_pit_hole", "collision_hard_hole"};

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

int32 HatBoss::ShopFlagCount(uint32 dialogueFlags, bool alchemist, int32 auxValue) {
    if (alchemist && (dialogueFlags & kHatAlchemistStoryFlag) && auxValue != kHatShopAuxValue) return 4;
    int32 n = 0;
    for (uint32 bit : kHatShopFlags) n += (dialogueFlags & bit) ? 1 : 0;
    return n;
}

const char* HatBoss::ShopDialogue(int32 count) { return count >= 0 && count < 3 ? kHatShopLines[count] : nullptr; }

int32 HatBoss::FancyPatternState(int32 phaseCount, int32 step) {
    static constexpr int32 kRows[3][5] = {
        {kState_JumpRise, kState_BounceContact, kState_JumpRise, kState_RemoveHat, 0},
        {kState_JumpRise, kState_JumpRise, kState_BounceContact, kState_JumpRise, kState_RemoveHat},
        {kState_BounceContact, kState_JumpRise, kState_JumpRise, kState_BounceContact, kState_RemoveHat},
    };
    const int32 row = ((phaseCount % 3) + 3) % 3;
    return step >= 0 && step < 5 ? kRows[row][step] : 0;
}

int32 HatBoss::MilitaryAttack(int32 rounds, int32 step) {
    return (((rounds & 1) + step) & 1) == 0 ? kState_JavelinThrow : kState_MilitaryRun;
}

f32 HatBoss::JavelinSpeed(int32 volleySize, int32 volleyLeft) {
    if (volleySize == 2 && volleyLeft == 2) return 6.0f;
    if (volleySize == 2 && volleyLeft == 1) return 14.0f;
    if (volleySize == 3 && volleyLeft == 3) return 18.0f;
    if (volleySize == 3 && volleyLeft == 2) return 2.5f;
    if (volleySize == 3 && volleyLeft == 1) return 10.0f;
    return 15.0f;
}

HatBoss::CupThrow HatBoss::CupThrowFor(int32 throwsBefore) {
    static constexpr CupThrow kThrows[3] = {{12.0f, 0.3f}, {10.0f, 0.8f}, {8.0f, 0.8f}};
    return kThrows[throwsBefore <= 0 ? 0 : throwsBefore >= 2 ? 2 : throwsBefore];
}

bool HatBoss::PassesHand(f32 previous, f32 angle, bool facingLeft) {
    const f32 hand = facingLeft ? kHatHandLeft : kHatHandRight;
    const f32 a = std::fmod(angle, kHatTwoPi), p = std::fmod(previous, kHatTwoPi);
    return p <= hand && hand <= a;
}

int32 HatBoss::StalkMarker(f32 progress, int32 markers) {
    const f32 whole = std::floor(progress);
    if (!(whole >= 0.0f) || whole >= f32(markers)) {
        tbLog("HatBoss: the stalk's stored marker %.2f is not one of the %d markers; the first is taken\n",
              double(progress), markers);
        return 0;
    }
    return int32(whole);
}

HatBoss::VisitMove HatBoss::VisitDeparture(f32 progress) {
    if (progress == 1.0f) return {2.0f, tbVector3(19.2f, 12.8f, 0.0f)};
    if (progress == 2.0f) return {3.0f, tbVector3(-19.2f, 19.2f, 0.0f)};
    return {0.0f, tbVector3()};
}

void HatBoss::SpawnRewards(tbEnv* env, bool appear) {
    if (!env) return;
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool wantA = hero == kHatHeroAlchemist && !((g_saveSlot.uSongScrollsCollected >> kHatSongA) & 1u);
    const bool wantB =
        (hero == kHatHeroFirst || hero == kHatHeroAlchemist) && !((g_saveSlot.uSongScrollsCollected >> kHatSongB) & 1u);
    if (!wantA && !wantB) return;
    tbVector3 centre;
    if (const tbGameCamera* camera = env->GetGameCamera()) centre = camera->GetBoundsOverride().GetCenterRef();
    const tbVector3 at(centre.x, centre.y - kHatScrollDrop, centre.z);
    const bool both = wantA && wantB;
    auto drop = [&](int32 song, f32 dx) {
        auto* scroll = new (std::nothrow) ItemPickup(env, nullptr, at + tbVector3(dx, 0.0f, 0.0f), kHatScrollItem);
        if (!scroll) return;
        scroll->SetTypeKey(ItemPickup::kTypeKey);
        scroll->SetSongIndex(song);
        scroll->SetTimed(false);
        scroll->Stop();
        if (appear) scroll->GetStateComponent().SetState(Pickup::kState_Unearthed);
        env->AddActor(scroll);
    };
    if (wantA) drop(kHatSongA, both ? -kHatScrollSpread : 0.0f);
    if (wantB) drop(kHatSongB, both ? kHatScrollSpread : 0.0f);
}

// --- Construction --------------------------------------------------------------------------------

HatBoss::HatBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kHatDefs) {
    SetTypeKey(kTypeKey);
    SetBoss(true);
    m_zovaCampaign = GetCampaign() == kHatHeroKing;
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    if (LeavesAtOnce(env)) return;

    m_bDropsEssence = false;
    m_stateWhenIntroDone = kState_SummonHats;
    m_revealOffset = 0.0f;
    const bool credits = ReadCreditsRole(spawnPoint);
    MakeSprite(PickBundle(), kHatAnimOffset);
    Play("idle", -1);
    MakeBodyAndCombat(env, position);

    const f32 progress = GetProgress();
    if (m_zovaCampaign && (progress == kProgressReEntry || progress == kProgressReEntryLate || challenge)) {
        SetTalkLevel(kHatReEntryTalkLevel);
        m_state.SetState(kState_ReEntry);
    }
    if (!m_zovaCampaign && !credits) PlaceInShop(progress, challenge);

    m_homePosition = GetPosition();
    m_npc = new (std::nothrow) NPCComponent();
    if (m_npc) {
        m_npc->Init(this, this, m_pAnim);
        m_npc->m_promptHeight = m_pAnim ? m_pAnim->GetOffset().y : 0.0f;
        AddComponent(m_npc, true);
    }
    m_combat.SetAttackEnabled(false);
    ApplyDifficulty();

    if (m_zovaCampaign && challenge && gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (!m_zovaCampaign && !credits && progress >= kHatProgressVisit) {
        if (GetCampaign() == kHatHeroAlchemist && (g_saveSlot.uDialogueFlags & kHatAlchemistStoryFlag)) {
            RemoveSelf();
        } else {
            m_state.SetState(kState_Visit);
        }
    }
}

bool HatBoss::LeavesAtOnce(tbEnv* env) {
    if (m_zovaCampaign) {
        if (g_saveSlot.uMapEncounterFlags & kHatKingGoneFlag) {
            HideLevelLayers(kHatShopLayers, 4, kHatShopCollision, 2);
            RemoveSelf();
            return true;
        }
        HideLevelLayers(kHatHoleLayers, 2, kHatHoleCollision, 2);
        return false;
    }
    if ((g_saveSlot.uMapEncounterFlags & kHatBeatenFlag) && tbGameFlow::GetState() == kHatRevisitGameState &&
        GetProgress() <= 0.0f) {
        if (GetCampaign() == kHatHeroAlchemist) SpawnRewards(env, false);
        RemoveSelf();
        return true;
    }
    return false;
}

bool HatBoss::ReadCreditsRole(const tbSpawnPoint* spawnPoint) {
    if (spawnPoint && spawnPoint->HasProperty("creditsWindowBreak")) {
        m_creditsWindowBreakFlag = true;
    } else if (spawnPoint && spawnPoint->HasProperty("credits")) {
        m_creditsFlag = true;
    }
    const bool credits = m_creditsFlag || m_creditsWindowBreakFlag;
    if (credits) {
        m_state.SetState(kState_CreditPose);
        SetCullMode(kCull_Never);
        FaceLeft();
    } else {
        m_state.SetState(m_zovaCampaign ? kState_Lurk : kState_Shop);
    }
    return credits;
}

const char* HatBoss::PickBundle() const {
    if (m_creditsWindowBreakFlag) return kEndingBundle;
    if (m_zovaCampaign) return kZovaBundle;
    if (const char* swap = BodySwap::GetVariantPath(kBundleRecord, 0)) return swap;
    return kBundle;
}

void HatBoss::MakeBodyAndCombat(tbEnv* env, const tbVector3& position) {
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, kHatBossGravityFactor, 0, kHatCategory)) {
        body->SetCollisionFilter(kHatCategory, kHatMask);
        body->SetFriction(kHatBossFriction);
    }
    m_combat.Init(env, m_pAnim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, 0, kHatAttackMask);
    SetTouchAttack(false);
    SetTouch();
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    SetEnemyFlags(kHatEnemyFlags);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
}

void HatBoss::PlaceInShop(f32 progress, bool challenge) {
    const bool alchemist = GetCampaign() == kHatHeroAlchemist;
    const bool story = (g_saveSlot.uDialogueFlags & kHatAlchemistStoryFlag) != 0;
    if (alchemist && !story && !challenge) return;
    if ((g_saveSlot.uDialogueFlags & kHatIntroSeenFlag) || challenge) {
        m_introSeen = true;
        if (progress <= 0.0f) PlaceAt(GetPosition() - tbVector3(kHatShopShift, 0.0f, 0.0f));
    } else if (alchemist && story) {
        PlaceAt(GetPosition() - tbVector3(kHatShopShift, 0.0f, 0.0f));
    }
}

HatBoss::~HatBoss() {
    // A horse still ridden must not be left drawing on a rider that is gone.
    if (HatBossHorse* horse = GetHorse()) horse->Dismount();
    RemoveHats();
    RemoveComponent(&m_deathFlash);
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
}

// --- Helpers -------------------------------------------------------------------------------------

void HatBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void HatBoss::Sound(int32 event) { PlaySound(event); }

void HatBoss::Music(int32 event) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(event);
}

void HatBoss::Shake(f32 magnitude, f32 seconds) { LevelObjectUtil::ShakeCamera(GetEnv(), magnitude, seconds); }

void HatBoss::SetTouch() {
    AttackDef attack = kTouchAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void HatBoss::SetSlash() {
    AttackDef attack = kMilitarySlash;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void HatBoss::SetAttackBoxes(int32 count) { m_combat.SetAttackMask(count >= 2 ? 5u : 1u); }

void HatBoss::SetDepth(f32 z) {
    if (!m_pAnim) return;
    tbVector3 o = m_pAnim->GetOffset();
    o.z = z;
    m_pAnim->SetOffset(o);
}

void HatBoss::PlaceAt(const tbVector3& p) {
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void HatBoss::SetFilter(uint32 category, uint32 mask) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(category, mask);
}

void HatBoss::SetAccelerationX(f32 x) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = x;
}

f32 HatBoss::GetAccelerationX() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->m_acceleration.x : 0.0f;
}

bool HatBoss::TouchesWall() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body && body->IsTouchingAnyWall();
}

bool HatBoss::IsKingHealthLow() const { return m_zovaCampaign && m_combat.GetHealth() <= kCrownHealth; }

f32 HatBoss::GetProgress() const { return GetSpawnPoint() ? GetSpawnPoint()->GetKeptValue(0) : 0.0f; }

f32 HatBoss::GetTalkLevel() const { return GetSpawnPoint() ? GetSpawnPoint()->GetKeptValue(1) : 0.0f; }

void HatBoss::SetProgress(f32 value) {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, value);
}

void HatBoss::SetTalkLevel(f32 value) {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, value);
}

void HatBoss::GetRoomBounds(tbShape* out, const tbVector3& at) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(*out, at, true);
    } else {
        *out = tbShape(at, 16.0f, 9.0f, 1.0f);
    }
}

void HatBoss::SetHiddenLayerOffset() {
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex("PF_HIDDEN") : -1;
    if (index >= 0) layers->SetLayerOffset(index, 0.0f, m_revealOffset, 0.0f);
}

void HatBoss::ReleaseChildren() {
    // Only the javelins listen for the call back; other children keep what they do.
    for (tbListNode* n = GetChildren().GetHead(); n; n = n->GetNext()) {
        if (auto* javelin = dynamic_cast<HatBossJavelin*>(n->Get<tbActor>())) javelin->Release();
    }
}

void HatBoss::RemoveHats() {
    for (tbActorRef& hat : m_hats) {
        if (tbActor* actor = hat.Get()) actor->SetFlag(kFlag_DestroyPending);
        hat.Set(nullptr);
    }
}

OrbitProjectile* HatBoss::GetHat(int32 i) const {
    return (i >= 0 && i < kHatSlots) ? static_cast<OrbitProjectile*>(m_hats[i].Get()) : nullptr;
}

bool HatBoss::RemoveSelf() {
    SetFlag(kFlag_DestroyPending);
    return false;
}

void HatBoss::HideLevelLayers(const char* const* layers, int32 layerCount, const char* const* collision,
                              int32 collisionCount) {
    gkEnv* screen = GetScreen();
    if (!screen) return;
    if (tbLayerManager* manager = screen->GetLayerManager(0)) {
        for (int32 i = 0; i < layerCount; ++i) {
            const int32 index = manager->GetLayerIndex(layers[i]);
            if (index >= 0) manager->SetLayerVisible(index, false);
        }
    }
    tbLevel* level = screen->GetLevel();
    if (!level) return;
    for (int32 i = 0; i < collisionCount; ++i) {
        const int32 layer = level->FindLayerIndex(collision[i]);
        if (layer < 0) {
            // The level is missing a layer the shop needs: the boss goes on without hiding it.
            tbLog("HatBoss: the level has no collision layer \"%s\"\n", collision[i]);
            continue;
        }
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
        const uint32 count = level->GetLayerBodyCount(layer);
        for (uint32 b = 0; bodies && b < count; ++b) {
            if (bodies[b]) bodies[b]->SetCollisionFilter(0, 0);
        }
    }
}

bool HatBoss::StartDialogue(const char* key) {
    if (DialogueManager::GetInstance().ShowDialogue(key, true, false)) return true;
    tbLog("HatBoss: no dialogue \"%s\"; the scene goes on without it\n", key);
    return false;
}

tbActor* HatBoss::FindActorOfType(int32 type) const { return GetEnv() ? GetEnv()->FindActorByType(type) : nullptr; }

tbVector3 HatBoss::GetHatMarkerPosition(int32 index) const {
    gkEnv* screen = GetScreen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns || index < 0 || index >= kMarkerCount) return tbVector3();
    tbVector3 p = spawns->GetMarkerPosition(kHatMarkers[index]);
    if (const tbPhysicsCharacterBox2D* body = GetCharacter()) p.y += body->GetHalfExtents().y;
    return p;
}

tbVector3 HatBoss::ComputeHidePosition() {
    const tbVector3 marker = GetHatMarkerPosition(StalkMarker(GetProgress(), kMarkerCount));
    tbVector3 p = marker;
    if (marker.x > GetPosition().x) {
        p.x = marker.x - kHatHideOffset;
        m_stalkStep = 0;
    } else {
        p.x = marker.x + kHatHideOffset;
        m_stalkStep = 2;
    }
    m_hopFrom = m_hopTo = p;
    return p;
}

// --- Combat --------------------------------------------------------------------------------------

uint32 HatBoss::GetHitFlags(const AttackData& attack) {
    const int32 state = GetState();
    if (state == kState_CrownLeap || state == kState_CrownSummon) return 0;
    if (GetCampaign() == kHatHeroAlchemist && ((state == kState_GrabHat && m_state.GetTimeInState() > 0.8f) ||
                                               (state == kState_SummonHats && m_hatCount > 0))) {
        return 2;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void HatBoss::PrepareHit(AttackData& attack) {
    if (m_zovaCampaign && m_hatKind != kHat_Crown && attack.GetDamage() > 0.0f &&
        m_combat.GetHealth() - attack.GetDamage() <= 0.0f) {
        // Before the crown he cannot fall: the blow leaves him one point.
        attack.SetDamage(m_combat.GetHealth() - 1.0f);
        return;
    }
    EnemyEntity::PrepareHit(attack);
}

void HatBoss::OnDamaged(const AttackData& attack) {
    const int32 state = GetState();
    if (state != kState_SummonHats && state != kState_GrabHat && state != kState_HorseCharge && m_knockback) {
        bool left;
        if (attack.HasFlags(2)) {
            left = attack.GetOrigin().x > GetPosition().x;
        } else {
            left = attack.GetKnockbackDir().x < 0.0f;
        }
        const f32 sign = left ? -1.0f : 1.0f;
        if (attack.GetType() != kHatNoKnockbackAttack) {
            m_knockback->Start(kHatKnockSpeed * sign, kHatKnockTime, kHatKnockDecel * sign);
        }
    }
    if (state == kState_CrownRun) ++m_runHits;
    m_hitThisFrame = true;
    EnemyEntity::OnDamaged(attack);
}

void HatBoss::OnAttackLanded(CombatCore* target, uint32 flags) { EnemyEntity::OnAttackLanded(target, flags); }

void HatBoss::OnEvent(int32 code) {
    if (!m_zovaCampaign) return;
    if (code == 3) {
        SetTalkLevel(2.0f);
    } else if (code == 4) {
        const char* trigger = m_npc ? m_npc->m_currentTrigger : nullptr;
        if (trigger && std::strcmp(trigger, "TriggerFirstTalk") == 0) {
            if (GetTalkLevel() >= 1.0f) {
                StartDialogue("NPC_Hat_S01");
            } else {
                SetTalkLevel(1.0f);
            }
        }
    }
}

// --- The frame -----------------------------------------------------------------------------------

bool HatBoss::RunPrelude() {
    const f32 dt = m_state.GetDeltaTime();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    auto offScreen = [&] {
        const tbVector3& p = GetPosition();
        return camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kHatOffScreenMargin, true);
    };
    auto nudge = [&] {
        const tbPhysicsCharacterBox2D* body = GetCharacter();
        if (body && body->IsTouchingWallRight()) PlaceAt(GetPosition() + tbVector3(0.1f, 0.0f, 0.0f));
    };
    if (m_exitRight) {
        nudge();
        if (offScreen()) return RemoveSelf();
    }
    if (m_layerRevealActive) {
        m_revealOffset = std::fmin(0.0f, m_revealOffset + kHatRevealSpeed * dt);
        SetHiddenLayerOffset();
        if (m_afterTalkDone) nudge();
        if (offScreen()) {
            if (GetCampaign() == kHatHeroAlchemist) {
                PlayerUtil::SetInputEnabledAllActive(true);
                return RemoveSelf();
            }
            m_state.SetState(kState_Visit);
        }
    }
    if (m_hidePartnersAfterTalk && m_npc && m_npc->IsTalking()) {
        m_hidePartnersAfterTalk = false;
        tbActor* leader = PlayerUtil::GetPlayerActiveEntity(0);
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (player && player->GetPlayerIndex() != 0) player->StartHiddenPose(leader);
        }
    }
    return true;
}

void HatBoss::OnEnterState() {
    const int32 state = GetState();
    if (state == kState_ReturnToIdle) {
        Play("idle", 1);
        SetGravity(kGravity);
        SetTouch();
        PlaceAt(tbVector3(GetPosition().x, m_homePosition.y, m_homePosition.z));
        m_state.SetState(kState_SummonHats);
    } else if (state == kState_Death || (state >= kState_Defeated && state <= kState_CatapultFlight) ||
               state >= kState_CreditPose) {
        EnterDefeat(state);
    } else if (state >= kState_Shop && state <= kState_FightReady) {
        EnterScene(state);
    } else if (state >= kState_FightStart && state <= kState_JavelinThrow) {
        EnterFight(state);
    } else if (state >= kState_CrownLeap && state <= kState_CarpetCall) {
        EnterCrown(state);
    } else {
        EnemyEntity::OnEnterState();
    }
}

void HatBoss::UpdateState() {
    if (IsDestroyPending()) return;
    if (RunPrelude() && !IsDestroyPending()) {
        const int32 state = GetState();
        if (state == kState_Death || (state >= kState_Defeated && state <= kState_CatapultFlight) ||
            state >= kState_CreditPose) {
            UpdateDefeat(state);
        } else if (state >= kState_Shop && state <= kState_FightReady) {
            UpdateScene(state);
        } else if (state >= kState_FightStart && state <= kState_JavelinThrow) {
            UpdateFight(state);
        } else if (state >= kState_CrownLeap && state <= kState_CarpetCall) {
            UpdateCrown(state);
        } else if (state != kState_ReturnToIdle) {
            EnemyEntity::UpdateState();
        }
    }
    m_hitThisFrame = false;
}

void HatBoss::OnExitState() {
    // The component has already switched: the state being left is the previous one.
    const int32 next = m_state.GetPendingState();
    switch (m_state.GetPreviousState()) {
        case kState_Stalk: SetDepth(kHatAnimOffset.z); break;
        case kState_JumpRise:
            if (next != kState_RiseThrow && next != kState_JumpFall && next != kState_FallThrow) SetGravity(kGravity);
            break;
        case kState_JumpFall:
        case kState_FallThrow:
            if (next != kState_JumpFall && next != kState_FallThrow) {
                TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
                if (next != kState_RiseThrow) SetGravity(kGravity);
            }
            break;
        case kState_BounceWall: {
            SetGravity(kGravity);
            const tbVector3 v = GetVelocity();
            SetVelocity(tbVector3(-v.x, 10.0f, 0.0f));
            break;
        }
        case kState_MilitarySlash: SetAccelerationX(0.0f); break;
        case kState_CrownSummon:
            for (tbAnimComponent** anim : {&m_stoneAnim, &m_haloAnim}) {
                if (!*anim) continue;
                RemoveComponent(*anim);
                delete *anim;
                *anim = nullptr;
            }
            break;
        case kState_CrownJumpIn:
        case kState_CrownJumpBack:
            if (!m_combat.IsDead()) m_combat.SetAttackEnabled(true);
            break;
        case kState_CrownLeapOff:
            if (next != kState_HorseCharge) {
                SetFilter(kHatCategory, 0x82C7);
                SetGravity(kGravity);
            }
            break;
        case kState_CrownSlash:
            SetAccelerationX(0.0f);
            SetVelocityX(0.0f);
            break;
        case kState_WallCling: SetGravity(kGravity); break;
        case kState_HorseCharge:
            SetAccelerationX(0.0f);
            SetGravity(kGravity);
            break;
        case kState_GrabHat:
            // Hats the hand did not catch in time go with the grab.
            RemoveHats();
            m_hatCount = 0;
            break;
        default: EnemyEntity::OnExitState(); break;
    }
}
