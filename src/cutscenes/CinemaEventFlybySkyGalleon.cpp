#include "cutscenes/CinemaEventFlybySkyGalleon.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/MusicNoteEffect.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"

namespace {

using Galleon = CinemaEventFlybySkyGalleon;

constexpr const char* kGalleonNames[Galleon::kSlotCount] = {"flower", "lady", "hifen", "sambis", "horse"};
/// The idle each member strikes once the captain is found; the horse keeps its own.
constexpr const char* kGalleonIdles[Galleon::kSlotCount] = {"idle", "smilingIdle", "leer", "excited", nullptr};
constexpr f32 kGalleonWindUpAt = 11.0f;
constexpr int32 kGalleonWindUpSound = 361;
constexpr f32 kGalleonDanceAt = 0.5f;
constexpr int32 kGalleonLaughSound = 365;
constexpr tbVector3 kGalleonHeartOffset(0.0f, 3.8f, 0.0f);
constexpr tbVector3 kGalleonHorseHeartOffset(0.0f, 4.3f, 0.0f);
constexpr f32 kGalleonDanceSpeed = 2.5f;
constexpr f32 kGalleonFlipBase = 0.1f, kGalleonFlipSpread = 0.15f;
constexpr f32 kGalleonSpeedBase = 2.0f, kGalleonSpeedSpread = 3.0f;
constexpr f32 kGalleonHorseSlowdown = 0.25f;
constexpr f32 kGalleonNoteGap = 1.0f / 30.0f;
constexpr int32 kGalleonWhistleSound = 204;
constexpr int32 kGalleonNotePalette = 0;
constexpr Galleon::Slot kGalleonDancers[] = {Galleon::kSlot_Flower, Galleon::kSlot_Lady, Galleon::kSlot_Horse};

}  // namespace

CinemaEventFlybySkyGalleon::CinemaEventFlybySkyGalleon(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

void CinemaEventFlybySkyGalleon::FindCast() {
    CinemaCast::NpcSlot slots[kSlotCount + 1];
    for (int32 i = 0; i < kSlotCount; ++i) slots[i] = {kGalleonNames[i], &m_cast[i]};
    slots[kSlotCount] = {"dvk", &m_dvk};
    m_castCount += CinemaCast::FillSlots(m_env, slots, kSlotCount + 1);
}

void CinemaEventFlybySkyGalleon::AddHearts() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        tbActor* member = m_cast[i].Get();
        if (!member || !m_env) continue;
        tbParticleEffectComponent* hearts = ParticlePresets::Hearts(m_env);
        if (!hearts) continue;
        hearts->SetOffset(i == kSlot_Horse ? kGalleonHorseHeartOffset : kGalleonHeartOffset);
        hearts->SetFollowTarget(&member->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        hearts->SetEmitting(true);
        member->AddComponent(hearts, true);
    }
}

void CinemaEventFlybySkyGalleon::Draw(int32 slot) {
    m_flipTimers[slot] = kGalleonFlipBase + kGalleonFlipSpread * tbRandom::Unit();
    m_speeds[slot] = kGalleonSpeedBase + kGalleonSpeedSpread * tbRandom::Unit();
}

void CinemaEventFlybySkyGalleon::Dance(f32 dt) {
    const bool first = !m_danceSetUp;
    m_danceSetUp = 1;
    for (const Slot slot : kGalleonDancers) {
        tbActor* dancer = m_cast[slot].Get();
        if (first) {
            CinemaCast::Play(dancer, "walk", -1, kGalleonDanceSpeed);
            Draw(slot);
        }
        if (!dancer) continue;
        CinemaCast::Nudge(dancer, tbVector3(dancer->ApplyFacing(m_speeds[slot] * dt), 0.0f, 0.0f));
        m_flipTimers[slot] -= dt;
        if (m_flipTimers[slot] <= 0.0f) {
            dancer->FlipFacing();
            Draw(slot);
            if (slot == kSlot_Horse) m_speeds[slot] *= kGalleonHorseSlowdown;
        }
    }

    tbActor* hifen = m_cast[kSlot_Hifen].Get();
    if (first) {
        m_noteTimer = 0.0f;
        CinemaCast::Play(hifen, "whistle", 1);
    }
    m_noteTimer -= dt;
    tbAnimComponent* anim = CinemaCast::AnimOf(hifen);
    if (hifen && anim && anim->IsPlaying("whistle")) {
        if (anim->GetBoolNode("notes", false) && m_noteTimer <= 0.0f && m_env) {
            const tbVector3 at = hifen->GetPosition() + anim->GetNodePosition("note_point");
            m_env->AddActor(
                new MusicNoteEffect(m_env, at, hifen->MakeFacingVector(1.0f, 1.0f), false, kGalleonNotePalette));
            m_noteTimer = kGalleonNoteGap;
            ++m_notes;
        }
        if (anim->GetBoolNode("sfx", false) && anim->HasFrameChanged()) CinemaCast::PlaySound(kGalleonWhistleSound);
    }
    CinemaCast::Play(m_cast[kSlot_Sambis].Get(), "excited", -1);
}

void CinemaEventFlybySkyGalleon::Update(float dt) {
    AdvanceClock(dt);
    if (!m_dvk.Get()) {
        FindCast();
        return;
    }
    if (!m_idlesSet) {
        m_idlesSet = 1;
        for (int32 i = 0; i < kSlotCount; ++i) {
            if (kGalleonIdles[i]) CinemaCast::Play(m_cast[i].Get(), kGalleonIdles[i], -1);
        }
    }
    tbActor* dvk = m_dvk.Get();
    if (!CinemaCast::IsOnScreen(m_env, dvk->GetPosition())) return;
    switch (m_subStep) {
        case 0:
            if (m_time > kGalleonWindUpAt) {
                m_subStep = 1;
                CinemaCast::Play(dvk, "attackIntro", 1);
                CinemaCast::PlaySound(kGalleonWindUpSound);
                RestartClock();
            }
            break;
        case 1:
            if (CinemaCast::HasRunOut(dvk)) {
                RestartClock();
                m_subStep = 2;
                AddHearts();
            }
            break;
        case 2:
            if (m_time > kGalleonDanceAt) {
                m_danceBegan = 1;
                m_subStep = 3;
                CinemaCast::Play(dvk, "attackLaugh", -1);
                CinemaCast::PlaySound(kGalleonLaughSound);
            }
            break;
        default: break;
    }
    if (m_danceBegan) Dance(dt);
}
