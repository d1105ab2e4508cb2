#include "npc/RelicMerchantNPC.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "framework/ItemDefines.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "npc/FollowerHangBehavior.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RatRopeBalloon.h"
#include "objects/Warp.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace {

constexpr uint32 kMerchantDefenseMask = 4;
constexpr int32 kMerchantSound_Door = 196, kMerchantSound_Rumble = 193, kMerchantSound_Rumble2 = 195;
constexpr int32 kMerchantSound_Wind = 166, kMerchantSound_TurnOn = 447, kMerchantSound_TurnOn2 = 322;
constexpr int32 kMerchantSound_PhaseIn = 211, kMerchantSound_PhaseOut = 212;
constexpr f32 kMerchantShakeMagnitude = 3.0f, kMerchantShakeTime = 2.0f;
constexpr f32 kMerchantCheerTalkAt = 1.0f;
/// The wind-up merchant keeps to this stretch around his spawn point.
constexpr f32 kMerchantLeftReach = 14.4f, kMerchantRightReach = 9.6f;
constexpr f32 kMerchantMaxSpin = 2.0f, kMerchantMinAnimSpeed = 0.5f, kMerchantSpinAnimScale = 4.0f;
constexpr f32 kMerchantKnockSide = 6.0f, kMerchantKnockUp = 14.0f, kMerchantKnockGravity = -64.0f;
constexpr f32 kMerchantShakeJitter = 0.2f;
constexpr f32 kMerchantMoveTime = 0.3f, kMerchantMoveEnd = 1.6f, kMerchantTurnBrake = 75.0f;
constexpr f32 kMerchantTurnAt[] = {0.5f, 1.25f};
constexpr f32 kMerchantRopeWait = 0.8f;
// What his spawn point keeps: whether his relic is bought (the bought value), and the door's resting height.
constexpr int32 kMerchantKept_Bought = 0, kMerchantKept_DoorBase = 1;
constexpr f32 kMerchantBoughtValue = 1.0f;
/// The switched-off merchant can be struck, but hits do him no damage: his health is a stand-in.
constexpr f32 kMerchantOffHealth = 1.0f;

bool MerchantPassed(const tbStateComponent& state, f32 t) { return state.PassedTime(t); }

}  // namespace

int32 RelicMerchantNPC::ChoosePrice(int32 pointPrice, bool randomFlag, int32 stored, uint32 draw) {
    if (!randomFlag) return pointPrice;
    return stored != 0 ? stored : kMinRandomPrice + int32(draw % uint32(kRandomPriceSpread));
}

RelicMerchantNPC::RelicMerchantNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position, tbVector3(1.0f, 1.0f, 1.0f), 0), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (IsDestroyPending()) {
        delete m_sound;
        m_sound = nullptr;
        return;
    }
    SetCullMode(kCull_OnAreaChange);
    tbSpawnPoint* point = GetSpawnPoint();
    m_end = (point && point->GetPropertyBool("END")) ? 1 : 0;
    m_offVariant = (point && point->HasProperty("dialogOff")) ? 1 : 0;
    m_ghost = (point && point->GetPropertyBool("ghost")) ? 1 : 0;
    m_doorTravel =
        (point ? point->GetPropertyFloat("openHeight", kDefaultOpenHeight) : kDefaultOpenHeight) * kTileUnits;
    ReadLootItem(point);
    const int32 first = ChooseFirstState(env);
    SetPrice(point);
    AddRide(point);
    AddComponent(&m_state, false);
    m_state.SetState(first);
    // The course's exit stays shut until his relic is bought; the last merchant leaves it be.
    if (!IsBought() && !m_end) Warp::SetLocked(env, true);
    if (m_sound) AddComponent(m_sound, true);
    GetNPCComponent().SetListener(this);
    FindDoor(env, point);
    if (IsBought()) {
        m_doorOffset = m_doorTravel;
        if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
            if (m_doorLayer >= 0) layers->SetLayerOffset(m_doorLayer, 0.0f, m_doorTravel, 0.0f);
        }
        PlaceDoorBodies(m_doorTravel);
        GrantRelic();
    }
    if (const tbAnimComponent* anim = GetAnim()) m_animBase = anim->GetOffset();
}

