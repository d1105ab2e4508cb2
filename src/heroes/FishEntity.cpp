#include "heroes/FishEntity.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "minigames/FishingDefines.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kFishEntityHalf(0.4f, 0.4f, 0.5f);
constexpr int32 kFishEntitySound_Collect = 284, kFishEntitySound_CollectGolden = 287, kFishEntitySound_Flop = 321;
constexpr f32 kFishEntityWaterGravity = 0.5f, kFishEntityAirGravity = 2.5f;
constexpr f32 kFishEntityBlink = 1.0f / 15.0f;
// Flopping on land.
constexpr f32 kFishEntityTrashHopX = -4.0f, kFishEntityTrashHopY = 16.0f, kFishEntityTrashLife = 1.0f;
constexpr f32 kFishEntityTurnDistance = 1.2f;
constexpr f32 kFishEntityFlopX = 4.0f, kFishEntityFlopXRange = 3.0f, kFishEntityFlopY = 12.0f,
              kFishEntityFlopYRange = 6.0f;
constexpr f32 kFishEntityFlopLeapAfter = 6.0f, kFishEntityLandLife = 12.0f, kFishEntityAirLife = 10.0f;
// On the hook and let go.
constexpr f32 kFishEntityHookOffset = 0.8f;
constexpr uint32 kFishEntityReleaseMask = 0xE2CF;
constexpr f32 kFishEntityReleaseX = -8.0f, kFishEntityReleaseXRange = 2.0f, kFishEntityReleaseY = 31.0f,
              kFishEntityReleaseYRange = 3.0f;
// Leaping away into the background.
constexpr f32 kFishEntityLeapDepth = -4.5f, kFishEntityLeapSpeed = 24.0f;
// Swimming.
constexpr f32 kFishEntitySwimStart = 0.2f, kFishEntitySwimSpeed = 4.0f;
constexpr f32 kFishEntitySwimTurnMin = 0.4f, kFishEntitySwimTurnMax = 2.0f;
constexpr f32 kFishEntitySwimMin = 2.0f, kFishEntitySwimMax = 4.0f, kFishEntitySwimDrift = 2.0f;
constexpr f32 kFishEntitySwimBlink = 5.0f, kFishEntitySwimLife = 7.0f;
constexpr f32 kFishEntityJumpOutX = -3.0f, kFishEntityJumpOutXRange = 6.0f, kFishEntityJumpOutY = 15.0f,
              kFishEntityJumpOutYRange = 3.0f;
// The ichor fish's offer.
constexpr f32 kFishEntityTalkAfter = 0.13333334f;
constexpr int32 kFishEntityFirstIchor = 49;
constexpr f32 kFishEntityIchorAheadX = 1.25f, kFishEntityIchorAboveY = 2.0f;
// What taking a fish gives.
constexpr int32 kFishEntityHeal[3] = {2, 8, 16};
constexpr int32 kFishEntityGoldenMoney = 350;
constexpr int32 kFishEntityHealthCap = 20, kFishEntityHealthGain = 2;

bool FishEntityOwnsChalice(int32 bit) { return (g_saveSlot.uSubWeaponCollected & (uint64(1) << bit)) != 0; }

}  // namespace

FishEntity* FishEntity::Make(tbEnv* env, tbSpawnPoint* spot, const tbVector3& position, const tbVector3& direction,
                             int32 kind) {
    if (!FishingDefines::GetCatchDef(kind)) {
        tbLog("FishEntity: kind %d has no catch row; no fish is made\n", kind);
        return nullptr;
    }
    return new (std::nothrow) FishEntity(env, spot, position, direction, kind);
}

