#include "towns/VevavuzuZovaNPC.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "system/tbAchievements.h"
#include "towns/VevavuzuFish.h"
#include "towns/VevavuzuSpit.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

VevavuzuZovaNPC* VevavuzuZovaNPC::s_instance = nullptr;

namespace {

/// Where the six placed fish sit in the king's tree, from the centre of the pond's room.
const tbVector3 kVevavuzuFishOffsets[VevavuzuZovaNPC::kFishCount] = {
    {-6.4f, 9.6f, 0.0f}, {-2.4f, 6.4f, 0.0f}, {1.6f, 9.6f, 0.0f},  {5.6f, 6.4f, 0.0f},  {11.2f, 9.6f, 0.0f},
    {15.2f, 6.4f, 0.0f}, {5.6f, 6.4f, 0.0f},  {11.2f, 9.6f, 0.0f}, {15.2f, 6.4f, 0.0f},
};
const tbVector3 kZovaAnimOffset(0.0f, 0.0f, 5.0f);
constexpr f32 kAlchemistFishShift = 0.4f;
constexpr int32 kSceneSearchMax = 30;
constexpr int32 kTypeNpc = 90;
constexpr uint32 kLightDance = 0xff8200fcu;
constexpr int32 kAchievement_Pour = 43;
constexpr f32 kAchievementProgress = 0.5f;
constexpr int32 kFirstChaliceRelic = 11, kChaliceRelic = 12;

enum VevavuzuZovaSound : int32 {
    kSound_Step = 433,
    kSound_Spit = 434,
    kSound_Angry = 435,
    kSound_Rise = 436,
    kSound_Land = 439,
};

// The talk zone, measured from the king.
constexpr f32 kTalkNearX = 4.8f, kTalkFarX = 17.6f, kTalkY = 1.6f;
constexpr f32 kRiseDepth = 16.0f, kRiseTime = 5.5f, kRiseWait = 0.7f;
constexpr f32 kHopHeight = 3.2f;
constexpr f32 kAfterDanceTime = 0.7f;
/// The hang before the drop, the wait after the fishing before the anger, and the performance's
/// set-up wait.
constexpr f32 kVevavuzuNpcHangTime = 0.5f, kVevavuzuNpcFishedTime = 0.4f, kVevavuzuNpcSetUpWait = 0.5f;
/// The wind-up's growing shake starts at this time, scaled down by this, and the wind-up ends at its time.
constexpr f32 kVevavuzuNpcWindUpShakeFrom = 0.2f, kVevavuzuNpcWindUpShakeScale = 0.04f;
constexpr f32 kVevavuzuNpcWindUpTime = 1.0f;
/// The gooped figure's growing shake (its start and scale), the cheer and the change.
constexpr f32 kVevavuzuNpcGoopShakeFrom = 1.6f, kVevavuzuNpcGoopShakeScale = 0.05f;
constexpr f32 kVevavuzuNpcGoopCheerAt = 2.4f, kVevavuzuNpcGoopTime = 2.6f;
constexpr f32 kVevavuzuNpcTransformedDanceAt = 1.0f, kVevavuzuNpcTransformedDanceSpeed = 2.0f;
/// Hanging from the branch his frames race; he drops back down in this long.
constexpr f32 kHangAnimSpeed = 10.0f, kDropTime = 0.15f;
constexpr f32 kDanceOverAnimSpeed = 10.0f;
/// A negative shake length shakes without end.
constexpr f32 kShakeEndless = -1.0f;
constexpr f32 kAngryShake = 8.0f;
/// The performance's spit: its shake, and its aim just above and right of the hero.
constexpr f32 kPerformanceSpitShake = 16.0f, kPerformanceSpitShakeTime = 0.4f;
const tbVector3 kPerformanceSpitAim(0.5f, 1.0f, 0.0f);

bool IsAlchemist() { return g_saveSlot.uPlayerType == kPlayerType_Devove; }

const char* NpcName(const tbActor* actor) {
    const tbSpawnPoint* point = actor ? actor->GetSpawnPoint() : nullptr;
    return point ? point->GetProperty("npcName") : nullptr;
}

tbAnimComponent* ZovaAnimOf(tbActor* actor) { return actor ? actor->FindComponent<tbAnimComponent>() : nullptr; }

bool s_noWorldLogged = false;
bool s_noLayerLogged = false;

}  // namespace

VevavuzuZovaNPC::VevavuzuZovaNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    s_instance = this;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Start);
    AddComponent(&m_state, false);

    m_anim = PickupUtil::AddSprite(this, kBundle, kZovaAnimOffset);
    m_anim->PlaySequence("idle", -1, 1.0f, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    SetPosition(position);
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_pond, position, true);
    } else {
        m_pond = tbShape(position, 20.0f, 12.0f, 0.0f);
    }
    m_home = m_pond.GetCenterRef();

    m_noteTimer = 0.26666667f;
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex("PF_BG") : -1;
    if (layer >= 0) {
        m_layerDepth = layers->GetLayerBatchValue(layer);
    } else {
        tbLogOnce(s_noLayerLogged, "VevavuzuZovaNPC: the level has no layer \"PF_BG\"; the fish rest at depth 0\n");
    }
    m_maxJumpDepth = 11.0f;
    m_minJumpDepth = 2.0f;

    for (int32 i = 0; i < kFishCount && env; ++i) {
        tbVector3 offset = i < kPlacedFish ? kVevavuzuFishOffsets[i] : tbVector3();
        if (i == 0 && IsAlchemist()) offset.x += kAlchemistFishShift;
        auto* fish = new VevavuzuFish(env, m_home + offset, m_layerDepth, m_maxJumpDepth);
        fish->SetPond(m_pond);
        if (i >= kPlacedFish) fish->SetHeld(false);
        fish->UpdatePondLevels();
        env->AddActor(fish);
        m_fish[i] = fish;
    }

    m_noWorld = !gkWorld::Exists();
    if (m_noWorld) {
        tbLogOnce(s_noWorldLogged, "VevavuzuZovaNPC: no gameplay world runs; the king stays away\n");
    } else if (tbGameFlow::GetState() == GAMESTATE_VEVAVUZU_ZOVA) {
        gkWorld::GetInstance()->PlayMusic(kMusic_Pond);
    }
    m_anim->GetRenderObject().m_drawDepth = m_maxJumpDepth;

    m_shop = new ShopMenu(IsAlchemist() ? "armorDevove" : "vevavuzu");
    // The king hands the goods over himself, by spitting them into the hero's chalice.
    m_shop->m_bAwardImmediately = false;
    m_shop->SetPurchaseHook(&OnShopPurchase, this);

    m_beat = m_halfBeat = -1;
    m_animOffset = m_anim->GetOffset();
    m_savedLightColor = ControllerLight::GetDefaultColor();
    m_spawnPos = position;
}