void RelicMerchantNPC::ReadLootItem(tbSpawnPoint* point) {
    if (const char* loot = point ? point->GetProperty("LOOTDROP") : nullptr) {
        const int32 found = ItemDefines::FindByName(loot);
        if (found > 0) {
            m_itemId = found;
        } else {
            // Offering item 0 would sell nothing for money: the shop stays empty instead.
            static bool s_told = false;
            tbLogOnce(s_told, "RelicMerchantNPC: no item is named \"%s\"; the merchant offers nothing\n", loot);
        }
    }
    // A relic the heroes already carry counts as bought from him.
    const int32 slot = m_itemId > 0 ? SubWeaponUtil::GetSubWeaponIndex(m_itemId) : -1;
    if (slot >= 0 && slot < SubWeaponUtil::kSubWeaponCount && ((g_saveSlot.uSubWeaponCollected >> slot) & 1u)) {
        if (point) point->SetKeptValue(kMerchantKept_Bought, kMerchantBoughtValue);
    }
}

int32 RelicMerchantNPC::ChooseFirstState(tbEnv* env) {
    if (IsBought()) {
        SetKeyFromPoint("dialogBuy");
    } else if (m_offVariant) {
        m_combat.Init(env, GetAnim(), kMerchantOffHealth, kMerchantDefenseMask, 0);
        m_combat.SetOwnerEntity(this);
        AddComponent(&m_combat, false);
        return kState_Off;
    } else if (m_ghost) {
        return kState_GhostHidden;
    }
    return m_end ? kState_Aware : kState_Idle;
}

void RelicMerchantNPC::SetPrice(tbSpawnPoint* point) {
    const int32 stored = g_sessionManager.GetLevelState().m_word;
    m_price = ChoosePrice(point ? point->GetPropertyInt("price", 0) : 0,
                          g_sessionManager.IsFlagSet(kSessionFlag_RandomPrice), stored, tbRandom::Next());
    // A merchant rebuilt in the same level asks what he asked before.
    if (g_sessionManager.IsFlagSet(kSessionFlag_RandomPrice)) g_sessionManager.GetLevelState().m_word = m_price;
    // His shop sells for money, so its refusal is the shop's own, which names the money.
    if (ShopMenu* shop = GetNPCComponent().GetShop()) {
        if (m_itemId > 0) shop->SetOffer(m_itemId, m_price, 0);
    }
}

void RelicMerchantNPC::AddRide(tbSpawnPoint* point) {
    m_ride =
        new (std::nothrow) FollowerHangBehavior(this, GetAnim(), point ? point->GetProperty("animResource") : nullptr);
    if (!m_ride) return;
    // He sets off only when his own state says so, not as soon as the balloon is ready.
    m_ride->m_startWhenReady = false;
    m_ride->m_walkAnimDelay = point ? point->GetPropertyFloat("ropeWaitTime", kMerchantRopeWait) : kMerchantRopeWait;
    AddComponent(m_ride, true);
}

void RelicMerchantNPC::FindDoor(tbEnv* env, tbSpawnPoint* point) {
    if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr)
        m_doorLayer = layers->GetLayerIndex("PF_DOOR");
    tbLevel* level = env ? env->GetLevel() : nullptr;
    if (!level) return;
    m_doorCollision = level->FindLayerIndex("collision_hard_door");
    tbPhysicsComponentBox2D** bodies = m_doorCollision >= 0 ? level->GetLayerBodies(m_doorCollision) : nullptr;
    const uint32 count = m_doorCollision >= 0 ? level->GetLayerBodyCount(m_doorCollision) : 0;
    for (uint32 b = 0; bodies && b < count && m_doorBodyCount < kMaxDoorBodies; ++b) {
        if (bodies[b]) m_doorBase[m_doorBodyCount++] = bodies[b]->GetPosition();
    }
    // The door's resting height, kept for a merchant rebuilt with the door already up.
    if (point && m_doorBodyCount > 0 && point->GetKeptValue(kMerchantKept_DoorBase) == 0.0f) {
        point->SetKeptValue(kMerchantKept_DoorBase, m_doorBase[0].y);
    }
}