// The spot stays the fish's own: a fish taken must not remove its spot as a spawned pickup would.
FishEntity::FishEntity(tbEnv* env, tbSpawnPoint* spot, const tbVector3& position, const tbVector3& direction,
                       int32 kind)
    : Pickup(env, nullptr, position), m_kind(kind), m_spot(spot), m_startPosition(position) {
    const FishCatchDef* def = FishingDefines::GetCatchDef(kind);
    TB_ASSERT(def, "a fish kind with a catch row");
    if (direction.x < 0.0f) FlipFacing();
    m_collectSound = kind == FishingDefines::kCatch_Golden ? kFishEntitySound_CollectGolden : kFishEntitySound_Collect;
    Setup(kBundle, def ? def->animation : "small", kFishEntityHalf, -1, false, false);
    if (m_anim && m_kind == kKind_Trash) {
        // Trash is one still frame, chosen at random.
        const int32 frames = m_anim->GetFrameCount();
        m_anim->SetSpeed(0.0f);
        m_anim->SetFrame(frames > 0 ? int32(tbRandom::Next() % uint32(frames)) : 0);
    }
    if (IsUntouchable()) {
        SetCollectDelay(0.0f);
        if (m_pPhysics) m_pPhysics->RemoveMaskBits(kPlayerCategory);
        m_noAttract = true;
    }
    if (gkEnv* screen = PickupUtil::GetGameplayScreen(env)) {
        m_water = new (std::nothrow)
            WaterListener(screen, this, m_pPhysics, kFishEntityHalf, WaterListener::kOption_Splashes);
        if (m_water) AddComponent(m_water, true);
    }
    // A swimming fish can be caught again by a passing hook.
    AddHookLink(false);
}

FishEntity::~FishEntity() = default;

void FishEntity::Update(float dt) {
    UpdateWater();
    Pickup::Update(dt);
}

void FishEntity::UpdateWater() {
    const bool water = m_water && m_water->IsInWater();
    if (water == m_inWater) return;
    m_inWater = water;
    if (water) {
        SetGravity(kFishEntityWaterGravity);
        if (m_pPhysics) m_pPhysics->SetVelocityY(0.0f);
    } else {
        SetGravity(kFishEntityAirGravity);
    }
}

bool FishEntity::ApplyTo(Player* collector) {
    if (!collector) return false;
    switch (m_kind) {
        case 0:
        case 1:
        case 2: collector->Heal(kFishEntityHeal[m_kind]); return true;
        case FishingDefines::kCatch_Golden: collector->AddMoney(kFishEntityGoldenMoney, true); return true;
        case 4:
        case 5:
        case 6:
        case kKind_Trash: return false;
        case FishingDefines::kCatch_Health:
            // Taken whether or not it still raises the hero's health; the save counts only the
            // fish that did.
            if (collector->GetMaxHealth() < kFishEntityHealthCap) {
                if (g_saveSlot.uHealthFishEaten < UINT32_MAX) ++g_saveSlot.uHealthFishEaten;
                collector->AddMaxHealth(kFishEntityHealthGain, true, false);
                gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
                if (gkEnvHud* hud = screen ? screen->GetHud(collector->GetPlayerIndex()) : nullptr) hud->Refresh();
            }
            return true;
        default: return true;
    }
}

void FishEntity::FaceTo(bool left) {
    if (left != IsFacingLeft()) FlipFacing();
}

void FishEntity::Blink() {
    m_fishBlinkTimer -= m_state.GetDeltaTime();
    if (m_fishBlinkTimer > 0.0f) return;
    m_fishBlinkTimer += kFishEntityBlink;
    SetVisible(!(m_anim && m_anim->IsVisible()));
}

