#include "bosses/HesmalinBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/BossAchievements.h"
#include "bosses/GigaHesmalinBoss.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/ReriruVovadeGiga.h"
#include "bosses/RidizoZedoveBoss.h"
#include "combat/CombatCore.h"
#include "effects/LightningArea.h"
#include "effects/ParticlePresets.h"
#include "effects/SparkleEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/GorvinRuzeze.h"
#include "npc/NPCComponent.h"
#include "objects/BlockObject.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Her first defeat (state 4) and the stained glass breaking (37), the states other objects ask
// for (6, 8, 9), the fight that starts after her first defeat, and the first hero's ending: the
// glass cracks, the giant reriru vovade falls out of her, a first hero catches her (or walks to
// her), the reunion words, and the giant hesmalin takes over while she lies dormant.

namespace {

using HesmalinBossDefeatB = HesmalinBoss;

constexpr f32 kDeathDuration = 2.5f;
constexpr uint16 kFloorMaskBit = uint16(HesmalinBoss::kFloorBodyCategory);
constexpr f32 kGlideTime = 3.0f, kKingGlideTime = 1.0f;
constexpr uint32 kShatterLight = 0xFFFFFFFFu, kCompanionLight = 0xFF0038FCu;
constexpr int32 kEndingMusic = 17;
constexpr int32 kHesmalinBossDefeatButton_Left = 44, kHesmalinBossDefeatButton_Right = 47;
constexpr f32 kCatchReachSq = 4.0f, kWalkReachSq = 1.0f;
constexpr f32 kSlowFallScale = 0.3f;
/// The companion's first swap of sprites comes this soon after she appears.
constexpr f32 kCompanionFirstSwapTime = 0.1f;
/// Her leap off to the right when another object asks for it, and its fall.
const tbVector3 kDefeatLeapVelocity(20.0f, 35.0f, 0.0f);
constexpr f32 kDefeatLeapGravity = -64.0f;
enum HesmalinBossDefeatSound : int32 {
    kHesmalinBossDefeatSound_Crack1 = 172,
    kHesmalinBossDefeatSound_Crack2 = 173,
    kHesmalinBossDefeatSound_LetGo = 182,
    kHesmalinBossDefeatSound_Shatter = 184,
    kHesmalinBossDefeatSound_Leap = 245,
    kHesmalinBossDefeatSound_Glass = 410,
    kHesmalinBossDefeatSound_Defeat = 837,
    kHesmalinBossDefeatSound_Companion = 841,
};

void HesmalinBossDefeatStartUnitTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

template <typename Fn>
void ForEachFirstHero(Fn fn) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (auto* hero = dynamic_cast<GorvinRuzeze*>(PlayerUtil::GetPlayerActiveEntity(i))) fn(*hero);
    }
}

f32 HesmalinBossDefeatDistanceSq(const tbVector3& a, const tbVector3& b) {
    const f32 dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

bool HesmalinBoss::IsDefeatState(int32 state) {
    return state == kState_Death || state == kState_LeapRequest || state == kState_RoundTableGuest ||
           state == kState_StainedGlass || (state >= kState_JewelCracks && state <= kState_GiantHandOver) ||
           (state >= kState_Dormant && state <= kState_LeapFall);
}

f32 HesmalinBoss::SwapInterval(f32 t) { return std::min(std::max((1.0f - t * 0.25f) * 0.05f + 0.01f, 0.01f), 0.05f); }

f32 HesmalinBoss::FirstCrackTime(int32 previousState) { return previousState == kState_StainedGlass ? 0.1f : 2.5f; }

ReriruVovadeGiga* HesmalinBoss::GetReriruVovade() const { return static_cast<ReriruVovadeGiga*>(m_reriruVovade.Get()); }

// --- Shared pieces -----------------------------------------------------------------------------

void HesmalinBoss::Tremble(f32 dt, f32 factor) {
    m_tremble.Update(dt);
    if (!m_pAnim) return;
    const tbVector3 o = m_tremble.GetOffset();
    m_pAnim->SetOffset(m_animBaseOffset + tbVector3(factor * o.x, factor * o.y, 0.0f));
}

void HesmalinBoss::DefeatGlide(f32 dt) {
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(tbVector3(m_from.x + (m_goal.x - m_from.x) * m_tweenX.m_value,
                          m_from.y + (m_goal.y - m_from.y) * m_tweenY.m_value, 0.0f));
}

void HesmalinBoss::DefeatCameraGlide(f32 dt) {
    m_moveTween.Update(dt);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3 p = m_camFrom + (m_camTo - m_camFrom) * m_moveTween.m_value;
    camera->SetPosition(p);
    camera->SetDesiredPosition(p);
}

void HesmalinBoss::DefeatShake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void HesmalinBoss::LiftFallenPlayersBelow(f32 margin, f32 height) {
    const f32 bottom = m_arena.GetMin().y;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 p = actor->GetPosition();
        if (p.y >= bottom - margin) continue;
        player->ReturnToIdle(false);
        tbVector3 row;
        PlayerUtil::GetPlayerSlotOffset(&row, player, 2.0f, 1);
        actor->SetPosition(tbVector3(p.x, bottom + height + 0.00075f, p.z) + row);
    }
}