RelicMerchantNPC::~RelicMerchantNPC() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
}

bool RelicMerchantNPC::IsBought() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point && point->GetKeptValue(kMerchantKept_Bought) == kMerchantBoughtValue;
}

void RelicMerchantNPC::PlaySound(int32 event) { LevelObjectUtil::PlaySound(m_sound, event); }

void RelicMerchantNPC::SetKey(const char* key) {
    NPCComponent& talk = GetNPCComponent();
    talk.SetDialogueKey(key);
    talk.m_dialogHeroVariant = true;
}

void RelicMerchantNPC::SetKeyFromPoint(const char* property) {
    const tbSpawnPoint* point = GetSpawnPoint();
    if (const char* key = point ? point->GetProperty(property) : nullptr) SetKey(key);
}

void RelicMerchantNPC::GrantRelic() {
    // His one relic is sold: later talks are talks, the shop stays shut.
    GetNPCComponent().m_shopAvailable = false;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(false);
    g_sessionManager.GetLevelState().m_newItem = true;
}

void RelicMerchantNPC::OnEvent(int32 code) {
    NPCComponent& talk = GetNPCComponent();
    if (code == NPCComponent::kEvent_ShopOpened) {
        m_purchasePending = 1;
        return;
    }
    if (code != NPCComponent::kEvent_DialogueEnded) {
        NPCEntity::OnEvent(code);
        return;
    }
    if (m_purchasePending) {
        m_purchasePending = 0;
        if (m_itemId > 0 && talk.HasShopPurchase()) {
            m_state.SetState(kState_Bought);
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseBlocked(false);
        } else {
            SetKeyFromPoint("dialogNoBuy");
        }
        return;
    }
    if (m_switchedOn) {
        SetKeyFromPoint("dialog");
        m_switchedOn = 0;
    }
    if (m_state.GetState() == kState_Idle && RopeBalloonPresent()) m_state.SetState(kState_Aware);
}

bool RelicMerchantNPC::RopeBalloonPresent() const {
    tbActor* found = nullptr;
    return GetEnv() && GetEnv()->FindActorsByType(1, &found, RatRopeBalloon::kTypeKey) == 1;
}

void RelicMerchantNPC::CheckRopeBalloon() {
    if (!m_ride || m_ride->GetState() != FollowerHangBehavior::kState_Ready) return;
    m_ride->GetStateMachine().SetState(FollowerHangBehavior::kState_Walk);
    m_state.SetState(kState_WalkToBalloon);
}

void RelicMerchantNPC::UpdateRide() {
    const int32 step = m_ride ? m_ride->GetState() : int32(FollowerHangBehavior::kState_Wait);
    const int32 state = m_state.GetState();
    if (step == FollowerHangBehavior::kState_Wait || step == FollowerHangBehavior::kState_Ready) {
        m_state.SetState(kState_Aware);
    } else if (state == kState_WalkToBalloon && step == FollowerHangBehavior::kState_Leap) {
        m_state.SetState(kState_Jump);
    } else if (state != kState_Hang && step == FollowerHangBehavior::kState_Hang) {
        m_state.SetState(kState_Hang);
    }
}

uint32 RelicMerchantNPC::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state != kState_Off && state != kState_Wound) return 0;
    const int32 type = attack.GetType();
    return (type == kAttack_Wind || type == kAttack_WindStrong) ? kHitFlags_Wind : kHitFlags_Other;
}

