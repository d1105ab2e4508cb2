// The giant card sorceress after her defeat: the flashes, the fall as her giant form dissolves,
// the sorceress built up again, her parting words and reward, her teleport and the change to
// the airship.
#include <cmath>
#include <new>
#include <utility>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "bosses/GigaCardiaBoss.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/SpriteTextureCopy.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "pickups/ItemPickup.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kGigaCardiaDefeatLinear = 40, kGigaCardiaDefeatInQuad = 0;
constexpr int32 kGigaCardiaDefeatLightPriority = 5;
constexpr f32 kGigaCardiaDefeatShake = 8.0f, kGigaCardiaDefeatShakeTime = 0.3f;
constexpr uint16 kGigaCardiaDefeatPalette = 677;
constexpr const char* kGigaCardiaDefeatBattle = "cardia2";
constexpr int32 kGigaCardiaDefeatFadeIn = kTransition_DissolveOpen,
                kGigaCardiaDefeatFadeOut = kTransition_DissolveClose;
constexpr uint32 kGigaCardiaDefeatWhite = 0xFFFFFFFFu;
constexpr uint32 kGigaCardiaDefeatKingCampaign = 3;

/// The light's colour cycled through a palette, `phase` along it.
void GigaCardiaDefeatCycleLight(const tbTexture* palette, f32 phase) {
    if (!palette) {
        ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaCardiaDefeatLightPriority);
        return;
    }
    const uint32 colour = ObjectUtil::GetPaletteColor(palette, 0.0f, phase) | 0xFF000000u;
    ControllerLight::SetColorAll(colour, kGigaCardiaDefeatLightPriority);
}

}  // namespace

// --- The dissolve ------------------------------------------------------------------------------

void GigaCardiaBoss::FreeDissolve() {
    m_dissolve.Free();
    SpriteTextureCopy::Release(m_pAnim, &m_dissolveTexture);
}

void GigaCardiaBoss::UpdateDissolve() {
    if (!m_pAnim) return;
    const f32 dt = m_state.GetDeltaTime();
    if (!m_dissolve.IsStarted()) {
        m_pAnim->SetSpeed(0.0f);
        m_pAnim->Update(dt);
        // The frame's texture is the bundle's, shared with every later fight: the dissolve
        // works on a copy of her own.
        m_dissolve.Free();
        const tbTexture* source = nullptr;
        tbTexture* copy = SpriteTextureCopy::Get(m_pAnim, &m_dissolveTexture, &source, "GigaCardiaBoss");
        if (!copy) return;
        m_dissolve.Start(copy->GetData(), copy->GetWidth(), copy->GetHeight(), copy->GetPitch(),
                         tbTexture::GetBytesPerPixel(copy->GetFormat()), m_dissolveMode);
    }
    if (!m_dissolveTexture || !m_dissolveTexture->GetWritableData()) return;
    if (m_dissolve.Step(m_dissolveTexture->GetWritableData(), dt)) {
        m_dissolveTexture->UploadAll();
        m_dissolveTexture->RenewId();
        m_pAnim->Update(0.0f);
    }
}

// --- States 4 and 32 to 36 ----------------------------------------------------------------------

void GigaCardiaBoss::FacePlayersToCentre() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        tbActor* player = PlayerUtil::GetPlayerActiveEntity(i);
        if (!player) continue;
        if (player->GetPosition().x < m_fightCentre.x) {
            player->FaceRight();
        } else {
            player->FaceLeft();
        }
    }
}

bool GigaCardiaBoss::OwnsReward() const {
    return (g_saveSlot.uPlayerUpgrades & ZovaDefines::GetAbilityMask(kRewardItem)) != 0;
}

void GigaCardiaBoss::BindHudCamera() {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (!world) return;
    tbGameCamera* camera = world->CreateSceneCamera();
    camera->SetPosition(tbVector3());
    camera->SetDesiredPosition(tbVector3());
    camera->SetIgnoreBounds(true);
    camera->Update(0.0f);
    passHud.SetCamera(camera, 0);
    m_hudCamera = camera;
}

