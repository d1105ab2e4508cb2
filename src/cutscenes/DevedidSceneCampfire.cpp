#include "cutscenes/DevedidSceneCampfire.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "effects/LightningArea.h"
#include "effects/LightningFlashComponent.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "physics/tbActorComponent.h"
#include "player/EntitySplineComponent.h"
#include "render/tbRenderPass.h"

namespace {

constexpr int32 kCampfireMusic = 13;
constexpr int32 kCampfireKnightText = 21, kCampfireReaperText = 61;
constexpr int32 kCampfireKnightPalette = 60;
constexpr f32 kCampfireSpareZ = -1.9000001f, kCampfireDevedidZ = -10.0f, kCampfireTransformedZ = -4.5f;
constexpr f32 kCampfireWaitAfterRun = 1.5f, kCampfireStandAfter = 1.5f, kCampfireFlyAfter = 1.6f;
constexpr f32 kCampfireFlyFor = 2.0f;
constexpr uint32 kCampfireCurveX = kTweenCurve_InQuad, kCampfireCurveY = kTweenCurve_OutQuad;
constexpr f32 kCampfireStrikeAt = 1.1f, kCampfireSummonAt = 1.2f, kCampfireEndAt = 3.0f;
constexpr f32 kCampfireFlash = 0.5f, kCampfireLit = 1.0f;

/// The cloak falls with three sounds on three frames of the sequence.
struct CampfireFrameSound {
    int32 frame, longFrame, sound;
    f32 volume;
};
constexpr CampfireFrameSound kCampfireCloakSounds[] = {{2, 2, 415, 0.5f}, {6, 15, 819, -1.0f}, {9, 18, 327, 0.2f}};
constexpr int32 kCampfireStandSound = 109, kCampfireFlySound = 163, kCampfireTransformSound = 111;
constexpr int32 kCampfireStrikeSound = 410;

enum CampfireStep : int32 {
    kFire_RunInPlace = 0,
    kFire_RunUp,
    kFire_Arrive,
    kFire_Speak,
    kFire_Leave,
    kFire_Cloak,
    kFire_Fly,
    kFire_Transform,
    kFire_Summon,
    kFire_End,
};

bool s_campfireToldDevedid = false;

}  // namespace

DevedidSceneCampfire::DevedidSceneCampfire(gkEnv* env, CameraController* controller, f32 x, f32 y, f32)
    : CinemaEvent(env, controller), m_controller(controller), m_fire(x, y, 0.0f) {
    const CinemaCast::Figure knight = CinemaCast::MakeFigure(m_env, tbVector3(x - kKnightStart, y, 0.0f),
                                                             BodySwap::GetVariantPath(kCampfireKnightText, 0),
                                                             CinemaCast::Palette(kCampfireKnightPalette));
    m_knightActor.Set(knight.actor);
    m_knight = knight.mover;
    CinemaCast::Play(knight.anim, "run", -1);
    if (controller) {
        // Handed to the controller and never shown: it keeps the transformed bundle loaded.
        auto* spare = new tbAnimComponent(&passWorld);
        CinemaCast::LoadBundle(spare, BodySwap::GetVariantPath(kCampfireReaperText, 0));
        CinemaCast::Play(spare, "summonOpen", -1);
        spare->SetOffset(tbVector3(0.0f, 0.0f, kCampfireSpareZ));
        spare->SetVisible(false);
        controller->AddComponent(spare, true);
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kCampfireMusic);
}

void DevedidSceneCampfire::FindDevedid() {
    tbActor* devedid = CinemaCast::FindBySpawnName(m_env, "devedid");
    if (!devedid) {
        CinemaCast::NoteMissing(s_campfireToldDevedid, "DevedidSceneCampfire", "devedid");
        return;
    }
    m_devedid.Set(devedid);
    tbAnimComponent* anim = CinemaCast::AnimOf(devedid);
    if (anim) {
        anim->SetOverridePalette(DevedidSceneCast::HeroPalette());
        anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kCampfireDevedidZ));
    }
    auto* flash = new LightningFlashComponent(devedid);
    flash->SetTargets(devedid, anim);
    devedid->AddComponent(flash, true);
}