VevavuzuZovaNPC::~VevavuzuZovaNPC() {
    if (s_instance == this) s_instance = nullptr;
    delete m_shop;
    m_music.Release();
    RemoveComponent(&m_state);
}

// ---- what the fishing code asks -------------------------------------------------------------------

bool VevavuzuZovaNPC::IsIdleForFishing() const {
    return DialogueFinished() && (!m_shop || m_shop->IsClosed()) && m_state.GetState() == kState_Idle;
}

void VevavuzuZovaNPC::OnPondFished() {
    const int32 state = m_state.GetState();
    if (state != kState_Fished && state != kState_Angry) m_state.SetState(kState_Fished);
}

f32 VevavuzuZovaNPC::RandomJumpDepth() const {
    return m_minJumpDepth + tbRandom::UnitF() * (m_maxJumpDepth - m_minJumpDepth);
}

int32 VevavuzuZovaNPC::CountTemporaryFish() const {
    int32 count = 0;
    const_cast<tbList&>(const_cast<VevavuzuZovaNPC*>(this)->GetChildren()).ForEach<tbActor>([&](tbActor* child) {
        if (child->GetTypeKey() == VevavuzuFish::kTypeKey && !child->IsDestroyPending()) ++count;
    });
    return count;
}

f32 VevavuzuZovaNPC::GetKingDepth() const { return m_anim->GetRenderObject().m_drawDepth; }

// ---- small helpers ------------------------------------------------------------------------------

void VevavuzuZovaNPC::PlaySound(int32 event, f32 volume) { PickupUtil::PlaySound(m_sound, event, volume); }

void VevavuzuZovaNPC::PlayStepSound() {
    PlaySound(kSound_Step, m_state.GetState() == kState_AlchemistDance ? 0.4f : 0.2f);
}

void VevavuzuZovaNPC::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->AddShake(magnitude, seconds);
}

void VevavuzuZovaNPC::Play(const char* name, int32 loops, f32 speed, bool restart) {
    m_anim->PlaySequence(name, loops, speed, restart);
}

void VevavuzuZovaNPC::FrameFlip() { m_anim->SetFrame(1 - m_anim->GetFrame()); }

void VevavuzuZovaNPC::SetDepthFraction(f32 f) {
    m_anim->GetRenderObject().m_drawDepth = m_maxJumpDepth + (m_minJumpDepth - m_maxJumpDepth) * f;
}

void VevavuzuZovaNPC::StartTween(uint32 curve, f32 seconds) {
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(curve, seconds);
}

void VevavuzuZovaNPC::MoveByTween(f32 dt) {
    m_tween.Update(dt);
    SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_tween.m_value);
}

void VevavuzuZovaNPC::StartMusic(int32 id) {
    m_music.Release();
    if (!gkWorld::Exists()) return;
    gkWorld* world = gkWorld::GetInstance();
    world->PlayMusic(id);
    world->GetMusicEventRef(m_music);
}

void VevavuzuZovaNPC::Talk(const char* key) {
    DialogueManager::GetInstance().ShowDialogue(key, true, false);
    m_trigger = nullptr;
}

bool VevavuzuZovaNPC::DialogueFinished() const { return DialogueManager::GetInstance().IsFinished(); }

void VevavuzuZovaNPC::SetVisible(bool visible) { m_anim->SetVisible(visible); }

void VevavuzuZovaNPC::GrowShake(tbAnimComponent* anim, f32 scale) {
    const f32 dt = m_state.GetDeltaTime();
    m_shake.SetMagnitude(m_shake.GetMagnitude() + 10.0f * dt);
    m_shake.Update(dt);
    if (anim == m_anim) {
        anim->SetOffset(m_animOffset + m_shake.GetOffset() * scale);
    } else if (anim) {
        anim->SetOffset(m_shake.GetOffset() * scale);
    }
}

void VevavuzuZovaNPC::RestoreOffset() { m_anim->SetOffset(m_animOffset); }

void VevavuzuZovaNPC::RestFish(int32 state, bool clearTimer) {
    for (int32 i = 0; i < kPlacedFish; ++i) {
        if (!m_fish[i]) continue;
        if (clearTimer) m_fish[i]->SetTimer(0.0f);
        m_fish[i]->RequestState(state);
    }
}

void VevavuzuZovaNPC::SurfaceFish() {
    for (int32 i = 0; i < kPlacedFish; ++i) {
        if (m_fish[i]) m_fish[i]->Surface();
    }
}

void VevavuzuZovaNPC::TickFish(bool temporary) {
    for (VevavuzuFish* fish : m_fish) {
        if (fish) fish->TickJump();
    }
    if (!temporary) return;
    GetChildren().ForEach<tbActor>([](tbActor* child) {
        if (child->GetTypeKey() == VevavuzuFish::kTypeKey) static_cast<VevavuzuFish*>(child)->TickJump();
    });
}