void RelicMerchantNPC::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kAttack_Wind || type == kAttack_WindStrong) {
        m_state.SetState(kState_Wound);
        m_spin += m_spinImpulse;
        m_spinMax = m_energy = std::fabs(m_spin) / 2.0f + 1.0f;
        PlaySound(kMerchantSound_Wind);
        m_spin = std::max(-kMerchantMaxSpin, std::min(kMerchantMaxSpin, m_spin));
        m_shakeTimer = 0.1f + 0.1f * tbRandom::Unit();
    } else if (type == kAttack_Knockback) {
        m_velocity.x = attack.GetKnockbackDir().x >= 0.0f ? kMerchantKnockSide : -kMerchantKnockSide;
        m_velocity.y = kMerchantKnockUp;
        m_acceleration.y = kMerchantKnockGravity;
    }
}

f32 RelicMerchantNPC::NearestHeroDistanceX(bool* aboveOrLevel) const {
    *aboveOrLevel = false;
    if (PlayerUtil::GetPlayerActiveCount() == 0) return 1.0e9f;
    tbVector3 hero;
    PlayerUtil::GetNearestActivePlayerPositionX(&hero, GetPosition().x);
    *aboveOrLevel = hero.y >= GetPosition().y;
    return std::fabs(hero.x - GetPosition().x);
}

void RelicMerchantNPC::SnapToFloor() {
    const tbSpawnPoint* point = GetSpawnPoint();
    if (!point) return;
    const tbVector3 spot = point->GetPosition();
    if (spot.y > GetPosition().y) {
        m_velocity = m_acceleration = tbVector3();
        SetPosition(tbVector3(GetPosition().x, spot.y, GetPosition().z));
    }
}

void RelicMerchantNPC::UpdateSpinSpeed(f32 dt) {
    m_energy -= dt;
    if (m_energy <= 0.0f) m_energy = m_spin = 0.0f;
    m_spin = std::min(m_spin, kMerchantMaxSpin);
    f32 speed = m_spinMax > 0.0f ? m_energy / m_spinMax * m_spin * kMerchantSpinAnimScale : 0.0f;
    if (std::fabs(speed) < kMerchantMinAnimSpeed) speed = speed < 0.0f ? -kMerchantMinAnimSpeed : kMerchantMinAnimSpeed;
    if (tbAnimComponent* anim = GetAnim()) anim->SetSpeed(speed);
}

void RelicMerchantNPC::PlaceDoorBodies(f32 offset) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level || m_doorCollision < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_doorCollision);
    const uint32 count = level->GetLayerBodyCount(m_doorCollision);
    int32 placed = 0;
    for (uint32 b = 0; bodies && b < count && placed < m_doorBodyCount; ++b) {
        if (!bodies[b]) continue;
        bodies[b]->SetPosition(m_doorBase[placed] + tbVector3(0.0f, offset, 0.0f));
        ++placed;
    }
}

void RelicMerchantNPC::UpdateDoor(f32 dt) {
    if (!m_doorOpening || dt == 0.0f) return;
    m_doorTime = std::min(m_doorTime + dt, kDoorTime);
    const f32 t = m_doorTime / kDoorTime;
    // Eased in and out, so the door starts and stops gently.
    m_doorOffset = m_doorTravel * (t * t * (3.0f - 2.0f * t));
    tbEnv* env = GetEnv();
    if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
        if (m_doorLayer >= 0) layers->SetLayerOffset(m_doorLayer, 0.0f, m_doorOffset, 0.0f);
    }
    PlaceDoorBodies(m_doorOffset);
    if (t >= 1.0f) {
        PlaySound(kMerchantSound_Door);
        m_doorOpening = 0;
    }
}

void RelicMerchantNPC::Update(float dt) {
    UpdateDoor(dt);
    NPCEntity::Update(dt);
}