void FishEntity::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flopping:
            m_blinkTimer = 0.0f;
            m_fishBlinkTimer = 0.0f;
            if (m_anim && m_kind != kKind_Trash) m_anim->SetSpeed(1.0f);
            m_startPosition = GetPosition();
            break;
        case kState_OnHook: {
            StopBody();
            SetGravity(0.0f);
            if (m_anim) {
                m_anim->SetSpeed(0.0f);
                tbVector3 offset = m_anim->GetOffset();
                offset.x = GetFacingSign() * kFishEntityHookOffset;
                m_anim->SetOffset(offset);
            }
            if (m_water) m_water->SetSplashes(false);
            break;
        }
        case kState_LeapAway:
            SetFilter(0, 0);
            SetDepth(kFishEntityLeapDepth);
            if (m_pPhysics) m_pPhysics->SetLinearVelocity(tbVector3(0.0f, kFishEntityLeapSpeed, 0.0f));
            m_timed = false;
            SetCullMode(kCull_OutsideActive);
            break;
        case kState_Swimming:
            if (m_anim) {
                m_anim->SetSpeed(0.0f);
                m_anim->SetFrame(0);
            }
            m_swimTimer = kFishEntitySwimStart;
            m_fishBlinkTimer = 0.0f;
            if (m_pPhysics)
                m_pPhysics->SetLinearVelocity(tbVector3(-GetFacingSign() * kFishEntitySwimSpeed, 0.0f, 0.0f));
            SetGravity(0.0f);
            break;
        default:
            Pickup::OnEnterState();
            // The ichor fish and trash stay out of the heroes' reach whatever the base allows.
            if (IsUntouchable() && m_pPhysics) m_pPhysics->RemoveMaskBits(kPlayerCategory);
            break;
    }
}

void FishEntity::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Flopping: UpdateFlopping(); break;
        case kState_Airborne: UpdateAirborne(); break;
        case kState_OnHook: UpdateOnHook(); break;
        case kState_LeapAway: break;
        case kState_Swimming: UpdateSwimming(); break;
        default: Pickup::UpdateState(); break;
    }
}

void FishEntity::UpdateFlopping() {
    const f32 t = m_state.GetTimeInState();
    if (m_kind == kKind_Trash) {
        Blink();
        if (t >= kFishEntityTrashLife) {
            m_state.SetState(kState_Vanishing);
            return;
        }
    } else if (m_inWater) {
        m_state.SetState(kState_Swimming);
        return;
    }
    if (t >= kFishEntityLandLife) {
        m_state.SetState(kState_LeapAway);
        return;
    }
    if (m_inWater || !m_pPhysics || !m_pPhysics->IsOnGround() || m_pPhysics->GetLinearVelocity().y > 0.0f) return;
    if (m_kind == kKind_Trash) {
        m_pPhysics->SetLinearVelocity(tbVector3(GetFacingSign() * kFishEntityTrashHopX, kFishEntityTrashHopY, 0.0f));
        return;
    }
    if (t >= kFishEntityFlopLeapAfter) {
        m_state.SetState(kState_LeapAway);
        return;
    }
    PickupUtil::PlaySound(m_sound, kFishEntitySound_Flop);
    const f32 x = GetPosition().x;
    if (std::fabs(x - m_startPosition.x) >= kFishEntityTurnDistance) FaceTo(m_startPosition.x < x);
    m_pPhysics->SetLinearVelocity(
        tbVector3(GetFacingSign() * (kFishEntityFlopX + tbRandom::UnitF() * kFishEntityFlopXRange),
                  kFishEntityFlopY + tbRandom::UnitF() * kFishEntityFlopYRange, 0.0f));
}

void FishEntity::UpdateAirborne() {
    if (IsChaliceFish() && UpdateChalice()) return;
    if (m_kind != kKind_Trash && m_inWater) {
        m_state.SetState(kState_Swimming);
        return;
    }
    if (m_state.GetTimeInState() >= kFishEntityAirLife) {
        m_state.SetState(kState_LeapAway);
        return;
    }
    Pickup::UpdateState();
}

bool FishEntity::UpdateChalice() {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_talked) {
        if (m_state.GetTimeInState() < kFishEntityTalkAfter) return true;
        m_talked = true;
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(gkWorld::kPause_Dialogue, nullptr);
        const char* key = "Fish_FullChalice_01";
        if (!PlayerUtil::HasChalice()) {
            key = "Fish_NoChalice_01";
        } else if (PlayerUtil::HasEmptyChalice()) {
            key = "Fish_FillChalice_01";
            m_filled = true;
        }
        dialogue.ShowDialogue(key, true, false);
        return true;
    }
    if (!dialogue.IsFinished()) return true;
    if (m_filled) {
        PourIchor();
    } else if (m_spot) {
        // Nothing was filled: the spot keeps its fish for a later visit.
        m_spot->SetFlag(true);
    }
    m_state.SetState(kState_LeapAway);
    return true;
}