void HesmalinBoss::RemoveOwnedParticles() {
    auto drop = [this](tbParticleEffectComponent*& effect) {
        if (!effect) return;
        RemoveComponent(effect);
        delete effect;
        effect = nullptr;
    };
    drop(m_effectParticles);
    for (tbParticleEffectComponent*& emitter : m_fragmentEmitters) drop(emitter);
}

f32 HesmalinBoss::BossValueOf(const tbSpawnPoint* point) {
    return point ? std::fmax(point->GetKeptValue(0), point->GetCreationFloat()) : 0.0f;
}

RidizoZedoveBoss* HesmalinBoss::GetAlchemistActor() const {
    return static_cast<RidizoZedoveBoss*>(m_alchemistActor.Get());
}

void HesmalinBoss::MakeAlchemistActor() {
    tbEnv* env = GetEnv();
    if (!env || m_alchemistActor.Get()) return;
    const tbVector3 at(m_arena.GetCenterRef().x, m_arena.GetMin().y - 3.2f, 0.0f);
    auto* actor = new (std::nothrow) RidizoZedoveBoss(env, GetSpawnPoint(), at, 1);
    if (!actor) return;
    env->AddActor(actor);
    m_alchemistActor.Set(actor);
}

void HesmalinBoss::WriteBossValue(f32 value) {
    // A retry after a death rebuilds her from her spawn point, whose kept value survives the
    // level's restart, and starts from this value.
    m_writtenBossValue = value;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, value);
}

void HesmalinBoss::SetCompanionState(int32 state) {
    if (ReriruVovadeGiga* giga = GetReriruVovade()) giga->GetStateComponent().SetState(state);
}

void HesmalinBoss::TellCompanion(const char* name) {
    // The first hero's tell to the companion he holds: she plays it next and keeps still.
    if (ReriruVovadeGiga* giga = GetReriruVovade()) giga->SetPendingAnim(name);
}

// --- Late start --------------------------------------------------------------------------------

void HesmalinBoss::StartLate() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    auto place = [camera](const tbVector3& p) {
        if (!camera) return;
        const tbVector3 at(p.x, p.y, camera->GetPosition().z);
        camera->SetPosition(at);
        camera->SetDesiredPosition(at);
    };
    const tbVector3 centre = m_arena.GetCenterRef();
    if (GetCampaign() == kPlayerType_Devove) {
        place(centre - tbVector3(0.0f, 4.0f, 0.0f));
        // From the giant fight's checkpoint (3.0) the alchemist is already past her.
        if (BossValueOf(GetSpawnPoint()) <= kBossValue_StartLate) MakeAlchemistActor();
        m_state.SetState(61);
    } else if (GetCampaign() == kPlayerType_Devedid) {
        place(centre - tbVector3(0.0f, 107.2f, 0.0f));
        m_state.SetState(75);
    } else {
        place(centre);
        GigaHesmalinGround::CreateRowOn(GetEnv(), true, true);
        const tbVector3 at = centre + tbVector3(0.0f, -9.32f, GetPosition().z);
        m_reriruVovade.Set(ReriruVovadeGiga::CreateOn(GetEnv(), at, false));
        m_state.SetState(kState_GiantHandOver);
    }
}

// --- State 4 -----------------------------------------------------------------------------------