void VevavuzuZovaNPC::FaceAllPlayersToKing() { PlayerUtil::FaceAllActiveToward(this); }

f32 VevavuzuZovaNPC::PondX(int32 from, f32 offset) const {
    switch (from) {
        case 0: return m_pond.GetMin().x + offset;
        case 1: return m_pond.GetMax().x + offset;
        default: return m_pond.GetCenterRef().x + offset;
    }
}

VevavuzuZovaNPC::FishJump VevavuzuZovaNPC::PondJump(f32 x, f32 vx, f32 vy, int32 beats, f32 depth, f32 depthChange) {
    FishJump jump;
    jump.x = x;
    jump.velocity = tbVector3(vx, vy, 0.0f);
    jump.beats = beats;
    jump.depth = depth;
    jump.depthChange = depthChange;
    return jump;
}

void VevavuzuZovaNPC::Jump(int32 fish, const FishJump& jump) {
    if (fish < 0 || fish >= kFishCount || !m_fish[fish]) {
        tbLog("VevavuzuZovaNPC: a dance names fish %d of %d; the jump is skipped\n", fish, kFishCount);
        return;
    }
    m_fish[fish]->ArmJump(jump.x, jump.velocity, jump.beats, jump.depth, jump.depthChange, jump.hang);
    if (jump.launchDelay > 0.0f) m_fish[fish]->SetLaunchDelay(jump.launchDelay);
}

VevavuzuFish* VevavuzuZovaNPC::SpawnFishJump(const FishJump& jump) {
    auto* fish = new VevavuzuFish(GetEnv(), m_home, m_layerDepth, m_maxJumpDepth);
    fish->SetPond(m_pond);
    fish->SetHeld(false);
    fish->UpdatePondLevels();
    fish->ArmJump(jump.x, jump.velocity, jump.beats, jump.depth, jump.depthChange, jump.hang);
    fish->SetLaunchDelay(jump.launchDelay);
    fish->SetVanishOnLanding(true);
    fish->SetDancer(jump.dancer);
    AddChild(fish);
    fish->SetSplashVolume(0.2f);
    fish->SetDepthAnimated(true);
    return fish;
}

void VevavuzuZovaNPC::SpawnFishFountain(const FishFountain& fountain) {
    struct Pair {
        f32 k, vyBy, delayBy;
        bool shortHang;
    };
    static constexpr Pair kPairs[] = {{-0.2f, 0.0f, 4.0f, true}, {1.0f, 1.0f, 3.0f, true},  {2.0f, 2.0f, 2.0f, true},
                                      {3.0f, 3.0f, 1.0f, true},  {2.5f, 4.0f, 1.0f, true},  {1.5f, 4.5f, 1.0f, true},
                                      {0.5f, 4.0f, 0.0f, false}, {-0.2f, 3.0f, 0.0f, false}};
    const f32 centre = m_pond.GetCenterRef().x + fountain.shift;
    FishJump jump;
    jump.beats = fountain.beats;
    jump.depth = fountain.depth;
    for (const Pair& pair : kPairs) {
        const f32 spread = 1.2f + pair.k * fountain.spacing * 1.6f;
        jump.launchDelay = pair.delayBy * fountain.delayStep;
        jump.hang = fountain.mirror && pair.shortHang ? fountain.hang - jump.launchDelay : fountain.hang;
        jump.velocity = tbVector3(0.0f, fountain.vyBase + pair.vyBy * fountain.vyStep, 0.0f);
        jump.x = centre - spread;
        SpawnFishJump(jump);
        jump.x = centre + spread;
        SpawnFishJump(jump);
    }
}

// ---- the shop and the pour --------------------------------------------------------------------------

void VevavuzuZovaNPC::OnShopPurchase(void* owner, ShopMenu&) { static_cast<VevavuzuZovaNPC*>(owner)->RecordPurchase(); }

void VevavuzuZovaNPC::UpdateShopFlag() {
    if (!m_shop) return;
    m_shop->m_bCloseAfterPurchase = IsAlchemist() || m_pourIndex < PlayerUtil::CountEmptyChalices();
}

void VevavuzuZovaNPC::RecordPurchase() {
    if (!m_shop || m_shop->GetPurchasedItem() == 0) return;
    if (m_pourIndex < kPurchaseMax) {
        m_purchases[m_pourIndex++] = m_shop->GetPurchasedItem();
    } else {
        tbLog("VevavuzuZovaNPC: a purchase beyond the second (item %d) is not poured\n", m_shop->GetPurchasedItem());
    }
    m_shop->ClearPurchasedItem();
    UpdateShopFlag();
}

void VevavuzuZovaNPC::SpitAt(const tbVector3& to, int32 ichor, int32 pourFlag, f32 lift, bool noDelivery) {
    const tbVector3 from = m_anim->GetNodePosition("spit", -1) + GetPosition() + m_animOffset;
    auto* drop = new VevavuzuSpit(GetEnv(), from, to, ichor, pourFlag, lift);
    drop->SetNoDelivery(noDelivery);
    GetEnv()->AddActor(drop);
    PlaySound(kSound_Spit, -1.0f);
}