void FishEntity::PourIchor() {
    PickupUtil::PlaySound(m_sound, m_collectSound);
    const int32 item = kFishEntityFirstIchor + (m_kind - 4);
    gkEnvPlayer* player = PlayerUtil::GetPlayer(m_owner > 0 ? m_owner : 0);
    bool poured = true;
    if (!PlayerUtil::IsCoop() && player && player->GetActor()) {
        tbActor* hero = player->GetActor();
        const f32 facing = hero->IsFacingLeft() ? -1.0f : 1.0f;
        const tbVector3 at =
            hero->GetPosition() + tbVector3(facing * kFishEntityIchorAheadX, kFishEntityIchorAboveY, 0.0f);
        if (auto* ichor = new (std::nothrow) ItemPickup(GetEnv(), nullptr, at, item)) {
            GetEnv()->AddActor(ichor);
            ichor->TryCollectBy(player);
            player->PresentItem(0);
            poured = false;
        }
    }
    if (poured) {
        const int32 bits[SubWeaponUtil::kChaliceContents_Size] = {SubWeaponUtil::kFirstChaliceSlot,
                                                                  SubWeaponUtil::kSecondChaliceSlot};
        for (int32 i = 0; i < SubWeaponUtil::kChaliceContents_Size; ++i) {
            if (FishEntityOwnsChalice(bits[i]) && g_saveSlot.rChaliceContents[i] == 0) {
                g_saveSlot.rChaliceContents[i] = uint32(item - kFishEntityFirstIchor + 1);
                break;
            }
        }
        g_sessionManager.GetLevelState().m_newItem = true;
    }
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (gkEnvHud* hud = screen ? screen->GetHud(0) : nullptr) hud->ShowItemInfoPrompt(item, 1.0f);
}

void FishEntity::UpdateOnHook() {
    if (IsOnHook()) return;
    if (m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        SetPosition(GetPosition() + tbVector3(offset.x, 0.0f, 0.0f));
        if (m_pPhysics) m_pPhysics->SetPosition(GetPosition());
        offset.x = 0.0f;
        m_anim->SetOffset(offset);
    }
    SetGravity(kFishEntityAirGravity);
    SetFilter(0, kFishEntityReleaseMask);
    f32 vx = kFishEntityReleaseX - tbRandom::UnitF() * kFishEntityReleaseXRange;
    if (GetHookSide()) vx = -vx;
    const f32 vy = kFishEntityReleaseY + tbRandom::UnitF() * kFishEntityReleaseYRange;
    if (m_water) m_water->SetSplashes(true);
    Launch(tbVector3(vx, vy, 0.0f));
}

void FishEntity::UpdateSwimming() {
    if (IsOnHook()) {
        m_state.SetState(kState_OnHook);
        return;
    }
    if (!m_inWater) {
        SetVisible(true);
        Launch(tbVector3(kFishEntityJumpOutX + tbRandom::UnitF() * kFishEntityJumpOutXRange,
                         kFishEntityJumpOutY + tbRandom::UnitF() * kFishEntityJumpOutYRange, 0.0f));
        SetGravity(kFishEntityAirGravity);
        m_state.SetState(kState_Flopping);
        return;
    }
    const f32 t = m_state.GetTimeInState();
    m_swimTimer -= m_state.GetDeltaTime();
    if (m_swimTimer <= 0.0f) {
        m_swimTimer = tbRandom::RangeF(kFishEntitySwimTurnMin, kFishEntitySwimTurnMax);
        SetGravity(0.0f);
        FlipFacing();
        if (m_pPhysics) {
            m_pPhysics->SetLinearVelocity(
                tbVector3(-GetFacingSign() * tbRandom::RangeF(kFishEntitySwimMin, kFishEntitySwimMax),
                          tbRandom::RangeF(-kFishEntitySwimDrift, kFishEntitySwimDrift), 0.0f));
        }
    }
    if (t >= kFishEntitySwimLife) {
        m_state.SetState(kState_Vanishing);
        return;
    }
    if (t >= kFishEntitySwimBlink) Blink();
}