void HesmalinBoss::EnterFirstDefeat() {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    SpawnEssence();
    // She never lands in this defeat, so nothing else would release the essence, and her death
    // waits for the alchemist to take it.
    TriggerEssence();
    m_fightStarted = false;
    if (IsAltCampaign() && GetCampaign() != kPlayerType_Zova) {
        BossAchievements::UnlockIfFirstRecordFlagged(BossAchievements::kAchievement_BossRecordFlag);
    }
    Play("jewelShatterIntro", -1);
    if (!IsAltCampaign()) {
        GigaHesmalinGround::CreateRowOn(GetEnv(), false, false);
    } else if (tbEnv* env = GetEnv()) {
        tbActor* found[64] = {};
        const uint32 n = env->FindActorsByType(64, found, kBreakBlockTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            if (auto* block = dynamic_cast<BreakBlock*>(found[i])) block->Shatter(false);
        }
        GigaHesmalinGround::CreateRowOn(env, false, false);
    }
    if (GetCampaign() == kPlayerType_Devove && !challenge) MakeAlchemistActor();

    f32 glide = kGlideTime;
    m_from = GetPosition();
    m_goal = m_windowPos + tbVector3(-0.1f, 1.28f, 0.0f);
    if (IsAltCampaign()) {
        m_goal = m_windowPos;
        m_goal.x = m_roomCenter.x;
    }
    if (GetCampaign() == kPlayerType_Zova) {
        m_goal = m_roomCenter + tbVector3(8.0f, 1.6f, 0.0f);
        glide = kKingGlideTime;
        CrowdIdle();
    }
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    HesmalinBossDefeatStartUnitTween(m_tweenX, kTweenCurve_OutQuad, glide);
    HesmalinBossDefeatStartUnitTween(m_tweenY, kTweenCurve_OutQuad, glide);
    HesmalinBossDefeatStartUnitTween(m_moveTween, kTweenCurve_OutQuad, glide);
    m_camFrom = camera ? camera->GetPosition() : GetPosition();
    m_camTo = IsAltCampaign() ? m_camFrom : tbVector3(m_windowPos.x, m_windowPos.y, m_camFrom.z);

    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    m_untouchable = true;
    m_deathFlash.Trigger(true);
    PlaySound(kHesmalinBossDefeatSound_Defeat);

    // The floor is hers no longer: every block breaks and the screen takes it over.
    m_floor.BreakAll();
    if (m_pAnim) m_animBaseOffset = m_pAnim->GetOffset();
    m_tremble.SetMagnitude(40.0f);
    m_tremble.SetDuration(0.2f);
}

void HesmalinBoss::UpdateFirstDefeat(f32 dt, f32 t) {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    m_tremble.Update(dt);
    if (m_pAnim) {
        const tbVector3 o = m_tremble.GetOffset();
        m_pAnim->SetOffset(m_animBaseOffset + tbVector3(0.04f * o.x, 0.04f * o.y, 0.0f));
    }
    if (GetCampaign() == kPlayerType_Zova) ShowCourtiersByFlash();
    if (t > 0.2f * kDeathDuration) PlayerUtil::SetAllActiveHoldFlag(false);
    PlayerUtil::RemoveMaskBitsAllActive(kFloorMaskBit);
    if (t > 0.5f * kDeathDuration) {
        DefeatGlide(dt);
        if (!challenge) DefeatCameraGlide(dt);
    }
    if (IsAltCampaign() && !challenge) {
        PlayerUtil::SetInputEnabledAllActive(false);
        PlayerUtil::WalkActivePlayersTo(m_arena.GetCenterRef().x - 12.8f);
    }
    if (!IsDeathFinished(-1)) return;
    if (challenge) {
        m_state.SetState(kState_JewelCracks);
    } else if (GetCampaign() == kPlayerType_Devedid) {
        m_state.SetState(38);
    } else if (GetCampaign() == kPlayerType_Zova) {
        m_state.SetState(39);
    } else if (GetCampaign() == kPlayerType_Devove) {
        m_state.SetState(kState_StainedGlass);
    } else {
        m_state.SetState(kState_JewelCracks);
    }
}

// --- Entries -----------------------------------------------------------------------------------