void VevavuzuZovaNPC::Pour() {
    const bool alchemist = IsAlchemist();
    const bool again = m_state.GetPreviousState() == kState_Pour;
    ++m_pourCount;
    if (!again || alchemist) {
        m_pourIndex = 0;
        if (!again) m_pourCount = 0;
    } else {
        m_pourIndex = 1;
    }
    Play("spit", -1, 1.0f);
    RestoreOffset();
    Shake(16.0f, 0.4f);
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    gkEnvPlayer* primary = screen ? screen->GetPlayer(0) : nullptr;
    Player* player = primary ? dynamic_cast<Player*>(primary) : nullptr;
    if (player) player->StartPourPose(false);
    const tbVector3 at = primary ? primary->GetActor()->GetPosition() : GetPosition();
    if (!alchemist) {
        const int32 index = m_pourIndex < kPurchaseMax ? m_pourIndex : kPurchaseMax - 1;
        SpitAt(at + tbVector3(1.1f, 1.0f, 0.0f), m_purchases[index], m_pourIndex, 0.0f, false);
    } else {
        struct Drop {
            f32 dx, dy, lift;
        };
        static constexpr Drop kDrops[] = {
            {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.0f}, {0.5f, -0.25f, -6.0f}, {-0.7f, -0.5f, -8.0f}};
        const int32 n = m_pourCount >= 0 && m_pourCount < 4 ? m_pourCount : 3;
        const Drop& d = kDrops[n];
        SpitAt(at + tbVector3(d.dx, 0.5f + d.dy, 0.0f), m_purchases[0], 0, d.lift, n > 0);
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
}

// ---- talk ---------------------------------------------------------------------------------------

void VevavuzuZovaNPC::TalkTest() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    const tbVector3 king = GetPosition();
    const auto inZone = [&](Player* player) {
        const tbVector3 p = player->GetPosition();
        const f32 dx = std::fabs(p.x - king.x);
        return player->WantsToEnter() && player->IsFacingActor(*this) && dx > kTalkNearX && dx < kTalkFarX &&
               std::fabs(p.y - king.y) < kTalkY;
    };
    gkEnvPlayer* first = screen->GetPlayer(0);
    Player* primary = first ? dynamic_cast<Player*>(first) : nullptr;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
        Player* other = dynamic_cast<Player*>(screen->GetActivePlayer(i));
        if (other && other != primary && inZone(other)) other->PlayRefuseSound();
    }
    if (primary && inZone(primary)) m_state.SetState(kState_Talk);
}

void VevavuzuZovaNPC::UpdateTalk(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (const char* trigger = dialogue.GetCurrentEntry()) m_trigger = trigger;
    const f32 t = m_state.GetTimeInState();
    const bool afterDance = m_state.GetPreviousState() == kState_AlchemistDance;
    if (afterDance && m_state.PassedTime(kAfterDanceTime)) {
        Play("idle", -1, 1.0f, false);
        if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Pond);
    }
    if (!dialogue.IsFinished()) {
        if (m_trigger && std::strcmp(m_trigger, "TriggerDance") == 0) {
            m_bobTimer -= dt;
            if (m_bobTimer <= 0.0f) {
                m_bobDown = m_bobDown ? 0 : 1;
                m_bobTimer = tbRandom::RangeF(0.1f, 0.5f);
            }
            PlayerUtil::SetForceDownAllActive(m_bobDown != 0);
        }
        return;
    }
    if (afterDance && t <= kAfterDanceTime) return;
    const char* trigger = m_trigger;
    if (trigger && std::strcmp(trigger, "TriggerShop") == 0) {
        m_state.SetState(kState_Shop);
    } else if (trigger && std::strcmp(trigger, "TriggerPandemonium") == 0) {
        m_resetFishAfterPour = 0;
        m_pandemonium = 1;
        m_pourIndex = 0;
        m_purchases[0] = kItem_Pandemonium;
        m_state.SetState(kState_PourWindUp);
    } else if (trigger && std::strcmp(trigger, "Dance") == 0) {
        m_afterPurchase = 0;
        m_state.SetState(kState_HopUp);
    } else {
        m_state.SetState(kState_Idle);
    }
    dialogue.ClearCurrentEntry();
    m_trigger = nullptr;
}

void VevavuzuZovaNPC::FindSceneActors(bool reaper) {
    tbActor* found[kSceneSearchMax] = {};
    const uint32 count = GetEnv()->FindActorsByType(kSceneSearchMax, found, kTypeNpc);
    for (uint32 i = 0; i < count; ++i) {
        const char* name = NpcName(found[i]);
        if (!name) continue;
        tbAnimComponent* anim = ZovaAnimOf(found[i]);
        if (reaper) {
            if (std::strcmp(name, "tilmal") == 0) m_tilmal = found[i];
            if (std::strcmp(name, "darkAcolyte") == 0) {
                m_sceneActorA = found[i];
                if (anim) anim->PlaySequence("idle", -1, 2.0f, false);
            }
            if (std::strcmp(name, "vevavuzu") == 0) {
                m_sceneActorB = found[i];
                if (anim) {
                    anim->SetVisible(false);
                    anim->PlaySequence("idle", -1, 1.0f, true);
                }
            }
        } else {
            const bool guy = std::strcmp(name, "vevavuzuGuy") == 0;
            const bool left = std::strcmp(name, "vevavuzuL") == 0;
            if (guy) m_sceneActorA = found[i];
            if (left) m_vevavuzuL = found[i];
            if ((guy || left) && anim) anim->PlaySequence("idleLeft", -1, 1.0f, false);
            if (std::strcmp(name, "vivavo") == 0) {
                m_vivavo = found[i];
                if (anim) anim->PlaySequence("idle", -1, 1.0f, false);
            }
        }
    }
}

// ---- every update ----------------------------------------------------------------------------------

