#include "npc/ShipGhostBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kGhostDarknessPalettes[ShipGhostBehavior::kDarkLevels] = {450, 519, 520, 521, 522, 523, 451};
constexpr const char* kGhostDarkLayers[] = {"PF",
                                            "PF_fancy",
                                            "PF_fancy2",
                                            "LADDER",
                                            "PF_BG",
                                            "PF_BG_fancy",
                                            "PF_BG_fancy2",
                                            "SOFT PLATFORMS",
                                            "SOFT PLATFORMS_FANCY",
                                            "SOFT PLATFORMS_FANCY2",
                                            "NOCLIMB"};
/// His two curios: bits of the slot's collected sub-weapons.
constexpr uint64 kGhostStock = (uint64(1) << 25) | (uint64(1) << 26);
/// The level whose light colour the controller fades from.
constexpr int32 kGhostLightLevel = 117;
constexpr int32 kGhostTintedTypes[] = {463, 137, 373, 135};
constexpr const char* kGhostTintedFigures[] = {"selmik", "duelist", "robot"};
constexpr f32 kGhostFlickerStep = 1.0f / 60.0f;
constexpr f32 kGhostDarkStep = 0.4f;
constexpr f32 kGhostWalkAwayX = 4.48f;
constexpr f32 kGhostVeilZ = 12.0f;
constexpr uint32 kGhostVeilColour = 0xFF000000u;
/// The darkening before each line: the flash comes after the first wait of the second darkening,
/// the line after its second. Each line lightens by its own step a frame.
constexpr f32 kGhostDarkenTime = 3.0f, kGhostDarkenAgainTime = 6.0f;
constexpr f32 kGhostFirstLineLighten = 8.0f / 60.0f, kGhostSecondLineLighten = 1.0f / 12.0f;
constexpr int32 kGhostFlashKind = 21;
constexpr f32 kGhostFlashTime = 2.0f;
/// The farewell idles this many loops before the burst, which rises this far above the ghost.
constexpr int32 kGhostFarewellIdleLoops = 4;
const tbVector3 kGhostBurstLift(0.0f, 1.6f, 0.0f);
/// The burst ghost is removed after this wait.
constexpr f32 kGhostGoneTime = 2.5f;
constexpr int32 kGhostSound_PhaseIn = 211, kGhostSound_Flash = 163, kGhostSound_Return = 196,
                kGhostSound_Farewell = 212, kGhostSound_Burst = 286;

}  // namespace

ShipGhostBehavior::ShipGhostBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_state.SetState(kState_Hidden);
    const char* key = context.spawnPoint ? context.spawnPoint->GetProperty("dialog") : nullptr;
    if (IsStockComplete()) {
        key = "ghostSalesman_04_talk";
        m_greetQueued = true;
    } else if ((g_saveSlot.uTowerFlags & kTower_GhostIntro) == 0) {
        key = "ghostSalesman_intro_01";
    }
    SetKey(key);
    if (g_saveSlot.uHubFlags & kHub_GhostGone) {
        RemoveNPC(false);
    } else if (IsUnderAttack()) {
        if (IsStockComplete()) RemoveNPC(false);
        m_savedDialogKey = key;
        if (m_npcComponent) m_npcComponent->m_nextDialogKey = key;
        SetKey("ghostSalesmanPanic_01");
        m_state.SetState(kState_Hidden);
    } else if (m_npc) {
        m_veil = new tbShapeDraw(&passWorld, 4, 0);
        m_veil->SetUseStencil(true);
        m_npc->AddComponent(m_veil, true);
    }
}

ShipGhostBehavior::~ShipGhostBehavior() {
    delete m_flash;
    FreeTints();
}

void ShipGhostBehavior::FreeTints() {
    for (TintRecord& record : m_tinted) {
        for (tbTexture*& palette : record.levels) {
            if (!palette) continue;
            // A frame already queued may still draw with it.
            if (tbRenderDevice::Exists())
                tbRenderDevice::GetInstance()->QueueFree(palette);
            else
                delete palette;
            palette = nullptr;
        }
        record.owner.Set(nullptr);
        record.anim = nullptr;
    }
    m_tintCount = 0;
}