void DevedidSceneCampfire::SetAreas(int32 state, bool force) {
    for (LightningArea* area = LightningArea::GetFirst(); area; area = LightningArea::GetNext(area))
        area->GetStateComponent().SetState(state, force);
}

void DevedidSceneCampfire::PlaySoundsOnFrames(tbAnimComponent* anim) {
    if (!anim || !anim->HasFrameChanged()) return;
    const bool longer = anim->IsPlaying("locketSitOutroLong");
    for (const CampfireFrameSound& row : kCampfireCloakSounds) {
        if (anim->GetFrame() == (longer ? row.longFrame : row.frame)) CinemaCast::PlaySound(row.sound, row.volume);
    }
}

void DevedidSceneCampfire::Update(float dt) {
    m_prevTime = m_time;
    if (!m_devedid.Get()) FindDevedid();
    tbActor* devedid = m_devedid.Get();
    tbAnimComponent* anim = CinemaCast::AnimOf(devedid);
    tbActorComponent* knight = GetKnightMover();
    switch (m_step) {
        case kFire_RunInPlace:
            m_time += dt;
            if (m_time > kRunInPlaceFor) {
                NextStep(kFire_RunUp);
                if (knight) knight->MoveTo(m_fire.x, m_fire.y, m_fire.z);
            }
            break;
        case kFire_RunUp:
            m_time += dt;
            if (m_time > kCampfireWaitAfterRun) NextStep(kFire_Arrive);
            break;
        case kFire_Arrive: UpdateArrive(dt, knight); break;
        case kFire_Speak: UpdateSpeak(knight); break;
        case kFire_Leave:
            m_time += dt;
            if (m_time > kCampfireStandAfter) {
                CinemaCast::Play(anim, "locketSitOutroBlue", 1, 1.0f, true);
                NextStep(kFire_Cloak);
            }
            break;
        case kFire_Cloak: UpdateCloak(dt, anim, devedid); break;
        case kFire_Fly: UpdateFly(dt, anim, devedid); break;
        case kFire_Transform: UpdateTransform(anim); break;
        case kFire_Summon: UpdateSummon(dt, anim); break;
        default:
            m_time += dt;
            SetAreas(LightningArea::kState_Dark, true);
            if (m_controller) m_controller->SetStopFlag(true);
            break;
    }
}

void DevedidSceneCampfire::SetSpriteZ(tbAnimComponent* anim, f32 z) {
    if (anim) anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, z));
}

void DevedidSceneCampfire::UpdateArrive(f32 dt, tbActorComponent* knight) {
    if (knight && !knight->IsStopped()) return;
    if (m_controller) {
        if (EntitySplineComponent* path = m_controller->GetPath())
            if (tbSplineComponent* mover = path->GetMover()) mover->SetPaused(true);
        m_controller->SetStopFlag(false);
        m_controller->StopPath();
    }
    // The knight speaks 0.6 s after he has begun to stand with his arms crossed.
    if (knight && !(knight->GetAnim() && knight->GetAnim()->IsPlaying("idleCrossed"))) {
        m_time = 0.0f;
        CinemaCast::Play(knight->GetAnim(), "idleCrossed", -1);
    } else {
        m_time += dt;
        if (m_time > kSpeakAfter) {
            DialogueManager::GetInstance().ShowDialogue("Ending_FNK_01", true, false);
            m_step = kFire_Speak;
        }
    }
}

void DevedidSceneCampfire::UpdateSpeak(tbActorComponent* knight) {
    if (DialogueManager::GetInstance().IsFinished()) {
        NextStep(kFire_Leave);
        if (knight) {
            knight->SetVelocityScale(kLeaveFactor);
            CinemaCast::Play(knight->GetAnim(), "run", -1);
            const tbVector3 p = knight->GetActor()->GetPosition();
            knight->MoveTo(p.x + kLeaveDx, p.y, p.z);
        }
    }
}

