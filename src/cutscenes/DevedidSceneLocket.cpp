#include "cutscenes/DevedidSceneLocket.h"

#include <vector>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "effects/LightningArea.h"
#include "effects/LightningFlashComponent.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "objects/AnimTile.h"
#include "player/EntitySplineComponent.h"
#include "render/tbTexture.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kLocketMusic = 13;
constexpr const char* kLocketRoomLayers[] = {
    "waterFG", "PF",        "ladder",        "TORCH", "devedidRoom1", "devedidRoom2", "devedidRoomback",
    "PF_BG",   "deepWater", "deepWaterBack", "fog",   "mg1",          "mg2",          "BG"};
constexpr f32 kLocketAppearAt = 0.1f;
constexpr f32 kLocketZ = -1.9000001f;
constexpr f32 kLocketMoveFor = 1.5f, kLocketSitMoveFor = 1.0f;
constexpr uint32 kLocketCurveA = kTweenCurve_InOutQuad, kLocketCurveB = kTweenCurve_OutQuad;
constexpr int32 kLocketTeleportSound = 410, kLocketLookSound = 146, kLocketSitSound = 163;
constexpr f32 kLocketStrikeOffAt = 0.5f;
constexpr f32 kLocketIdleSpeed = 0.25f, kLocketHoldSpeed = 0.5f, kLocketSitSpeed = 0.75f;
constexpr f32 kLocketLookAt = 0.6f, kLocketLookFor = 2.1f, kLocketLookVolume = 0.5f;
constexpr f32 kLocketSitAt = 0.8f, kLocketSitFor = 2.8f, kLocketSitDepth = 3.0f, kLocketSitVolume = 0.75f;
constexpr f32 kLocketDialogueHold = 1.0f;
constexpr f32 kLocketFlash = 0.5f, kLocketLit = 1.0f;

bool s_locketToldDevedid = false;

}  // namespace

DevedidSceneLocket::DevedidSceneLocket(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller), m_controller(controller) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kLocketMusic);
}

DevedidSceneLocket::~DevedidSceneLocket() = default;

std::unique_ptr<tbTexture> DevedidSceneLocket::BuildEmotionPalette(const tbTexture* hero, const tbTexture* reference,
                                                                   const tbTexture* target) {
    if (!hero || !hero->GetData() || hero->GetWidth() <= 0) return nullptr;
    const int32 width = hero->GetWidth();
    const int32 used = std::min(PaletteManager::GetUsedWidth(hero), width);
    const uint32* in = reinterpret_cast<const uint32*>(hero->GetData());
    std::vector<uint32> colours(in, in + width);
    const int32 referenceCount = (reference && reference->GetData()) ? reference->GetWidth() : 0;
    const int32 targetCount = (target && target->GetData()) ? target->GetWidth() : 0;
    const uint32* from = referenceCount > 0 ? reinterpret_cast<const uint32*>(reference->GetData()) : nullptr;
    const uint32* to = targetCount > 0 ? reinterpret_cast<const uint32*>(target->GetData()) : nullptr;
    for (int32 i = 1; i < used && from && to; ++i) {
        for (int32 j = 0; j < referenceCount; ++j) {
            if (from[j] != colours[size_t(i)]) continue;
            if (j < targetCount) colours[size_t(i)] = to[j];
            break;
        }
    }
    auto texture = std::make_unique<tbTexture>();
    texture->CreateFromPixels(colours.data(), width, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    texture->SetPaletteLength(f32(used > 0 ? used : width));
    return texture;
}

void DevedidSceneLocket::FindDevedid() {
    tbActor* devedid = CinemaCast::FindBySpawnName(m_env, "devedid");
    if (!devedid) {
        CinemaCast::NoteMissing(s_locketToldDevedid, "DevedidSceneLocket", "devedid");
        return;
    }
    m_devedid.Set(devedid);
    if (tbAnimComponent* anim = CinemaCast::AnimOf(devedid)) anim->SetVisible(false);
    m_home = devedid->GetPosition();
    devedid->SetPosition(m_home + kHide);
    const tbTexture* hero = DevedidSceneCast::HeroPalette();
    const tbTexture* reference = CinemaCast::Palette(kReferencePalette);
    for (int32 i = 0; i < kEmotionCount; ++i)
        m_emotions[i] = BuildEmotionPalette(hero, reference, CinemaCast::Palette(kEmotionPalettes[i]));
    RoomPalette(0);
}

void DevedidSceneLocket::RoomPalette(int32 index) {
    if (tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr) {
        for (const char* name : kLocketRoomLayers) {
            const int32 layer = CinemaCast::FindLayer(m_env, name);
            if (layer >= 0 && (index == 0 || layers->HasLayerPaletteSwap(layer, uint32(index))))
                layers->SetLayerPaletteSwap(layer, uint32(index));
        }
    }
    if (tbAnimComponent* anim = CinemaCast::AnimOf(m_devedid.Get())) {
        const tbTexture* emotion = index > 0 ? m_emotions[index - 1].get() : nullptr;
        anim->SetOverridePalette(index == 0 || !emotion ? DevedidSceneCast::HeroPalette() : emotion);
    }
}

void DevedidSceneLocket::Strike(bool on) {
    LightningArea* first = LightningArea::GetFirst();
    if (on && first) {
        first->m_flashMin = kLocketFlash;
        first->m_flashMax = kLocketFlash;
        first->m_litTime = kLocketLit;
    }
    for (LightningArea* area = first; area; area = LightningArea::GetNext(area))
        area->GetStateComponent().SetState(on ? LightningArea::kState_Strike : LightningArea::kState_Disabled);
}

void DevedidSceneLocket::Move() {
    tbActor* devedid = m_devedid.Get();
    if (!devedid) return;
    const tbVector3 along = m_start + (m_target - m_start) * m_tweenB.m_value;
    devedid->SetPosition(tbVector3(m_start.x + (m_target.x - m_start.x) * m_tweenA.m_value, along.y, along.z));
}

bool DevedidSceneLocket::DialogueDone(f32 dt) {
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!dialogue.IsFinished() && !dialogue.IsAtEnd()) {
        m_dialogueEnded = 0.0f;
        return false;
    }
    m_dialogueEnded += dt;
    return m_dialogueEnded > kLocketDialogueHold;
}