void VevavuzuZovaNPC::Prologue() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (screen && screen->IsHeroSceneFlagClear()) {
        bool anyDown = false;
        for (int32 i = 0; i < screen->GetPlayerCount() && !anyDown; ++i) {
            gkEnvPlayer* player = screen->GetPlayer(i);
            anyDown = player && player->IsInDeathState();
        }
        // In co-op at the pond the heroes fall together.
        for (int32 i = 0; anyDown && i < screen->GetActiveCount(); ++i) {
            Player* player = dynamic_cast<Player*>(screen->GetActivePlayer(i));
            if (player && !player->IsInDeathState()) player->Kill();
        }
    }

    const int32 state = m_state.GetState();
    const f32 rate =
        tbGameFlow::GetState() == GAMESTATE_VEVAVUZU_ZOVA && state != kState_AlchemistDance ? 3.3333333f : 2.5f;
    m_beatPeriod = 1.0f / rate;
    const f32 p = m_beatPeriod;

    m_prevMusicTime = m_musicTime;
    if (!m_music.IsEmpty() && m_musicStallFrames < kStallUpdates) {
        m_musicTime = m_music->GetPlayPosition() + m_musicOffset;
        if (m_musicTime == m_prevMusicTime && m_musicTime <= 10.0f) ++m_musicStallFrames;
    } else {
        // The performance counts its own clock; a dance whose music stalled runs on it too, or
        // it would stand at its first beat for good.
        if (state == kState_Dance || state == kState_ShortDance || state == kState_AlchemistDance)
            m_performanceClock += m_state.GetDeltaTime();
        m_musicTime = m_performanceClock + m_musicOffset;
    }

    m_beatFlag = m_halfBeatFlag = false;
    if (m_musicTime != m_prevMusicTime) {
        const auto crossed = [this](f32 period) {
            const f32 a = std::fmod(m_musicTime + m_beatPhase, period);
            const f32 b = std::fmod(m_prevMusicTime + m_beatPhase, period);
            return b > a && a <= period * 0.5f && b >= period * 0.5f;
        };
        if (crossed(p)) {
            ++m_beat;
            ++m_beatsFound;
            m_beatFlag = true;
        }
        if (crossed(p * 0.5f)) {
            ++m_halfBeat;
            m_halfBeatFlag = true;
        }
    }
    m_beatPhase = 0.0f;

    if (m_shop) m_shop->Update(m_state.GetDeltaTime());
}

void VevavuzuZovaNPC::KeyboardLight(uint32 sequence, bool facingLeft) {
    const int32 state = m_state.GetState();
    const int32 frame = m_anim->GetFrame();
    if (state == kState_Dance || state == kState_ShortDance || state == kState_Performance) {
        bool changed = false;
        if (m_anim->IsPlaying("idle")) {
            changed = m_lightStep != 0;
            m_lightStep = 0;
        } else if (sequence != m_anim->GetSequenceNameHash() || facingLeft != IsFacingLeft() || frame != m_lastFrame) {
            ++m_lightStep;
            changed = true;
        }
        if (changed) {
            if (m_lightStep > 1) m_lightStep = 0;
            ControllerLight::SetDefaultColor(m_lightStep == 0 ? m_savedLightColor : kLightDance, true);
        }
    }
    m_lastFrame = frame;
}

// ---- states ------------------------------------------------------------------------------------

void VevavuzuZovaNPC::OnEnterState() {
    const int32 state = m_state.GetState();
    const bool alchemist = IsAlchemist();
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (EnterVisitState(state, alchemist, world)) return;
    if (EnterPondState(state, alchemist, world)) return;
    EnterSceneState(state);
}

bool VevavuzuZovaNPC::EnterVisitState(int32 state, bool alchemist, gkWorld* world) {
    switch (state) {
        case kState_Start:
            SetVisible(false);
            PlayerUtil::SetNoDeathDropAll(true);
            if (m_noWorld) m_state.SetState(kState_Absent);
            return true;
        case kState_Absent: SetVisible(false); return true;
        case kState_Rise: EnterRise(); return true;
        case kState_Idle:
            SetVisible(true);
            Play("idle", -1, 1.0f, false);
            g_saveSlot.uDialogueFlags |= kDialogue_Risen;
            PlayerUtil::SetInputEnabledAllActive(true);
            return true;
        case kState_Talk: EnterTalk(m_state.GetPreviousState(), alchemist, world); return true;
        case kState_Shop: EnterShop(alchemist); return true;
        case kState_NothingBought:
            Play("idle", -1, 1.0f, false);
            Talk("NPC_vevavuzuZova_08");
            return true;
        case kState_FirstPurchase:
            Play("idle", -1, 1.0f, false);
            Talk("NPC_vevavuzuZova_09");
            m_afterPurchase = 1;
            return true;
        default: return false;
    }
}

bool VevavuzuZovaNPC::EnterPondState(int32 state, bool alchemist, gkWorld* world) {
    switch (state) {
        case kState_HopUp: EnterHopUp(alchemist, world); return true;
        case kState_Hang: m_anim->SetSpeed(kHangAnimSpeed); return true;
        case kState_Drop: {
            // He drops back to where the hop began.
            const tbVector3 top = m_moveFrom;
            m_moveFrom = GetPosition();
            m_moveTo = top;
            StartTween(kTweenCurve_Linear, kDropTime);
            return true;
        }
        case kState_Dance:
        case kState_ShortDance: EnterPondDance(state == kState_ShortDance); return true;
        case kState_AlchemistDance: EnterAlchemistDance(); return true;
        case kState_Pour: Pour(); return true;
        case kState_AfterPour: EnterAfterPour(alchemist, world); return true;
        case kState_DanceOver:
            if (world) world->SetMenuGateFlag(true);
            Play("danceSide2", -1, kDanceOverAnimSpeed);
            Talk("NPC_vevavuzuZova_07");
            RestFish(VevavuzuFish::kState_Float, true);
            return true;
        case kState_Fished:
            Play("idle", -1, 1.0f, false);
            PlayerUtil::SetInputEnabledAllActive(false);
            return true;
        case kState_Angry:
            Talk("NPC_vevavuzuZova_Mad_1");
            Shake(kAngryShake, kShakeEndless);
            PlaySound(kSound_Angry, -1.0f);
            return true;
        case kState_StaySafe:
            Play("idle", -1, 1.0f, false);
            PlayerUtil::SetInputEnabledAllActive(false);
            Talk("NPC_vevavuzuZova_StaySafe_1");
            SetVisible(true);
            return true;
        default: return false;
    }
}