void HesmalinBoss::OnEnterDefeat(int32 state) {
    switch (state) {
        case kState_Death: EnterFirstDefeat(); break;
        case kState_LeapRequest: m_state.SetState(kState_Leap); break;
        case kState_RoundTableGuest: {
            Play("idle", -1);
            SetVelocityX(0.0f);
            AddGuestTalk(m_pAnim, "RoundTableNPC_KBK");
            break;
        }
        case kState_StainedGlass: EnterStainedGlass(); break;
        case kState_JewelCracks: EnterJewelCracks(); break;
        case kState_JewelShattered: EnterJewelShattered(); break;
        case kState_CompanionComes: EnterCompanionComes(); break;
        case kState_BackgroundOff: EnterBackgroundOff(); break;
        case kState_CameraToFall: EnterCameraToFall(); break;
        case kState_SlowFall: EnterSlowFall(); break;
        case kState_Caught: EnterCaught(); break;
        case kState_Dropped: EnterDropped(); break;
        case kState_ReunionWords: EnterReunionWords(); break;
        case kState_LetGo: EnterLetGo(); break;
        case kState_SecondReunion: ShowDialogue("Enc_Reunion2_01"); break;
        case kState_GiantHandOver: EnterGiantHandOver(); break;
        case kState_Leap: EnterLeap(); break;
        case kState_LeapFall: Play("fall", -1); break;
        default: break;
    }
}

void HesmalinBoss::EnterStainedGlass() {
    Play("jewelShatterIntro", -1);
    m_deathFlash.Trigger(false);
    if (!IsAltCampaign()) {
        for (const char* name : {"stainedGlass", "stainedGlassCrack1", "stainedGlassCrack2", "stainedGlassCrack3"}) {
            SetLayerShown(name, true);
        }
    }
    PlayerUtil::SetAllActiveHoldFlag(false);
    ShowDialogue("Enc_Defeat1_01");
}

void HesmalinBoss::EnterJewelCracks() {
    Play("jewelShatterIntro", -1, 1.0f);
    m_deathFlash.Trigger(false);
    if (!IsAltCampaign()) {
        SetLayerShown("stainedGlass", true);
        SetLayerShown("stainedGlassCrack1", false);
        SetLayerShown("stainedGlassCrack2", false);
        SetLayerShown("stainedGlassCrack3", false);
    }
    if (GetCampaign() == kPlayerType_Devove) PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetAllActiveHoldFlag(false);
}

void HesmalinBoss::EnterCompanionComes() {
    if (m_effectParticles) m_effectParticles->SetEmitting(false);
    m_reriruVovade.Set(ReriruVovadeGiga::CreateOn(GetEnv(), GetPosition(), true));
    if (m_pAnim) m_pAnim->SetVisible(false);
    m_swapTime = kCompanionFirstSwapTime;
    PlaySound(kHesmalinBossDefeatSound_Companion);
}

void HesmalinBoss::EnterSlowFall() {
    RemoveOwnedParticles();
    ForEachFirstHero([](GorvinRuzeze& hero) { hero.SetCatchMode(true, true); });
    SetCompanionState(ReriruVovadeGiga::kState_SlowFall);
    if (tbEnv* env = GetEnv()) env->SetSlowMotion(kSlowFallScale);
}

void HesmalinBoss::EnterDropped() {
    PlayerUtil::SetInputEnabledAllActive(true);
    ForEachFirstHero([](GorvinRuzeze& hero) { hero.SetCatchMode(false, true); });
    if (tbEnv* env = GetEnv()) env->SetSlowMotion(1.0f);
    SetCompanionState(ReriruVovadeGiga::kState_Landed);
}

void HesmalinBoss::EnterReunionWords() {
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::ReleaseAllButtonsAllActive();
    ShowDialogue(m_reriruVovadeDropped ? "Enc_Reunion1_01Drop" : "Enc_Reunion1_01");
    SetCompanionState(ReriruVovadeGiga::kState_Held);
}

void HesmalinBoss::EnterGiantHandOver() {
    // The main anim goes for good: the combat core and the lightning flash let go of it
    // first, so that nothing reads it once it is deleted.
    m_combat.SetAnimation(nullptr);
    m_lightningFlash.SetTargets(this, nullptr);
    DiscardMainSprite();
    RemoveComponent(&m_combat);
    GigaHesmalinBoss::CreateOn(GetEnv(), m_arena.GetCenterRef(), m_startLate);
    // A retry now starts at the giant's fight.
    WriteBossValue(kBossValue_StartLate);
    m_state.SetState(kState_Dormant);
}

void HesmalinBoss::EnterLeap() {
    FaceLeft();
    Play("jumpRise", -1);
    PlaySound(kHesmalinBossDefeatSound_Leap);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        body->SetVelocity(kDefeatLeapVelocity);
        body->m_acceleration.y = kDefeatLeapGravity;
    }
}