int32 ShipGhostBehavior::GetDarknessPalette(int32 level) {
    return kGhostDarknessPalettes[level < 0 ? 0 : (level >= kDarkLevels ? kDarkLevels - 1 : level)];
}

bool ShipGhostBehavior::IsStockComplete() { return (g_saveSlot.uSubWeaponCollected & kGhostStock) == kGhostStock; }

tbVector3 ShipGhostBehavior::OffsetToNearestPlayer() const {
    tbVector3 o;
    if (m_npc && PlayerUtil::GetPlayerActiveCount() > 0) PlayerUtil::OffsetFromNearestPlayer(&o, m_npc->GetPosition());
    return o;
}

// --- Darkness -----------------------------------------------------------------------------------

void ShipGhostBehavior::SetDarkness(int32 level) {
    if (level < 0) level = 0;
    if (level >= kDarkLevels) level = kDarkLevels - 1;
    if (tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr) {
        for (const char* name : kGhostDarkLayers) {
            const int32 index = layers->GetLayerIndex(name);
            // A layer drawn without that swap keeps the palette it has.
            if (index >= 0 && layers->HasLayerPaletteSwap(index, uint32(level)))
                layers->SetLayerPaletteSwap(index, uint32(level));
        }
    }
    for (int32 i = 0; i < m_tintCount; ++i) {
        TintRecord& record = m_tinted[i];
        // An owner that died took its anim with it: the record stays, unread.
        if (record.kind != 0 && !record.owner) continue;
        const tbTexture* palette = level == 0 ? record.home : record.levels[level - 1];
        if (record.anim && (level == 0 || palette)) record.anim->SetOverridePalette(palette);
    }
    uint32 colour = 0;
    if (gkEnv::GetLevelLightColor(kGhostLightLevel, &colour)) {
        const uint32 sepia = ControllerLight::ToSepia(colour);
        uint32 mixed = colour & 0xFF000000u;
        for (int32 shift = 0; shift < 24; shift += 8) {
            const int32 c = int32((colour >> shift) & 0xFFu), s = int32((sepia >> shift) & 0xFFu);
            mixed |= uint32(c + (s - c) * level / 6) << shift;
        }
        ControllerLight::SetDefaultColor(mixed, true);
    }
    m_veilOn = level == kVeilLevel;
}

void ShipGhostBehavior::TintAnim(tbAnimComponent* anim, tbActor* owner) {
    if (!anim || m_tintCount >= kMaxTints) return;
    TintRecord& record = m_tinted[m_tintCount++];
    record.kind = owner ? 1 : 0;
    record.owner.Set(owner);
    record.anim = anim;
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    if (!anim->GetOverridePalette() && palettes)
        anim->SetOverridePalette(palettes->GetPalette(kGhostDarknessPalettes[0], true));
    record.home = anim->GetOverridePalette();
    // Every colour the anim shares with the ghost palette takes that colour of the level's.
    const tbTexture* ghost = palettes ? palettes->GetPalette(kGhostDarknessPalettes[0], false) : nullptr;
    for (int32 level = 1; level < kDarkLevels; ++level) {
        const tbTexture* target = palettes ? palettes->GetPalette(kGhostDarknessPalettes[level], false) : nullptr;
        record.levels[level - 1] = (record.home && ghost && target)
                                       ? PaletteManager::BuildRemappedPalette(record.home, ghost, target)
                                       : nullptr;
    }
}

void ShipGhostBehavior::CaptureTints() {
    FreeTints();
    TintAnim(m_anim, nullptr);
    if (tbActor* player = FirstPlayer()) TintAnim(player->FindComponent<tbAnimComponent>(), player);
    if (auto* screen = dynamic_cast<gkEnv*>(m_env)) {
        for (const char* name : kGhostTintedFigures) {
            if (tbActor* figure = screen->FindObjectByName(name))
                TintAnim(figure->FindComponent<tbAnimComponent>(), figure);
        }
    }
    if (!m_env) return;
    for (int32 type : kGhostTintedTypes) {
        tbActor* found[kMaxTints];
        const uint32 count = m_env->FindActorsByType(kMaxTints, found, type);
        for (uint32 i = 0; i < count; ++i) TintAnim(found[i]->FindComponent<tbAnimComponent>(), found[i]);
    }
}