void VevavuzuZovaNPC::EnterSceneState(int32 state) {
    switch (state) {
        case kState_ReaperScene:
            Play("idle", -1, 1.0f, false);
            SetVisible(true);
            m_tilmal = m_sceneActorA = m_sceneActorB = nullptr;
            m_sceneSearched = false;
            SurfaceFish();
            break;
        case kState_ReaperSpit:
            Play("spit", -1, 1.0f);
            m_dropCount = 0;
            break;
        case kState_Gooped:
            if (tbAnimComponent* anim = ZovaAnimOf(m_sceneActorA)) anim->PlaySequence("gooped", -1, 1.0f, true);
            break;
        case kState_Transformed: EnterTransformed(); break;
        case kState_PerformanceSetUp:
            Play("idle", -1, 1.0f, false);
            SetVisible(true);
            m_sceneActorA = nullptr;
            SurfaceFish();
            break;
        case kState_Performance: EnterPerformance(); break;
        case kState_PerformanceSpit:
            Play("spit", -1, 1.0f);
            RestoreOffset();
            Shake(kPerformanceSpitShake, kPerformanceSpitShakeTime);
            if (m_sceneActorA) SpitAt(m_sceneActorA->GetPosition() + kPerformanceSpitAim, 0, 0, 0.0f, false);
            break;
        default: break;
    }
}

void VevavuzuZovaNPC::EnterRise() {
    SetVisible(true);
    Play("rise", -1, 1.0f);
    m_moveTo = GetPosition();
    m_moveFrom = m_moveTo + tbVector3(0.0f, -kRiseDepth, 0.0f);
    SetPosition(m_moveFrom);
    StartTween(kTweenCurve_OutQuad, kRiseTime);
    Shake(2.0f, kRiseTime);
    RestFish(VevavuzuFish::kState_Shiver, false);
    PlaySound(kSound_Rise, 0.6f);
}

void VevavuzuZovaNPC::EnterTalk(const int32 previous, const bool alchemist, gkWorld* world) {
    FaceAllPlayersToKing();
    PlayerUtil::SetInputEnabledAllActive(false);
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    tbActor* leader = screen && screen->GetPlayer(0) ? screen->GetPlayer(0)->GetActor() : nullptr;
    for (int32 i = 0; screen && i < screen->GetActiveCount(); ++i) {
        gkEnvPlayer* player = screen->GetActivePlayer(i);
        if (player && player->GetPlayerIndex() != 0) player->StartHiddenPose(leader);
    }
    m_bobTimer = 0.0f;
    m_bobDown = 0;
    if (previous == kState_AlchemistDance) {
        if (world) world->SetMenuGateFlag(true);
        Play("danceSide2", -1, 10.0f);
        Talk("NPC_vevavuzuZova_07");
        RestFish(VevavuzuFish::kState_Float, true);
        Talk("NPC_vevavuzuZova_03-2");
    } else if (!(g_saveSlot.uDialogueFlags & kDialogue_Danced)) {
        Talk("NPC_vevavuzuZova_01");
    } else if (alchemist && g_saveSlot.IsSubWeaponCollected(kChaliceRelic) &&
               !(g_saveSlot.uDialogueFlags & kDialogue_Pandemonium)) {
        Talk("Pandemonium_Vevavuzu_01");
    } else {
        Talk("NPC_vevavuzuZova_01-1");
    }
}

void VevavuzuZovaNPC::EnterShop(const bool alchemist) {
    Play("idle", -1, 1.0f, false);
    if (alchemist && (g_saveSlot.uDialogueFlags & kDialogue_Pandemonium)) m_shop->SetOffer(kItem_Pandemonium, 0, 0);
    m_pourIndex = 0;
    m_purchases[0] = m_purchases[1] = 0;
    m_shop->ClearPurchasedItem();
    m_shop->m_bCloseAfterPurchase = PlayerUtil::CountEmptyChalices() <= 1 || alchemist;
    m_shop->Open();
}

void VevavuzuZovaNPC::EnterHopUp(const bool alchemist, gkWorld* world) {
    Play("danceSide", -1, 6.0f);
    SetVisible(true);
    m_moveFrom = GetPosition();
    m_moveTo = m_moveFrom + tbVector3(0.0f, kHopHeight, 0.0f);
    StartTween(kTweenCurve_InQuad, 1.5f);
    if (world) {
        world->SetMenuGateFlag(false);
        world->StopMusic();
    }
    m_musicStallFrames = 0;
    m_performanceClock = 0.0f;
    if (alchemist) StartMusic(kMusic_Alchemist);
}

void VevavuzuZovaNPC::EnterAfterPour(const bool alchemist, gkWorld* world) {
    if (world) world->PlayMusic(kMusic_Pond);
    Play("idle", -1, 1.0f, false);
    if (m_pandemonium && alchemist) {
        gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
        if (gkEnvHud* hud = screen ? screen->GetHud(0) : nullptr) hud->ShowItemInfoPrompt(kItem_Pandemonium, 0.0f);
        g_saveSlot.uDialogueFlags |= kDialogue_Pandemonium;
        PlayerUtil::SetInputEnabledAllActive(false);
    } else {
        Talk("NPC_vevavuzuZova_06");
        if (world) world->SetMenuGateFlag(true);
    }
    if (m_resetFishAfterPour) RestFish(VevavuzuFish::kState_Float, true);
}

