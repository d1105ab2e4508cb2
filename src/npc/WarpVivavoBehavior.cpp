#include "npc/WarpVivavoBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/MusicNoteEffect.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "heroes/DoroDoduzu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/TornadoWarp.h"
#include "player/Player.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kVivavoHeldFrame = 1.0f / 12.0f;
constexpr int32 kVivavoSoundSong = 725;
constexpr int32 kVivavoSoundBeat = 566;
constexpr int32 kVivavoSoundBlast = 334;
constexpr f32 kVivavoShakeScale = 0.08f;
constexpr f32 kVivavoLightsFrom = 2.0f;
constexpr f32 kVivavoNotesUntil = 7.0f;
constexpr f32 kVivavoFastNotesFrom = 6.5f;
constexpr f32 kVivavoNoteGap = 0.1f;
constexpr f32 kVivavoFastNoteGap = 1.0f / 60.0f;
const tbVector3 kVivavoNoteAt(8.0f, -0.8f, 0.0f);
constexpr int32 kVivavoNoteStyle = 0;
constexpr f32 kVivavoCameraShake = 8.0f;
constexpr f32 kVivavoCameraShakeSeconds = 0.6f;
constexpr f32 kVivavoPaperAt = 0.9f;
constexpr f32 kVivavoWarpDepth = 1.9f;
/// The song's light steps through this many colours of its palette, a few a second.
constexpr int32 kVivavoLightColours = 8;
constexpr f32 kVivavoLightRate = 12.0f;

/// The beats of the song: when, how hard the musician shakes, for how long, with a drum or not.
struct VivavoBeat {
    f32 at;
    f32 magnitude;
    f32 seconds;
    bool drum;
};
constexpr VivavoBeat kVivavoBeats[] = {
    {4.0f, 10.0f, 0.2f, true},
    {4.6f, 17.0f, 1.0f / 6.0f, false},
    {5.2f, 30.0f, 0.2f, true},
};

}  // namespace

WarpVivavoBehavior::WarpVivavoBehavior(const Context& context) : KingBehavior(context) {
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    m_shake.SetDuration(0.0f);
    m_state.SetState(kState_Idle);
    if (m_npcComponent) {
        m_npcComponent->m_faceOnTalk = true;
        m_npcComponent->m_faceInsteadOfApproach = true;
    }
    m_state.Update(0.0f);
}

WarpVivavoBehavior::~WarpVivavoBehavior() = default;

void WarpVivavoBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void WarpVivavoBehavior::FindWarp() {
    if (!m_warp && m_npc) m_warp = TornadoWarp::FindNearest(m_env, m_npc->GetPosition(), kWarpSearch);
}

void WarpVivavoBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Idle:
            Play("idle");
            if (m_anim) m_animOffset = m_anim->GetOffset();
            FindWarp();
            if (m_warp) {
                m_warp->SetActive(false);
                if (m_warp->GetAnim()) m_warp->GetAnim()->SetVisible(false);
            }
            m_npcComponent->m_locked = false;
            if (GetSecondValue() == 1.0f) SetKey(kAfterTalkKey);
            break;
        case kState_Song:
            Play("music2");
            if (m_anim) m_anim->RewindFrameTime(kVivavoHeldFrame);
            PlaySound(kVivavoSoundSong);
            m_noteTimer = 0.0f;
            break;
        case kState_Paper:
            Play("paperGet");
            m_npcComponent->m_locked = true;
            PlaySound(kVivavoSoundBeat);
            break;
        default: break;
    }
}

void WarpVivavoBehavior::SpawnNote() {
    if (!m_env || !m_npc) return;
    const tbVector3 at = m_npc->GetPosition() + m_npc->ApplyFacingToVector(kVivavoNoteAt);
    m_env->AddActor(new MusicNoteEffect(m_env, at, m_npc->MakeFacingVector(1.0f, 0.0f), false, kVivavoNoteStyle));
}

void WarpVivavoBehavior::UpdateSong(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    for (const VivavoBeat& beat : kVivavoBeats) {
        if (!m_state.PassedTime(beat.at)) continue;
        if (beat.drum) PlaySound(kVivavoSoundBeat);
        m_shake.SetMagnitude(beat.magnitude);
        m_shake.SetDuration(beat.seconds);
    }
    if (m_state.PassedTime(kVivavoBeats[0].at) && m_anim) {
        m_anim->SetFrame(3);
        m_anim->SetSpeed(0.0f);
    }
    if (m_state.PassedTime(6.0f)) {
        Play("music3", 1);
        m_noteTimer = 0.25f;
    }
    if (t > kVivavoLightsFrom && PaletteManager::Exists()) {
        const int32 index = int32(t * kVivavoLightRate) % kVivavoLightColours;
        ControllerLight::SetColorAll(PaletteManager::GetInstance()->GetColor(kLightPalette, index), kLightPriority);
    }
    m_shake.Update(dt);
    if (m_anim) {
        const tbVector3 shake = m_shake.GetTimeLeft() > 0.0f ? m_shake.GetOffset() : tbVector3();
        m_anim->SetOffset(m_animOffset + shake * kVivavoShakeScale);
    }
    if (IsPlaying("music3") && t < kVivavoNotesUntil) {
        m_noteTimer -= dt;
        while (m_noteTimer <= 0.0f) {
            SpawnNote();
            m_noteTimer += t >= kVivavoFastNotesFrom ? kVivavoFastNoteGap : kVivavoNoteGap;
        }
    }
    if (m_state.PassedTime(kVivavoFastNotesFrom)) {
        PlaySound(kVivavoSoundBlast);
        Shake(kVivavoCameraShake, kVivavoCameraShakeSeconds);
    }
    if (m_state.PassedTime(kSongEnd)) {
        ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
        ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), ControllerLight::kPriority_Normal);
        if (m_anim) m_anim->SetOffset(m_animOffset);
        m_state.SetState(kState_Idle);
    }
}

void WarpVivavoBehavior::UpdateState() {
    if (!m_npc) return;
    const Player* first = FirstHero();
    switch (m_state.GetState()) {
        case kState_Idle:
            if (first && first->GetState().GetState() == DoroDoduzu::kState_TornadoArrive) {
                m_state.SetState(kState_Song);
                break;
            }
            if (TalkEnded()) {
                SetSecondValue(1.0f);
                SetKey(kAfterTalkKey);
            }
            if (first && first->IsPerforming()) m_state.SetState(kState_Paper);
            break;
        case kState_Song: UpdateSong(m_state.GetDeltaTime()); break;
        case kState_Paper:
            if (m_state.PassedTime(kVivavoPaperAt)) {
                Play("music1");
                FindWarp();
                if (m_warp) {
                    m_warp->Activate();
                    if (tbAnimComponent* art = m_warp->GetAnim()) {
                        tbVector3 offset = art->GetOffset();
                        offset.z = kVivavoWarpDepth;
                        art->SetOffset(offset);
                    }
                }
            }
            break;
        default: break;
    }
}