void HesmalinBoss::EnterJewelShattered() {
    DefeatShake(18.0f, 0.4f);
    FaceLeft();
    Play("jewelShatterIdle", -1);
    if (LightningArea* area = LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr) {
        area->SetFlash(true);
    }
    ControllerLight::SetDefaultColor(kShatterLight, true);
    for (const char* name : {"stainedGlass", "stainedGlassCrack1", "stainedGlassCrack2", "stainedGlassCrack3"}) {
        SetLayerShown(name, false);
    }
    if (GetCampaign() != kPlayerType_Devove) {
        RemoveOwnedParticles();
        if ((m_effectParticles = ParticlePresets::JewelFragments(GetEnv())) != nullptr) {
            m_effectParticles->SetOffset(GetPosition() + tbVector3(0.0f, 2.4f, 0.0f));
            m_effectParticles->SetFollowTarget(&GetTransform(), 0);
            m_effectParticles->SetEmitting(true);
            AddComponent(m_effectParticles, false);
        }
        DefeatShake(4.0f, 6.5f);
    } else {
        DefeatShake(3.0f, -1.0f);
        PlayerUtil::SetAllActiveIdle(false);
        tbActor* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
        PlayerUtil::SetPositionAllActive(m_arena.GetCenterRef().x, m_arena.GetMin().y + 1.36f,
                                         first ? first->GetPosition().z : 0.0f, 1.5f, 0);
    }
    PlaySound(kHesmalinBossDefeatSound_Shatter);
    {
        const tbVector3 at[3] = {{-10.0f, -10.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, {10.0f, -10.0f, 0.0f}};
        for (int32 i = 0; i < 3; ++i) {
            if (m_fragmentEmitters[i]) continue;
            m_fragmentEmitters[i] = ParticlePresets::JewelFragmentBurst(GetEnv());
            if (!m_fragmentEmitters[i]) continue;
            m_fragmentEmitters[i]->SetOffset(GetPosition() + at[i]);
            m_fragmentEmitters[i]->SetFollowTarget(&GetTransform(), 0);
            m_fragmentEmitters[i]->SetEmitting(true);
            AddComponent(m_fragmentEmitters[i], false);
        }
    }
}

void HesmalinBoss::EnterBackgroundOff() {
    RemoveOwnedParticles();
    ControllerLight::SetDefaultColor(kCompanionLight, true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kEndingMusic);
    if (ReriruVovadeGiga* giga = GetReriruVovade()) giga->SetVisible(true);
    if (m_pAnim) m_pAnim->SetVisible(false);
    if (LightningArea* area = LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr) {
        area->SetFlash(false);
    }
    SetCompanionState(ReriruVovadeGiga::kState_TransformToFall);
    const tbVector3 p = GetPosition();
    AddComponent(SparkleEffect::MakeShortGlitter(GetEnv(), p), true);
    for (const char* name :
         {"BG", "BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3", "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"}) {
        SetLayerShown(name, false);
    }
    if ((m_effectParticles = ParticlePresets::SparkleBurstLong(GetEnv(), false)) != nullptr) {
        m_effectParticles->SetOffset(tbVector3(0.0f, -0.5f, 5.1f));
        m_effectParticles->SetFollowTarget(&GetTransform(), 15);
        m_effectParticles->SetEmitting(true);
        AddComponent(m_effectParticles, false);
    }
}

void HesmalinBoss::EnterCameraToFall() {
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetAllActiveHoldFlag(true);
    LiftFallenPlayersBelow(4.8f, 1.6f);
    HesmalinBossDefeatStartUnitTween(m_moveTween, kTweenCurve_InOutQuad, 1.0f);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_camFrom = m_camTo = camera ? camera->GetPosition() : GetPosition();
    m_camTo.y = m_arena.GetCenterRef().y;
    SetCompanionState(ReriruVovadeGiga::kState_Fall);
}

void HesmalinBoss::EnterCaught() {
    PlayerUtil::SetInputEnabledAllActive(true);
    tbActor* catcher = m_catcher.Get();
    ForEachFirstHero([catcher](GorvinRuzeze& hero) {
        if (&hero == catcher) {
            hero.SetCatchMode(true, true);
            hero.SetHoldingCompanion(true);
        } else {
            hero.SetCatchMode(false, true);
            hero.PlayAnim("idle", -1, 1.0f, 1);
        }
    });
    if (tbEnv* env = GetEnv()) env->SetSlowMotion(1.0f);
    SetCompanionState(ReriruVovadeGiga::kState_Held);
}

void HesmalinBoss::EnterLetGo() {
    m_state.SetState(kState_SecondReunion);
    ForEachFirstHero([](GorvinRuzeze& hero) {
        hero.SetCatchMode(false, true);
        hero.SetHoldingCompanion(false);
    });
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        player->ReturnToIdle(false);
        if (tbActor* actor = player->GetActor()) actor->Update(0.0f);
    }
    PlaySound(kHesmalinBossDefeatSound_LetGo);
    SetCompanionState(ReriruVovadeGiga::kState_Ready);
}