void VevavuzuZovaNPC::EnterTransformed() {
    if (m_sceneActorA) {
        DebrisEffect::SpawnPuffSpray(GetEnv(), m_sceneActorA->GetPosition());
        if (tbAnimComponent* anim = ZovaAnimOf(m_sceneActorA)) anim->SetVisible(false);
    }
    if (tbAnimComponent* anim = ZovaAnimOf(m_sceneActorB)) {
        anim->SetVisible(true);
        anim->PlaySequence("idleToRight", 1, 1.0f, true);
    }
}

void VevavuzuZovaNPC::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kState_AlchemistDance: g_saveSlot.uDialogueFlags |= kDialogue_Danced; break;
        case kState_Talk: PlayerUtil::SetForceDownAllActive(false); break;
        case kState_PourWindUp:
        case kState_ReaperSpit:
        case kState_PerformanceWindUp: RestoreOffset(); break;
        default: break;
    }
}

void VevavuzuZovaNPC::UpdateState() {
    if (m_noWorld) return;
    const uint32 sequence = m_anim->GetSequenceNameHash();
    const bool facingLeft = IsFacingLeft();
    Prologue();

    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const bool alchemist = IsAlchemist();
    const int32 gameState = tbGameFlow::GetState();
    switch (m_state.GetState()) {
        case kState_Start: UpdateStart(gameState); break;
        case kState_Wait:
            if (t > kRiseWait) m_state.SetState(kState_Rise);
            break;
        case kState_Rise: UpdateRise(dt, t); break;
        case kState_Idle: TalkTest(); break;
        case kState_Talk: UpdateTalk(dt); break;
        case kState_Shop: UpdateShop(); break;
        case kState_NothingBought:
            if (DialogueFinished()) m_state.SetState(kState_Idle);
            break;
        case kState_FirstPurchase:
            if (DialogueFinished()) m_state.SetState(kState_HopUp);
            break;
        case kState_HopUp: UpdateHopUp(dt, t, alchemist); break;
        case kState_Hang:
            if (t > kVevavuzuNpcHangTime) m_state.SetState(kState_Drop);
            break;
        case kState_Drop: UpdateDrop(dt); break;
        case kState_Dance:
        case kState_ShortDance: UpdatePondDance(dt); break;
        case kState_AlchemistDance: UpdateAlchemistDance(dt); break;
        case kState_PourWindUp:
        case kState_PerformanceWindUp: UpdateWindUp(t); break;
        case kState_Pour: UpdatePour(t, alchemist); break;
        case kState_AfterPour: UpdateAfterPour(t, alchemist); break;
        case kState_DanceOver: UpdateDanceOver(t); break;
        case kState_Fished:
            if (t > kVevavuzuNpcFishedTime) m_state.SetState(kState_Angry);
            break;
        case kState_Angry: UpdateAngry(); break;
        case kState_StaySafe:
            if (DialogueFinished()) m_state.SetState(kState_Idle);
            break;
        case kState_ReaperScene: UpdateReaperScene(t); break;
        case kState_ReaperSpit: UpdateReaperSpit(t); break;
        case kState_Gooped: UpdateGooped(t); break;
        case kState_Transformed: UpdateTransformed(); break;
        case kState_PerformanceSetUp:
            if (!m_sceneActorA) FindSceneActors(false);
            if (t > kVevavuzuNpcSetUpWait && m_sceneActorA) m_state.SetState(kState_Performance);
            break;
        case kState_Performance: UpdatePerformance(dt); break;
        default: break;
    }
    KeyboardLight(sequence, facingLeft);
}

// The pour's and the performance's wind-up: a growing shake, then the spit or the pour itself.
void VevavuzuZovaNPC::UpdateWindUp(const f32 t) {
    if (t > kVevavuzuNpcWindUpShakeFrom) GrowShake(m_anim, kVevavuzuNpcWindUpShakeScale);
    if (t > kVevavuzuNpcWindUpTime) {
        RestoreOffset();
        m_state.SetState(m_state.GetState() == kState_PourWindUp ? kState_Pour : kState_PerformanceSpit);
    }
}

// After the dance the pond's music comes back, and the idle waits for the dialogue's end.
void VevavuzuZovaNPC::UpdateDanceOver(const f32 t) {
    if (m_state.PassedTime(kAfterDanceTime)) {
        Play("idle", -1, 1.0f, false);
        if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Pond);
    }
    if (DialogueFinished() && t > kAfterDanceTime) m_state.SetState(kState_Idle);
}

void VevavuzuZovaNPC::UpdateAngry() {
    if (!DialogueFinished()) return;
    if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->ClearShakes();
    PlayerUtil::SetInputEnabledAllActive(true);
    m_state.SetState(kState_Idle);
}

// The gooped figure shakes harder and harder until the change, cheered on just before it.
void VevavuzuZovaNPC::UpdateGooped(const f32 t) {
    if (t > kVevavuzuNpcGoopShakeFrom) GrowShake(ZovaAnimOf(m_sceneActorA), kVevavuzuNpcGoopShakeScale);
    if (m_state.PassedTime(kVevavuzuNpcGoopCheerAt)) Play("excited", -1, 1.0f);
    if (t > kVevavuzuNpcGoopTime) m_state.SetState(kState_Transformed);
}

void VevavuzuZovaNPC::UpdateTransformed() {
    if (m_state.PassedTime(kVevavuzuNpcTransformedDanceAt)) Play("danceSide", -1, kVevavuzuNpcTransformedDanceSpeed);
    tbAnimComponent* anim = ZovaAnimOf(m_sceneActorB);
    if (anim && anim->IsPlaying("idleToRight") && anim->GetLoopsRemaining() == 0)
        anim->PlaySequence("idleRight", -1, 1.0f, true);
}