void ShipGhostBehavior::Flicker(f32 dt) {
    if (!m_anim) return;
    const tbRenderDevice* device = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr;
    if (device && device->IsVariableVsync()) {
        m_blinkTimer -= dt;
        if (m_blinkTimer > 0.0f) return;
        m_blinkTimer = kGhostFlickerStep;
    }
    m_anim->ToggleVisible();
}

void ShipGhostBehavior::StepDarker() {
    m_stepTimer -= m_state.GetDeltaTime();
    if (m_stepTimer > 0.0f || m_darkLevel >= kVeilLevel) return;
    m_stepTimer = kGhostDarkStep;
    ++m_darkLevel;
    if (m_darkLevel == kVeilLevel) g_sessionManager.GetLevelState().m_returnMenu = 0;
    SetDarkness(m_darkLevel);
}

void ShipGhostBehavior::StepLighter(f32 step) {
    m_stepTimer -= m_state.GetDeltaTime();
    if (m_stepTimer > 0.0f || m_darkLevel <= 0) return;
    m_stepTimer = step;
    --m_darkLevel;
    SetDarkness(m_darkLevel);
}

void ShipGhostBehavior::StartFlash(int32 kind, f32 seconds) {
    delete m_flash;
    m_flash = new tbGameFlowTransitionFade(kind, seconds, 0.0f);
}

// --- Frame --------------------------------------------------------------------------------------

void ShipGhostBehavior::Update(float dt) {
    if (m_captureTimer > 0.0f) {
        m_captureTimer -= dt;
        if (m_captureTimer <= 0.0f && !m_tintsCaptured) {
            CaptureTints();
            m_tintsCaptured = true;
        }
    }
    m_state.Update(dt);
    if (m_veilOn && m_veil && m_env && m_env->GetGameCamera()) {
        tbShape view;
        m_env->GetGameCamera()->GetViewBounds(view);
        m_veil->SetPosition(tbVector3(0.0f, 0.0f, kGhostVeilZ));
        const tbVector3 centre = view.GetCenterRef();
        m_veil->AddRect(tbShape(centre, view.GetHalfExtentsRef().x + 1.0f, view.GetHalfExtentsRef().y + 1.0f, 0.0f),
                        kGhostVeilColour, true);
    }
    if (m_flash) m_flash->Update(dt);
    m_sound.Update(dt);
}

void ShipGhostBehavior::OnEnterState() {
    m_blinkTimer = 0.0f;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    switch (m_state.GetState()) {
        case kState_Present:
            if (m_anim) {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_anim->SetVisible(true);
            }
            if (m_npcComponent) m_npcComponent->m_interactEnabled = true;
            m_farTime = 0.0f;
            break;
        case kState_Hidden:
            if (m_anim) m_anim->PlaySequence("phaseIdle", -1, 1.0f, true);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            break;
        case kState_PhaseIn:
            if (m_anim) m_anim->PlaySequence("phaseIn", 1, 1.0f, true);
            PlaySound(kGhostSound_PhaseIn);
            break;
        case kState_PhaseOut:
            if (m_anim) m_anim->PlaySequence("raiseArms", 1, 1.0f, true);
            break;
        case kState_Darken:
            PlayerUtil::SetInputEnabledAllActive(false);
            if (world) {
                world->SetMenuGateFlag(false);
                world->StopMusic();
            }
            break;
        case kState_FirstLine:
        case kState_SecondLine:
            m_stepTimer = 0.0f;
            m_darkLevel = kDarkLevels - 1;
            if (m_state.GetState() == kState_SecondLine) {
                StartFlash(20, 0.15f);
                PlaySound(kGhostSound_Return);
                if (world) world->PlayLevelMusic();
            }
            dialogue.ShowDialogue(
                m_state.GetState() == kState_FirstLine ? "ghostSalesman_interrupt1_01" : "ghostSalesman_interrupt2_01",
                true, false);
            break;
        case kState_DarkenAgain: m_flashStarted = false; break;
        case kState_Farewell:
            if (m_anim) m_anim->PlaySequence("raiseArms", 1, 1.0f, true);
            PlaySound(kGhostSound_Farewell);
            if (m_npcComponent) m_npcComponent->m_locked = true;
            if (world) world->SetMenuGateFlag(true);
            g_saveSlot.uHubFlags |= kHub_GhostGone;
            g_saveManager.Save(true);
            break;
        default: break;
    }
}

void ShipGhostBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (m_state.GetState()) {
        case kState_Present: UpdatePresent(dt); break;
        case kState_Hidden: UpdateHidden(dt); break;
        case kState_PhaseIn: UpdatePhaseIn(dt); break;
        case kState_PhaseOut: UpdatePhaseOut(dt); break;
        case kState_Darken:
            StepDarker();
            if (time > kGhostDarkenTime) m_state.SetState(kState_FirstLine);
            break;
        case kState_FirstLine:
            StepLighter(kGhostFirstLineLighten);
            if (dialogue.IsFinished() && m_darkLevel == 0) m_state.SetState(kState_DarkenAgain);
            break;
        case kState_DarkenAgain:
            StepDarker();
            if (time > kGhostDarkenTime && !m_flashStarted) {
                m_flashStarted = true;
                PlaySound(kGhostSound_Flash);
                StartFlash(kGhostFlashKind, kGhostFlashTime);
            }
            if (time > kGhostDarkenAgainTime) m_state.SetState(kState_SecondLine);
            break;
        case kState_SecondLine:
            StepLighter(kGhostSecondLineLighten);
            if (dialogue.IsFinished() && m_darkLevel == 0) m_state.SetState(kState_Farewell);
            break;
        case kState_Farewell: UpdateFarewell(dt); break;
        case kState_Gone:
            if (time > kGhostGoneTime) RemoveNPC(false);
            break;
        default: break;
    }
}

// Hidden, the ghost comes out to a hero below and near it, or once the ship's attack is over;
// one marked to go leaves during the attack instead.
void ShipGhostBehavior::UpdateHidden(const f32 dt) {
    Flicker(dt);
    const tbVector3 o = OffsetToNearestPlayer();
    if (IsUnderAttack()) {
        if (m_markedToGo)
            RemoveNPC(false);
        else if (AirshipHubScene::IsAttackCleared())
            m_state.SetState(kState_PhaseIn);
    } else if (PlayerUtil::GetPlayerActiveCount() > 0 && std::fabs(o.x) <= kNearX && o.y <= 0.0f) {
        m_state.SetState(kState_PhaseIn);
    }
}

void ShipGhostBehavior::UpdatePhaseIn(const f32 dt) {
    if (!m_anim) return;
    if (m_anim->IsPlaying("phaseIn")) {
        Flicker(dt);
        if (m_anim->GetLoopsRemaining() == 0) {
            m_anim->SetVisible(true);
            m_anim->PlaySequence("lowerArms", 1, 1.0f, true);
        }
    } else if (m_anim->IsPlaying("lowerArms") && m_anim->GetLoopsRemaining() == 0) {
        m_state.SetState(kState_Present);
    }
}

void ShipGhostBehavior::UpdatePhaseOut(const f32 dt) {
    if (!m_anim) return;
    if (m_anim->IsPlaying("phaseOut")) Flicker(dt);
    if (m_anim->GetLoopsRemaining() != 0) return;
    if (m_anim->IsPlaying("raiseArms")) {
        m_anim->PlaySequence("phaseOut", 1, 1.0f, true);
    } else if (m_anim->IsPlaying("phaseOut")) {
        m_state.SetState(kState_Hidden);
    }
}