void HesmalinBoss::OnExitDefeat(int32 left, int32 now) {
    // A slow fall left by force (not by a catch or a landing) gives the screen its pace back.
    if (left == kState_SlowFall && now != kState_Caught && now != kState_Dropped) {
        if (tbEnv* env = GetEnv()) env->SetSlowMotion(1.0f);
    }
}

// --- Updates -----------------------------------------------------------------------------------

void HesmalinBoss::UpdateDefeat(int32 state, f32 dt, f32 t) {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    ReriruVovadeGiga* giga = GetReriruVovade();
    switch (state) {
        case kState_Death: UpdateFirstDefeat(dt, t); break;
        case kState_RoundTableGuest: FaceTarget(0.0f); break;
        case kState_StainedGlass:
            Tremble(dt, 0.08f);
            if (m_pBody) m_pBody->RemoveMaskBits(kFloorMaskBit);
            DefeatGlide(dt);
            if (GetCampaign() == kPlayerType_Zova) ShowCourtiersByFlash();
            if (!challenge) DefeatCameraGlide(dt);
            if (DialogueDone() && m_tweenY.m_value == 1.0f) m_state.SetState(kState_JewelCracks);
            break;
        case kState_JewelCracks: UpdateJewelCracks(dt, t, challenge); break;
        case kState_JewelShattered:
            FaceLeft();
            Tremble(dt, 0.08f);
            if (GetCampaign() == kPlayerType_Devove) {
                m_state.SetState(52);
            } else if (t > 2.0f) {
                m_state.SetState(kState_CompanionComes);
            }
            break;
        case kState_CompanionComes: UpdateCompanionComes(dt, t, giga); break;
        case kState_BackgroundOff:
            if (t > 2.0f) m_state.SetState(kState_CameraToFall);
            break;
        case kState_CameraToFall: UpdateCameraToFall(dt, giga); break;
        case kState_SlowFall: UpdateSlowFall(giga); break;
        case kState_Caught:
            if (PlayerUtil::AllActiveOnGround()) m_state.SetState(kState_ReunionWords);
            break;
        case kState_Dropped: UpdateDropped(giga); break;
        case kState_ReunionWords: UpdateReunionWords(); break;
        case kState_SecondReunion: UpdateSecondReunion(); break;
        case kState_Leap:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_LeapFall);
            break;
        case kState_LeapFall:
            if (IsOnGround()) m_state.SetState(kState_RoundTableGuest);
            break;
        default: break;
    }
}

void HesmalinBoss::UpdateJewelCracks(f32 dt, f32 t, bool challenge) {
    Tremble(dt, 0.08f);
    if (m_pBody) m_pBody->RemoveMaskBits(kFloorMaskBit);
    DefeatGlide(dt);
    if (challenge) {
        PlayerUtil::SetAllActiveHoldFlag(true);
        PlayerUtil::CelebrateAll(true);
        return;
    }
    DefeatCameraGlide(dt);
    const f32 t0 = FirstCrackTime(m_state.GetPreviousState());
    if (m_state.PassedTime(t0)) {
        SetLayerShown("stainedGlassCrack1", true);
        DefeatShake(15.0f, 0.35f);
        PlaySound(kHesmalinBossDefeatSound_Crack1);
    }
    if (m_state.PassedTime(t0 + 1.25f)) {
        SetLayerShown("stainedGlassCrack1", false);
        SetLayerShown("stainedGlassCrack2", true);
        DefeatShake(18.0f, 0.3f);
        PlaySound(kHesmalinBossDefeatSound_Crack2);
    }
    if (m_state.PassedTime(t0 + 2.6f)) {
        SetLayerShown("stainedGlassCrack2", false);
        SetLayerShown("stainedGlassCrack3", true);
        DefeatShake(18.0f, 0.4f);
        PlaySound(kHesmalinBossDefeatSound_Crack1);
    }
    if (t > t0 + 3.25f) m_state.SetState(kState_JewelShattered);
}