void GigaCardiaBoss::ReleaseHudCamera() {
    if (!m_hudCamera) return;
    // The world may have replaced (and rebound) the camera since; only her own binding goes.
    if (passHud.GetCamera(0) == m_hudCamera) passHud.SetCamera(passMenu.GetCamera(0), 0);
    m_hudCamera = nullptr;
}

void GigaCardiaBoss::EnterDefeatDeath(gkEnv* screen) {
    SpawnEssence();
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 0.0f, true);
    PlayerUtil::SetInputEnabledAllActive(false);
    // Nobody drops a bag nor falls out of the celebration while she goes down.
    PlayerUtil::SetNoDeathDropAll(true);
    PlayerUtil::SetCelebrateOverrideAllActive(true);
    if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) {
        world->SetCountPlayTime(false);
        world->StopMusic();
    }
    if (screen) screen->OnLevelExit();
    for (auto ring :
         {std::make_pair(m_ringFront, "cardRingFrontDeath"), std::make_pair(m_ringBack, "cardRingBackDeath")}) {
        if (ring.first) ring.first->PlaySequence(ring.second, 1, 0.3f, true);
    }
    BindHudCamera();
    ResetFlash();
    ShakeCamera(kGigaCardiaDefeatShake, kGigaCardiaDefeatShakeTime);
    const int32 battle = FindCardBattle(kGigaCardiaDefeatBattle);
    if (battle >= 0) SaveManager::GetSaveSlot().SetCardBattleWon(uint32(battle));
    StartHurtFlash(0.2f);
    PlaySound(185);
    m_shakeClock = 0.0f;
    m_combat.SetDead(true);
    m_invulnerable = true;
    m_combat.ClearAttackMask();
    m_moveStart = GetPosition();
    m_moveTarget = tbVector3(m_fightCentre.x, m_home.y - 4.0f, m_home.z);
    StartTween(m_move, kGigaCardiaDefeatLinear, 5.0f);
    // A player beaten now gets no death menu: her defeat runs to the airship.
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_hitGrace = 2;
    CancelCrystals();
    PlaySound(410);
}

void GigaCardiaBoss::EnterDefeatFall(gkEnv* screen) {
    m_moveStart = GetPosition();
    m_moveTarget = GetPosition() - tbVector3(0.0f, 15.0f, 0.0f);
    StartTween(m_move, kGigaCardiaDefeatLinear, 20.0f);
    FreeDissolve();
    m_dissolveMode = GigaCardiaDissolve::kMode_Dissolve;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        if (tbCameraShakeRandom* rumble = camera->AddShake(5.0f, -1.0f)) rumble->m_shakeY = 0;
    }
    ShowSequence("enemies/gigaCardiaDeath.anb", "death", -1);
    if (!(screen && screen->IsModeChallenge())) {
        PlaySound(161);
        PlaySound(218);
    }
    PlaySound(187);
    PlayerUtil::SetCelebrateOverrideAllActive(true);
    if (screen && SaveManager::GetSaveSlot().uPlayerType == kGigaCardiaDefeatKingCampaign) {
        screen->CollectKingHearts();
        screen->CollectBounceGems(PlayerUtil::GetPlayerActive(0));
    }
}

void GigaCardiaBoss::EnterReassemble() {
    FreeDissolve();
    m_dissolveMode = GigaCardiaDissolve::kMode_Assemble;
    tbVector3 leftmost;
    PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
    m_side = m_fightCentre.x > leftmost.x;
    ShowSequence("NPCs/cardiaEsperDeath.anb", "idleRecover", -1);
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->SetAngle(0.0f);
        m_pAnim->SetSpeed(1.0f);
    }
    ShowPalette(kGigaCardiaDefeatPalette);
    EndHurtFlash();
    PlayerUtil::StopAndIdleAllActive();
    PlayerUtil::SetInputEnabledAllActive(false);
    FacePlayersToCentre();
    if (m_side) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_moveStart = GetPosition();
    m_moveTarget = GetPosition() + tbVector3(0.0f, 8.8f, 0.0f);
    StartTween(m_move, kGigaCardiaDefeatLinear, 4.0f);
}