void VevavuzuZovaNPC::UpdateStart(const int32 gameState) {
    if (gameState == GAMESTATE_VEVAVUZU_ZOVA && g_sessionManager.GetDevSceneSelector() != 0) {
        // The developer menu's scene selector hands the hero the empty chalice he
        // would bring to the pond, so that the king's visit can be seen from boot.
        g_sessionManager.SetDevSceneSelector(0);
        if (!g_saveSlot.HasChalice()) {
            g_saveSlot.uSubWeaponCollected |= uint64(1) << kFirstChaliceRelic;
            g_saveSlot.rChaliceContents[0] = 0;
        }
    }
    const bool chalice = g_saveSlot.HasChalice();
    if (gameState == GAMESTATE_VEVAVUZU_ZOVA) {
        if (g_saveSlot.uDialogueFlags & kDialogue_Risen) {
            if (!chalice) {
                m_state.SetState(kState_Absent);
            } else {
                m_state.SetState(tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY ? kState_StaySafe
                                                                                             : kState_Idle);
            }
        } else {
            m_state.SetState(chalice ? kState_Wait : kState_Absent);
        }
    } else {
        m_state.SetState(g_saveSlot.uPlayerType == kPlayerType_Devedid ? kState_ReaperScene : kState_PerformanceSetUp);
    }
}

void VevavuzuZovaNPC::UpdateRise(const f32 dt, const f32 t) {
    MoveByTween(dt);
    if (t > kRiseTime) {
        m_sound->StopAll(true);
        PlaySound(kSound_Angry, 0.6f);
        m_state.SetState(kState_Idle);
    }
}

void VevavuzuZovaNPC::UpdateShop() {
    FaceAllPlayersToKing();
    RecordPurchase();
    if (m_shop->IsClosed()) {
        if (m_pourIndex == 0) {
            m_state.SetState(kState_NothingBought);
        } else if (g_saveSlot.uDialogueFlags & kDialogue_Danced) {
            m_resetFishAfterPour = 0;
            m_state.SetState(kState_PourWindUp);
        } else {
            m_resetFishAfterPour = 1;
            m_state.SetState(kState_FirstPurchase);
        }
    }
}

void VevavuzuZovaNPC::UpdateHopUp(const f32 dt, const f32 t, const bool alchemist) {
    const f32 delay = alchemist ? 1.0f : 0.0f;
    if (m_anim->HasFrameChanged()) PlayStepSound();
    if (t > delay + 1.4f) m_anim->SetSpeed(8.0f);
    if (t > delay) {
        MoveByTween(dt);
        if (m_tween.IsDone()) m_state.SetState(kState_Hang);
    }
}

void VevavuzuZovaNPC::UpdateDrop(const f32 dt) {
    MoveByTween(dt);
    if (m_tween.IsDone()) {
        Shake(8.0f, 0.5f);
        PlaySound(kSound_Land, 0.55f);
        m_state.SetState(kState_Dance);
    }
}

void VevavuzuZovaNPC::UpdatePour(const f32 t, const bool alchemist) {
    if (m_pourIndex < 1 && m_shop && m_shop->GetPurchaseCount() > 1 && !alchemist && t > 1.0f) {
        m_state.SetState(kState_Pour, true);
    } else if (alchemist && m_pourCount < 3 && t > 0.06f) {
        m_state.SetState(kState_Pour, true);
    } else if (t > 2.0f) {
        m_state.SetState(kState_AfterPour);
    }
}

void VevavuzuZovaNPC::UpdateAfterPour(const f32 t, const bool alchemist) {
    if (!(m_pandemonium && alchemist)) {
        if (DialogueFinished()) {
            if (tbAchievements::Exists())
                tbAchievements::GetInstance()->Unlock(kAchievement_Pour, kAchievementProgress, false);
            m_state.SetState(kState_Idle);
        }
    } else if (t >= 1.0f) {
        PlayerUtil::SetInputEnabledAllActive(true);
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
        m_pandemonium = 0;
        m_state.SetState(kState_Idle);
    }
}

void VevavuzuZovaNPC::UpdateReaperScene(const f32 t) {
    if (!m_sceneSearched) {
        FindSceneActors(true);
        m_sceneSearched = true;
    }
    if (m_state.PassedTime(1.25f)) {
        if (tbAnimComponent* anim = ZovaAnimOf(m_sceneActorA)) anim->PlaySequence("kneel", 1, 1.0f, true);
    }
    if (m_state.PassedTime(2.5f)) Play("rise", -1, 1.0f);
    if (t > 4.0f && m_sceneActorA) m_state.SetState(kState_ReaperSpit);
}

void VevavuzuZovaNPC::UpdateReaperSpit(const f32 t) {
    if (t > 0.1f && t <= 1.0f) GrowShake(m_anim, 0.4f);
    if (m_state.PassedTime(1.0f)) RestoreOffset();
    if (m_dropCount <= 3 && m_sceneActorA && m_state.PassedTime(1.0f + 0.1f * f32(m_dropCount))) {
        struct Drop {
            f32 dx, dy;
        };
        static constexpr Drop kDrops[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, -0.25f}, {-0.7f, -0.5f}};
        RestoreOffset();
        Shake(16.0f, 0.4f);
        const Drop& d = kDrops[m_dropCount];
        SpitAt(m_sceneActorA->GetPosition() + tbVector3(d.dx, 0.5f + d.dy, 0.0f), 0, 0, 0.0f, m_dropCount > 0);
        ++m_dropCount;
    }
    if (m_state.PassedTime(2.15f)) {
        if (m_sceneActorA) DebrisEffect::SpawnPuffBurst(GetEnv(), m_sceneActorA->GetPosition());
        Play("idle", -1, 1.0f, false);
    }
    if (t > 2.5f) m_state.SetState(kState_Gooped);
}