void DevedidSceneLocket::StepArrive() {
    if (m_time > kArriveAfter) {
        NextStep(1);
        if (m_controller) {
            if (EntitySplineComponent* path = m_controller->GetPath())
                if (tbSplineComponent* mover = path->GetMover()) mover->SetPaused(true);
            m_controller->SetStopFlag(false);
        }
    }
}

void DevedidSceneLocket::StepAppear(tbActor* devedid, tbAnimComponent* anim) {
    if (PassedTime(kLocketAppearAt)) {
        NextStep(2);
        if (anim) {
            anim->SetVisible(true);
            anim->PlaySequence("teleportIn", 1, 1.0f, true);
            anim->Update(0.0f);
            anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kLocketZ));
        }
        if (devedid) {
            auto* flash = new LightningFlashComponent(devedid);
            flash->SetTargets(devedid, anim);
            devedid->AddComponent(flash, true);
            m_start = devedid->GetPosition();
        }
        m_target = m_home;
        m_tweenA.Start(kLocketCurveA, kLocketMoveFor);
        m_tweenB.Start(kLocketCurveB, kLocketMoveFor);
        CinemaCast::PlaySound(kLocketTeleportSound);
        Strike(true);
    }
}

void DevedidSceneLocket::StepLookAtLocket(tbAnimComponent* anim) {
    if (PassedTime(kLocketLookAt)) {
        CinemaCast::PlaySound(kLocketLookSound, kLocketLookVolume);
        CinemaCast::Play(anim, "locketIntro", 1, 1.0f, true);
    }
    if (anim && anim->IsPlaying("locketIntro") && CinemaCast::HasRunOut(anim))
        CinemaCast::Play(anim, "locketHold", -1, kLocketHoldSpeed);
    if (m_time > kLocketLookFor) {
        NextStep(4);
        DialogueManager::GetInstance().ShowDialogue("Ending_Last1_01", true, false);
    }
}

void DevedidSceneLocket::StepSitDown(tbActor* devedid, tbAnimComponent* anim) {
    if (PassedTime(kLocketSitAt)) {
        if (devedid) devedid->FlipFacing();
        CinemaCast::Play(anim, "locketSitIntro", 1, kLocketSitSpeed, true);
        DevedidSceneCast::SetDepthBias(devedid, kLocketSitDepth);
        CinemaCast::PlaySound(kLocketSitSound, kLocketSitVolume);
    }
    Move();
    if (anim && anim->IsPlaying("locketSitIntro") && CinemaCast::HasRunOut(anim))
        CinemaCast::Play(anim, "locketSit", -1);
    if (m_time > kLocketSitFor) {
        NextStep(6);
        m_dialogueEnded = 0.0f;
        DialogueManager::GetInstance().ShowDialogue("Ending_Last2_01", true, false);
    }
}

void DevedidSceneLocket::Update(float dt) {
    AdvanceClock(dt);
    m_tweenA.Update(dt);
    m_tweenB.Update(dt);
    if (!m_devedid.Get()) FindDevedid();
    AnimTile* tiles[DevedidSceneCast::kTileSearchCount];
    const uint32 n = DevedidSceneCast::FindTiles(m_env, tiles);
    for (uint32 i = 0; i < n; ++i) tiles[i]->SetPaletteFromLayer(true);
    // The end of the path never ends this vignette: the scene does.
    if (m_controller) m_controller->SetAutoStop(false);

    tbActor* devedid = m_devedid.Get();
    tbAnimComponent* anim = CinemaCast::AnimOf(devedid);
    switch (m_step) {
        case 0: StepArrive(); break;
        case 1: StepAppear(devedid, anim); break;
        case 2:
            Move();
            if (PassedTime(kLocketStrikeOffAt)) Strike(false);
            if (CinemaCast::HasRunOut(anim)) CinemaCast::Play(anim, "idle", -1, kLocketIdleSpeed);
            if ((!anim || anim->IsPlaying("idle")) && m_tweenB.IsDone()) NextStep(3);
            break;
        case 3: StepLookAtLocket(anim); break;
        case 4:
            if (DialogueManager::GetInstance().IsFinished()) {
                NextStep(5);
                m_tweenA.Start(kLocketCurveB, kLocketSitMoveFor);
                m_tweenB.Start(kLocketCurveB, kLocketSitMoveFor);
                m_start = m_home;
                m_target = m_home + kSitDown;
            }
            break;
        case 5: StepSitDown(devedid, anim); break;
        case 6:
            if (DialogueDone(dt)) {
                NextStep(7);
                m_paletteTimer = 0.0f;
                m_paletteIndex = 0;
            }
            break;
        case 7:
            m_paletteTimer -= dt;
            if (m_paletteTimer <= 0.0f) {
                if (m_paletteIndex < kEmotionCount) ++m_paletteIndex;
                m_paletteTimer = kPaletteStep;
                RoomPalette(m_paletteIndex);
            }
            if (m_time > kColoursFor) NextStep(8);
            break;
        default:
            if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
            if (m_controller) m_controller->SetStopFlag(true);
            break;
    }
}