void RelicMerchantNPC::OnEnterState() {
    NPCComponent& talk = GetNPCComponent();
    tbAnimComponent* anim = GetAnim();
    switch (m_state.GetState()) {
        case kState_Idle:
        case kState_Aware:
            PlaySequence("idle", -1);
            m_phaseOutTimer = 0.0f;
            break;
        case kState_Bought:
            if (anim && anim->HasSequence("cheerIntro")) {
                PlaySequence("cheerIntro", 1);
            } else if (anim && anim->HasSequence("cheer")) {
                PlaySequence("cheer", -1);
            } else {
                PlaySequence("celebrate", -1);
            }
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kMerchantKept_Bought, kMerchantBoughtValue);
            SetKeyFromPoint("dialogBuy");
            m_doorTime = 0.0f;
            GrantRelic();
            m_switchedOn = m_idleSaid = 0;
            if (!m_end) Warp::SetLocked(GetEnv(), false);
            break;
        case kState_Off:
            PlaySequence("idleOff", -1);
            SetKeyFromPoint("dialogOff");
            break;
        case kState_Wound:
            PlaySequence("keySpin", -1);
            SetKey("relicGuyIntro8_Off_02");
            m_windTime = 0.0f;
            break;
        case kState_SwitchOn:
            PlaySequence("turnOn", 1);
            SetKey("relicGuyIntro8_On_01");
            m_switchedOn = 1;
            PlaySound(kMerchantSound_TurnOn);
            PlaySound(kMerchantSound_TurnOn2);
            if (anim) anim->SetSpeed(1.0f);
            break;
        case kState_Move:
            PlaySequence("move", -1);
            talk.m_busy = true;
            m_moveTween = 0.0f;
            break;
        case kState_GhostHidden:
            PlaySequence("phaseIdle", -1);
            talk.SetTalkEnabled(false);
            break;
        case kState_PhaseIn:
            PlaySequence("phaseIn", 1);
            PlaySound(kMerchantSound_PhaseIn);
            break;
        case kState_PhaseOut:
            PlaySequence("phaseOut", 1);
            PlaySound(kMerchantSound_PhaseOut);
            break;
        default: break;
    }
}

void RelicMerchantNPC::UpdateMove(f32 dt) {
    if (IsPlaying("turn")) {
        m_velocity.x += ApplyFacing(-kMerchantTurnBrake * dt);
        if (ApplyFacing(m_velocity.x) < 0.0f) {
            FlipFacing();
            PlaySequence("move", -1);
            m_moveTween = 0.0f;
            PlaySound(kMerchantSound_TurnOn);
        }
    } else {
        m_moveTween = std::min(1.0f, m_moveTween + dt / kMerchantMoveTime);
        m_velocity.x = ApplyFacing(m_moveTween * 20.0f - 4.0f);
        if (tbAnimComponent* anim = GetAnim()) anim->SetSpeed(m_moveTween > 0.2f ? 2.0f : -1.0f);
    }
    for (f32 at : kMerchantTurnAt) {
        if (MerchantPassed(m_state, at)) PlaySequence("turn", 1);
    }
    if (m_state.GetTimeInState() > kMerchantMoveEnd) {
        GetNPCComponent().m_busy = false;
        m_velocity = tbVector3();
        if (tbAnimComponent* anim = GetAnim()) anim->SetSpeed(1.0f);
        m_state.SetState(kState_Aware);
    }
}

void RelicMerchantNPC::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    StepBody(dt);
    tbAnimComponent* anim = GetAnim();
    if (m_offVariant) UpdateOffVariant(dt, anim);
    const int32 state = m_state.GetState();
    if (state >= kState_Off && state <= kState_Move) SnapToFloor();
    bool heroLevel = false;
    switch (state) {
        case kState_WalkToBalloon:
        case kState_Jump:
        case kState_Hang: UpdateRide(); break;
        case kState_Aware: UpdateAware(dt); break;
        case kState_Bought: UpdateBought(anim); break;
        case kState_Wound: UpdateWound(dt, anim); break;
        case kState_SwitchOn:
            if (anim && anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Move);
            break;
        case kState_Move: UpdateMove(dt); break;
        case kState_GhostHidden:
            if (anim) anim->ToggleVisible();
            if (NearestHeroDistanceX(&heroLevel) <= kGhostShowX && heroLevel) m_state.SetState(kState_PhaseIn);
            break;
        case kState_PhaseIn:
        case kState_PhaseOut:
            if (anim) anim->ToggleVisible();
            if (anim && anim->GetLoopsRemaining() == 0) {
                anim->SetVisible(true);
                if (state == kState_PhaseIn) GetNPCComponent().SetTalkEnabled(true);
                m_state.SetState(state == kState_PhaseIn ? kState_Aware : kState_GhostHidden);
            }
            break;
        default: break;
    }
}