void DevedidSceneCampfire::UpdateCloak(f32 dt, tbAnimComponent* anim, const tbActor* devedid) {
    PlaySoundsOnFrames(anim);
    if (anim && !anim->IsPlaying("idleNoCloak") && CinemaCast::HasRunOut(anim)) {
        CinemaCast::Play(anim, "idleNoCloak", -1);
        SetSpriteZ(anim, 0.0f);
    }
    m_time += dt;
    if (m_time > kCampfireFlyAfter) {
        NextStep(kFire_Fly);
        m_flyX.Start(kCampfireCurveX, kCampfireFlyFor);
        m_flyY.Start(kCampfireCurveY, kCampfireFlyFor);
        CinemaCast::Play(anim, "flyIntro", 2, 1.0f, true);
        CinemaCast::PlaySound(kCampfireStandSound);
        m_start = devedid ? devedid->GetPosition() : tbVector3();
        m_target = m_start + kFlight;
    }
}

void DevedidSceneCampfire::UpdateFly(f32 dt, tbAnimComponent* anim, tbActor* devedid) {
    if (anim && !anim->IsPlaying("fly") && CinemaCast::HasRunOut(anim)) {
        CinemaCast::Play(anim, "fly", -1);
        CinemaCast::PlaySound(kCampfireFlySound);
    }
    if (!anim || anim->IsPlaying("fly")) {
        m_flyX.Update(dt);
        m_flyY.Update(dt);
    }
    if (devedid) {
        const tbVector3 across = m_start + (m_target - m_start) * m_flyX.m_value;
        const tbVector3 up = m_start + (m_target - m_start) * m_flyY.m_value;
        devedid->SetPosition(tbVector3(across.x, up.y, across.z));
    }
    if (m_flyY.IsDone()) {
        CinemaCast::Play(anim, "transformIntro", 2, 1.0f, true);
        CinemaCast::PlaySound(kCampfireTransformSound);
        m_step = kFire_Transform;
    }
}

void DevedidSceneCampfire::UpdateTransform(tbAnimComponent* anim) {
    if (!CinemaCast::HasRunOut(anim)) return;
    if (!anim || anim->IsPlaying("trransform")) {
        NextStep(kFire_Summon);
        CinemaCast::LoadBundle(anim, BodySwap::GetVariantPath(kCampfireReaperText, 0), DevedidSceneCast::HeroPalette());
        CinemaCast::Play(anim, "idle", -1, 1.0f, true);
        SetSpriteZ(anim, kCampfireTransformedZ);
        if (LightningArea* first = LightningArea::GetFirst()) {
            first->m_flashMin = kCampfireFlash;
            first->m_flashMax = kCampfireFlash;
            first->m_litTime = kCampfireLit;
        }
        CinemaCast::PlaySound(kCampfireFlySound);
    } else {
        CinemaCast::Play(anim, "trransform", 1, 1.0f, true);
    }
}

void DevedidSceneCampfire::UpdateSummon(f32 dt, tbAnimComponent* anim) {
    m_time += dt;
    if (PassedTime(kCampfireStrikeAt)) {
        CinemaCast::PlaySound(kCampfireStrikeSound);
        SetAreas(LightningArea::kState_Strike);
    }
    if (PassedTime(kCampfireSummonAt) && anim) {
        anim->SetVisible(true);
        anim->PlaySequence("summonOpen", 3, 1.0f, true);
    }
    if (anim && m_time > kCampfireSummonAt && CinemaCast::HasRunOut(anim)) {
        if (anim->IsPlaying("summonOpen")) {
            anim->PlaySequence("summonClosed", 5, 1.0f, true);
        } else if (anim->IsPlaying("summonClosed")) {
            SetAreas(LightningArea::kState_Disabled);
            anim->PlaySequence("summonOutro", 1, 1.0f, true);
            if (m_controller) m_controller->SetStopFlag(true);
        } else if (anim->IsPlaying("summonOutro")) {
            CinemaCast::Play(anim, "idle", -1, 1.0f, true);
        }
    }
    if (PassedTime(kCampfireEndAt)) {
        SetAreas(LightningArea::kState_Strike);
        NextStep(kFire_End);
    }
}