// The farewell runs its sequences one after another, each as the one before ends, and bursts
// the ghost at the last.
void ShipGhostBehavior::UpdateFarewell(const f32 dt) {
    if (!m_anim) return;
    if (m_anim->IsPlaying("phaseOut") || m_anim->IsPlaying("phaseIdle")) Flicker(dt);
    if (m_anim->GetLoopsRemaining() != 0) return;
    if (m_anim->IsPlaying("phaseOut")) {
        PlayerUtil::SetInputEnabledAllActive(true);
        m_anim->PlaySequence("phaseIdle", kGhostFarewellIdleLoops, 1.0f, true);
    } else if (m_anim->IsPlaying("raiseArms")) {
        m_anim->PlaySequence("raiseArmsIdle", 1, 1.0f, true);
    } else if (m_anim->IsPlaying("raiseArmsIdle")) {
        m_anim->PlaySequence("phaseOut", 1, 1.0f, true);
    } else if (m_anim->IsPlaying("phaseIdle")) {
        PlaySound(kGhostSound_Burst);
        if (m_env && m_npc) DebrisEffect::SpawnBurst(m_env, m_npc->GetPosition() + kGhostBurstLift);
        m_anim->SetVisible(false);
        m_state.SetState(kState_Gone);
    }
}

void ShipGhostBehavior::UpdatePresent(f32 dt) {
    NPCComponent* talk = m_npcComponent;
    if (!talk || !m_npc) return;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_vanishMode == 1 && talk->ApproachPlayer(m_npc->GetPosition().x, dt, true)) {
        PlayerUtil::FaceAllActiveTowardX(m_npc->GetPosition().x);
        dialogue.ClearCurrentEntry();
        m_state.SetState(kState_Darken);
        m_vanishMode = 0;
        return;
    }
    if (talk->m_talking) {
        if (m_greetQueued) {
            m_captureTimer = kGhostFlickerStep;
            m_greetQueued = false;
        }
        m_wasTalking = true;
        // The capture waits for the talk's end.
        if (m_captureTimer > 0.0f) m_captureTimer = kGhostFlickerStep;
        return;
    }
    if (m_vanishTimer > 0.0f) {
        m_vanishTimer -= dt;
        if (m_vanishTimer <= 0.0f) {
            g_saveSlot.uHubFlags |= kHub_GhostGone;
            m_captureTimer = 1.0f / 30.0f;
            SetKey("ghostSalesman_04_talk");
            talk->m_locked = false;
        }
        return;
    }
    if (m_wasTalking) {
        if (talk->m_busy) return;
        if ((g_saveSlot.uTowerFlags & kTower_GhostIntro) == 0) {
            SetKey(m_npc->GetSpawnPoint() ? m_npc->GetSpawnPoint()->GetProperty("dialog") : nullptr);
            g_saveSlot.uTowerFlags |= kTower_GhostIntro;
        }
        if (m_savedDialogKey) {
            SetKey(m_savedDialogKey);
            m_savedDialogKey = nullptr;
            talk->m_nextDialogKey = nullptr;
        }
        m_wasTalking = false;
        if (dialogue.IsFinished() && IsTrigger("TriggerVanish")) {
            if (m_vanishMode == 2) {
                PlayerUtil::FaceAllActiveTowardX(m_npc->GetPosition().x);
                dialogue.ClearCurrentEntry();
                m_state.SetState(kState_Darken);
            } else {
                m_vanishMode = 1;
                PlayerUtil::SetInputEnabledAllActive(false);
            }
        }
        if (m_vanishTimer <= -1.0f && IsStockComplete()) {
            if (IsUnderAttack()) {
                talk->m_interactEnabled = false;
                m_state.SetState(kState_PhaseOut);
                m_markedToGo = true;
            } else {
                m_vanishTimer = 1.0f / 3.0f;
                talk->m_locked = true;
            }
        }
        return;
    }
    const tbVector3 o = OffsetToNearestPlayer();
    if (g_saveSlot.uHubFlags & kHub_GhostGone) {
        if (std::fabs(o.x) >= kGhostWalkAwayX) {
            SetKey("ghostSalesman_04_walk");
            talk->m_autoTalk = true;
            m_vanishMode = 2;
        }
    } else if (PlayerUtil::GetPlayerActiveCount() > 0 && std::fabs(o.x) >= kNearX && o.y >= 0.0f) {
        m_farTime += dt;
        if (m_farTime > kFarTime) m_state.SetState(kState_PhaseOut);
    }
}
