#include "npc/NoteFloater.h"

#include <cstdio>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/MusicNoteEffect.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"

void NoteFloater::Update(NPCEntity& npc, f32 dt, int32 palette) {
    m_timer -= dt;
    if (m_timer > 0.0f) return;
    tbAnimComponent* anim = npc.GetAnim();
    tbVector3 direction(npc.ApplyFacing(-1.0f), 1.0f, 0.0f);
    if (npc.IsPlaying("music2")) direction.x = -direction.x;
    const tbVector3 at = npc.GetPosition() + (anim ? anim->GetNodePosition("note_point") : tbVector3());
    if (tbEnv* env = npc.GetEnv()) {
        if (auto* note = new (std::nothrow) MusicNoteEffect(env, at, direction, false, palette)) env->AddActor(note);
    }
    ++m_count;
    m_timer = (m_count % 4 == 0) ? kLongGap : kGap;
}

void NoteFloater::StartDance(NPCEntity& npc, int32 danceCount) {
    Restart();
    char name[16];
    std::snprintf(name, sizeof(name), "music%i", int32(tbRandom::Next() % uint32(danceCount)) + 1);
    npc.PlaySequence(name, kDanceLoops, 1.0f, true);
}

void NoteFloater::StepDance(NPCEntity& npc, int32 danceCount) {
    const tbAnimComponent* anim = npc.GetAnim();
    if (!anim || anim->GetLoopsRemaining() != 0) return;
    char name[16];
    for (int32 i = 1; i <= danceCount; ++i) {
        std::snprintf(name, sizeof(name), "music%i", i);
        if (!anim->IsPlaying(name)) continue;
        std::snprintf(name, sizeof(name), "music%i", i % danceCount + 1);
        npc.PlaySequence(name, kDanceLoops, 1.0f, false);
        return;
    }
}