void GigaCardiaBoss::EnterDefeat(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Death: EnterDefeatDeath(screen); break;
        case kState_Fall: EnterDefeatFall(screen); break;
        case kState_Reassemble: EnterReassemble(); break;
        case kState_Parting:
            ShowSequence("NPCs/cardiaEsper.anb", "idleRecover", -1);
            SetPalette(kNoPalette);
            if (m_pAnim) m_pAnim->SetOverridePalette(nullptr);
            m_outroTimer = 1.0f;
            m_ringsShown = false;
            break;
        case kState_Teleport:
            ReleaseHudCamera();
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(2.0f, -1.0f);
            m_moveStart = GetPosition();
            m_moveTarget = GetPosition() + tbVector3(0.0f, 4.0f, 0.0f);
            StartTween(m_move, kGigaCardiaDefeatInQuad, 3.0f);
            ShowSequence(nullptr, "idleAir", -1);
            PlaySound(160, 0.3f);
            break;
        case kState_Leave: {
            auto* in = new tbGameFlowTransitionFade(kGigaCardiaDefeatFadeIn, 2.0f, 0.0f);
            auto* out = new tbGameFlowTransitionFade(kGigaCardiaDefeatFadeOut, 2.0f, 0.5f);
            in->SetColor(kGigaCardiaDefeatWhite);
            out->SetColor(kGigaCardiaDefeatWhite);
            tbGameFlow::ChangeStateWithTransitions(kAirshipState, in, out);
            break;
        }
        default: break;
    }
}

void GigaCardiaBoss::FlashWithin(f32 moveJump) {
    ResetFlash();
    m_move.Update(moveJump);
    StartTween(m_flash, kGigaCardiaDefeatInQuad, 1.0f);
    PlaySound(410);
    ShakeCamera(kGigaCardiaDefeatShake, kGigaCardiaDefeatShakeTime);
}

void GigaCardiaBoss::UpdateDefeat(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Death: UpdateDeath(t); break;
        case kState_Fall: UpdateFall(t); break;
        case kState_Reassemble:
            if (m_state.GetUpdateCount() == 1 || t < 7.5f) {
                const f32 x = m_fightCentre.x + (m_side ? -7.5f : 7.5f);
                if (PlayerUtil::WalkActivePlayersTo(x)) FacePlayersToCentre();
            }
            if (m_state.PassedTime(1.0f)) {
                PlaySound(794);
                PlaySound(817);
            }
            if (m_state.PassedTime(2.0f)) PlaySound(841);
            if (m_state.PassedTime(3.5f)) PlaySound(108);
            Tremble(dt, true);
            if (m_pAnim) GigaCardiaDefeatCycleLight(m_pAnim->GetOverridePalette(), 0.4f * t);
            UpdateDissolve();
            m_move.Update(dt);
            SetPosition(MovePoint());
            if (t > 7.5f) {
                ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaCardiaDefeatLightPriority);
                RestoreBaseOffset();
                m_state.SetState(kState_Parting);
            }
            break;
        case kState_Parting: UpdateParting(t); break;
        case kState_Teleport: UpdateTeleport(t); break;
        default: break;
    }
}

void GigaCardiaBoss::UpdateDeath(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    m_move.Update(dt);
    SetPosition(MovePoint());
    Tremble(dt, false);
    UpdateFlashBlink(dt);
    if (m_state.PassedTime(3.0f)) {
        FlashWithin(2.5f);
        StartHurtFlash(0.2f);
    }
    if (m_state.PassedTime(3.5f)) FlashWithin(2.5f);
    if (t > 3.5f) {
        m_flash.Update(dt);
        const uint32 grey = uint32(std::fmax(0.0f, std::fmin(1.0f, 1.0f - m_flash.m_value)) * 255.0f);
        const uint32 colour = (grey << 16) | (grey << 8) | grey;
        if (m_pAnim) {
            m_pAnim->GetRenderObject().m_addColour = colour;
            m_pAnim->SetSpeed(0.0f);
        }
        ControllerLight::SetColorAll(0xFF000000u | colour, kGigaCardiaDefeatLightPriority);
    }
    if (t > 7.0f) {
        if (m_pAnim) m_pAnim->GetRenderObject().m_addColour = 0;
        RestoreBaseOffset();
        m_state.SetState(kState_Fall);
    }
}

