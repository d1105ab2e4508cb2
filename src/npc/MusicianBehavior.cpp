#include "npc/MusicianBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/MusicNoteEffect.h"
#include "npc/NPCEntity.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

MusicianBehavior::~MusicianBehavior() { m_sound.StopAll(false); }

void MusicianBehavior::UpdateNotes(int32 palette, f32 cooldown) {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    if (!anim || !anim->GetBoolNode("notes", false) || m_noteCooldown > 0.0f) return;
    const tbVector3 at = m_origin + anim->GetNodePosition("note_point");
    const tbVector3 direction = GetNPC()->MakeFacingVector(1.0f, 1.0f);
    m_context.env->AddActor(new MusicNoteEffect(m_context.env, at, direction, false, palette));
    m_noteCooldown = cooldown;
}

bool MusicianBehavior::IsSfxFrame() const {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    return anim && anim->HasFrameChanged() && anim->GetBoolNode("sfx", false);
}

void MusicianBehavior::PlaySound(int32 event) {
    // Without the sound project's scenes (a screen made by a tool or a test) the musician is silent.
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > 0) m_sound.Play(m_soundHandle, event, 0);
}