void HesmalinBoss::UpdateCompanionComes(f32 dt, f32 t, ReriruVovadeGiga* giga) {
    FaceLeft();
    m_swapTime -= dt;
    if (m_swapTime <= 0.0f) {
        m_swapTime = SwapInterval(t);
        const bool shown = m_pAnim && m_pAnim->IsVisible();
        if (giga) giga->SetVisible(shown);
        if (m_pAnim) m_pAnim->SetVisible(!shown);
    }
    if (m_state.PassedTime(4.4f)) PlaySound(kHesmalinBossDefeatSound_Glass, 0.8f);
    if (t > 4.5f) m_state.SetState(kState_BackgroundOff);
}

void HesmalinBoss::UpdateCameraToFall(f32 dt, const ReriruVovadeGiga* giga) {
    DefeatCameraGlide(dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    bool seen = giga == nullptr;
    if (giga && camera) {
        const tbVector3 p = giga->GetPosition();
        seen = camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false);
    }
    if (m_moveTween.IsDone() && seen) m_state.SetState(kState_SlowFall);
}

void HesmalinBoss::UpdateSlowFall(const ReriruVovadeGiga* giga) {
    if (!giga || giga->IsOnGround()) {
        m_reriruVovadeDropped = true;
        m_state.SetState(kState_Dropped);
        return;
    }
    const tbVector3 at = giga->GetPosition();
    ForEachFirstHero([&](GorvinRuzeze& hero) {
        if (HesmalinBossDefeatDistanceSq(hero.GetPosition(), at) < kCatchReachSq) {
            m_catcher.Set(&hero);
            m_reriruVovadeDropped = false;
            m_state.SetState(kState_Caught);
        }
    });
}

void HesmalinBoss::UpdateDropped(const ReriruVovadeGiga* giga) {
    // The nearest first hero walks to her; without one the scene goes on.
    const tbVector3 at = giga ? giga->GetPosition() : GetPosition();
    GorvinRuzeze* nearest = nullptr;
    f32 best = 100000.0f;
    ForEachFirstHero([&](GorvinRuzeze& hero) {
        const f32 d = std::fabs(hero.GetPosition().x - at.x);
        if (d < best) {
            best = d;
            nearest = &hero;
        }
    });
    m_catcher.Set(nearest);
    if (!nearest || HesmalinBossDefeatDistanceSq(nearest->GetPosition(), at) < kWalkReachSq) {
        m_state.SetState(kState_Caught);
        return;
    }
    nearest->ClearScriptedInput();
    nearest->SetScriptedInput(
        nearest->GetPosition().x < at.x ? kHesmalinBossDefeatButton_Right : kHesmalinBossDefeatButton_Left, true);
}

void HesmalinBoss::UpdateReunionWords() {
    auto* catcher = dynamic_cast<GorvinRuzeze*>(m_catcher.Get());
    if (DialogueTrigger("2")) {
        if (catcher) catcher->PlayAnim("holdingReriruVovade2", -1, 1.0f, 1);
        TellCompanion("fallSitUp2");
    } else if (DialogueTrigger("3")) {
        if (catcher) catcher->PlayAnim("holdingReriruVovade3", -1, 1.0f, 1);
        TellCompanion("fallSitUp3");
    }
    if (DialogueDone()) m_state.SetState(kState_LetGo);
}

void HesmalinBoss::UpdateSecondReunion() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_state.PassedTime(1.0f / 60.0f) && m_state.GetPreviousState() == kState_LetGo) {
        DefeatShake(20.0f, 1.0f);
        DefeatShake(1.5f, -1.0f);
    }
    const bool trigger = m_dialogueOpen && DialogueManager::GetInstance().GetCurrentEntry() != nullptr;
    if (trigger || DialogueDone()) {
        if (camera) camera->ClearShakes();
        if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    }
    if (DialogueDone()) m_state.SetState(kState_GiantHandOver);
}