void GigaCardiaBoss::UpdateFall(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    gkEnv* screen = GetScreen();
    m_move.Update(dt);
    SetPosition(MovePoint());
    if (m_pBody && m_pBody->IsOnGround()) tbPhysicsUtils::SetBodyVelocity(m_pBody, tbVector3());
    UpdateDissolve();
    UpdateFlashBlink(dt);
    if (m_state.PassedTime(5.0f)) {
        ShakeCamera(kGigaCardiaDefeatShake, kGigaCardiaDefeatShakeTime);
        ResetFlash();
        PlaySound(410);
    }
    if (m_state.PassedTime(8.0f)) {
        ShakeCamera(kGigaCardiaDefeatShake, kGigaCardiaDefeatShakeTime);
        StartHurtFlash(10000.0f);
        ResetFlash();
        PlaySound(410);
    }
    if (!m_flashOn) {
        if (t < 3.0f || !m_pAnim) {
            ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaCardiaDefeatLightPriority);
        } else {
            GigaCardiaDefeatCycleLight(m_pAnim->GetOverridePalette(), 0.4f * t);
        }
    }
    if (m_state.PassedTime(22.0f)) {
        StopSounds();
        ClearCameraShakes();
        PlaySound(435);
    }
    if (screen && screen->IsModeChallenge()) {
        // A challenge ends here, with every hero celebrating.
        if (t >= 22.0f) PlayerUtil::CelebrateAll(false);
        return;
    }
    if (t > 24.0f) m_state.SetState(kState_Reassemble);
}

void GigaCardiaBoss::UpdateParting(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    m_shakeClock = 2.0f;  // a fixed tremble of 6
    Tremble(0.0f, true);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const bool owned = OwnsReward();
    if (m_state.PassedTime(0.5f)) {
        m_outroTimer = owned ? 0.0f : 2.0f;
        dialogue.ShowDialogue(owned ? "airshipCards_gigaFightOutro_02" : "airshipCards_gigaFightOutro_01", false,
                              false);
    }
    if (t <= 0.5f || !dialogue.IsFinished()) return;
    if (m_outroTimer > 0.0f) {
        gkEnvPlayer* first = PlayerUtil::IsValidPlayerIndex(0) ? PlayerUtil::GetPlayer(0) : nullptr;
        if (!owned && first && m_outroTimer >= 2.0f) {
            // The reward: the king ability, collected by the first player at once.
            tbActor* hero = first->GetActor();
            auto* player = dynamic_cast<Player*>(hero);
            const tbVector3 at = hero->GetPosition() + (player ? player->GetThrowVelocity(false) : tbVector3());
            auto* pickup = new ItemPickup(GetEnv(), nullptr, at, kRewardItem);
            GetEnv()->AddActor(pickup);
            pickup->TryCollectBy(first);
            first->PresentItem(kPresentedItem);
            PlaySound(384);
        }
        const f32 before = m_outroTimer;
        m_outroTimer = std::fmax(0.0f, m_outroTimer - dt);
        if (before > 0.8f && m_outroTimer <= 0.8f && !g_saveSlot.AreAllCardsAccountedFor()) g_cardNoticePending = true;
        if (m_outroTimer <= 0.0f) dialogue.ShowDialogue("airshipCards_gigaFightOutro_02", false, false);
        return;
    }
    m_state.SetState(kState_Teleport);
}

void GigaCardiaBoss::UpdateTeleport(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    m_move.Update(dt);
    SetPosition(MovePoint());
    if (m_state.PassedTime(2.0f)) ShowSequence(nullptr, "teleport", 1);
    if (m_state.PassedTime(2.2f)) {
        ClearCameraShakes();
        ShakeCamera(10.0f, 0.3f);
        StopSounds();
        PlaySound(794);
        PlaySound(159);
        ControllerLight::SetColorAll(kGigaCardiaDefeatWhite, kGigaCardiaDefeatLightPriority);
    }
    if (m_state.PassedTime(3.0f)) {
        PlaySound(136);
        PlaySound(134);
    }
    if (t > 2.0f && Playing("teleport") && AnimEnded() && m_pAnim) m_pAnim->SetVisible(false);
    if (t >= 6.0f) m_state.SetState(kState_Leave);
}