// A small physics step of his own: knockback and the wind-up merchant's scurry.
void RelicMerchantNPC::StepBody(f32 dt) {
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    Translate(m_velocity * dt);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
}

// The wind-up merchant turns back at the ends of his reach and shakes a moment after each wind.
void RelicMerchantNPC::UpdateOffVariant(f32 dt, tbAnimComponent* anim) {
    const tbSpawnPoint* point = GetSpawnPoint();
    if (point) {
        const f32 lo = point->GetPosition().x - kMerchantLeftReach, hi = point->GetPosition().x + kMerchantRightReach;
        tbVector3 p = GetPosition();
        if (p.x < lo || p.x > hi) {
            m_velocity.x = -m_velocity.x;
            p.x = std::max(lo, std::min(hi, p.x));
            SetPosition(p);
        }
    }
    if (m_shakeTimer > 0.0f && anim) {
        m_shakeTimer -= dt;
        anim->SetOffset(m_shakeTimer > 0.0f
                            ? m_animBase + tbVector3(tbRandom::Range(-kMerchantShakeJitter, kMerchantShakeJitter),
                                                     tbRandom::Range(-kMerchantShakeJitter, kMerchantShakeJitter), 0.0f)
                            : m_animBase);
    }
}

// A ghost merchant fades once the heroes have stayed away long enough.
void RelicMerchantNPC::UpdateAware(f32 dt) {
    CheckRopeBalloon();
    if (m_state.GetState() != kState_Aware) return;
    if (!m_ghost || m_end) return;
    bool heroLevel = false;
    if (NearestHeroDistanceX(&heroLevel) >= kGhostLeaveX) {
        m_phaseOutTimer += dt;
        if (m_phaseOutTimer > kPhaseOutTime) m_state.SetState(kState_PhaseOut);
    } else {
        m_phaseOutTimer = 0.0f;
    }
}

// He cheers, has his word, and once it is over the door rumbles open.
void RelicMerchantNPC::UpdateBought(tbAnimComponent* anim) {
    if (m_state.GetTimeInState() < kMerchantCheerTalkAt) {
        if (anim && anim->GetLoopsRemaining() == 0 && anim->HasSequence("cheer")) PlaySequence("cheer", -1);
    } else if (MerchantPassed(m_state, kMerchantCheerTalkAt)) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseBlocked(true);
        GetNPCComponent().SetTalkRequested(true);
        m_idleSaid = 1;
        PlaySequence("idle", -1);
    } else if (m_idleSaid && !GetNPCComponent().IsTalking()) {
        m_doorOpening = 1;
        if (tbEnv* env = GetEnv()) {
            if (tbGameCamera* camera = env->GetGameCamera())
                camera->AddShake(kMerchantShakeMagnitude, kMerchantShakeTime);
        }
        PlaySound(kMerchantSound_Rumble);
        PlaySound(kMerchantSound_Rumble2);
        m_state.SetState(kState_Idle);
    }
}

// Wound at full spin long enough he switches on; the wind runs back down twice as fast as it
// built, and with no energy left he stops.
void RelicMerchantNPC::UpdateWound(f32 dt, tbAnimComponent* anim) {
    UpdateSpinSpeed(dt);
    if (m_spin >= 1.0f) {
        m_windTime += dt;
    } else if (m_windTime > 0.0f) {
        m_windTime -= kUnwindRate * dt;
    }
    if (m_windTime > kWindAfter) {
        m_state.SetState(kState_SwitchOn);
    } else if (m_energy <= 0.0f) {
        if (anim) anim->SetSpeed(1.0f);
        m_state.SetState(kState_Off);
    }
}
