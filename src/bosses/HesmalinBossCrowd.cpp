#include "bosses/HesmalinBoss.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/BossDeathFlash.h"
#include "effects/BounceDriftComponent.h"
#include "effects/PaletteCycleComponent.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/ZovaDefines.h"
#include "math/tbRandom.h"
#include "physics/tbActorComponent.h"
#include "world/tbEnv.h"

// The king campaign's courtiers: the crowd of her throne room that walks in during her intro,
// takes its places along the floor and cheers her hits; in her king ending it walks back in, is
// struck by her lantern essences, thrown about and sent into a panic, and three of it glide to
// her and turn into her lanterns.

namespace {

constexpr int32 kFirstCourtier = 4, kLastCourtier = 17, kNeverFilled = 7;
constexpr int32 kLanternSlots[] = {4, 5, 6};
constexpr int32 kFloatingSlot = 6;
constexpr int32 kFirstConditions = 7;
constexpr f32 kSlotDrop = 5.52f;
constexpr f32 kSkipStep = 1.6f, kWalkInDistance = 19.2f, kDefaultWalk = 12.0f;
constexpr f32 kSlotWalk = 1.2f;
constexpr f32 kCrowdDepth = 11.0f;
constexpr f32 kReactSpeed = 0.25f;
// The lanterns of her king ending.
constexpr f32 kLanternGlide = 1.5f;
constexpr f32 kStruckDepth = 3.0f, kThrownDepth = -4.5f, kThrownGravity = -48.0f;
constexpr f32 kPanicDepthStep = 0.1f;
constexpr int32 kLanternPalette = 29;
/// Where courtiers 4, 5 and 6 glide to from where they were struck, about the arena's centre:
/// the floating one 4.8 above the other two.
constexpr tbVector3 kLanternPoints[] = {{3.2f, -1.6f, 0.0f}, {-3.2f, -1.6f, 0.0f}, {0.0f, -1.6f + 4.8f, 0.0f}};

bool IsLanternSlot(int32 slot) { return slot >= 4 && slot <= 6; }
bool PlaysBasicIdle(int32 slot) { return slot == 5 || slot == 14; }

f32 Uniform() { return f32(tbRandom::Next()) / 2147483647.0f; }

tbAnimComponent* HesmalinBossCrowdAnimOf(tbActor* actor) {
    return actor ? actor->FindComponent<tbAnimComponent>() : nullptr;
}

void SetCrowdDepth(tbAnimComponent* anim, f32 depth) {
    if (!anim) return;
    tbVector3 o = anim->GetOffset();
    o.z = depth;
    anim->SetOffset(o);
    anim->GetRenderObject().m_depthOffset = depth;
}

/// A courtier runs `v` ahead of where it faces (a move ends on x alone).
void RunAhead(tbActor* actor, tbActorComponent* mover, f32 v) {
    const tbVector3 to = actor->GetPosition() + actor->ApplyFacingToVector(tbVector3(v, v, v));
    mover->MoveTo(to.x, to.y, to.z);
}

void SetCrowdPalette(tbAnimComponent* anim, int32 palette) {
    if (anim && palette >= 0 && PaletteManager::Exists()) {
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
}

}  // namespace

tbActor* HesmalinBoss::GetCrowdMember(int32 index) const {
    if (index < 0 || index >= int32(sizeof(kLanternSlots) / sizeof(kLanternSlots[0]))) return nullptr;
    return m_crowd[kLanternSlots[index]].actor.Get();
}

tbActor* HesmalinBoss::GetCourtier(int32 slot) const {
    return slot >= 0 && slot < kCrowdSlots ? m_crowd[slot].actor.Get() : nullptr;
}

tbActorComponent* HesmalinBoss::CourtierMover(int32 slot) const {
    tbActor* actor = GetCourtier(slot);
    return actor ? actor->FindComponent<tbActorComponent>() : nullptr;
}

void HesmalinBoss::CourtierIdle(int32 slot, f32 speed) {
    if (slot == kFloatingSlot) return;
    if (tbActorComponent* mover = CourtierMover(slot))
        mover->PlayAnim(PlaysBasicIdle(slot) ? "idleBasic" : "idle", -1, speed);
}

void HesmalinBoss::SetUpCourtiers() {
    tbEnv* env = GetEnv();
    int32 met = 0;
    for (int32 i = 0; i < kFirstConditions; ++i) met += ZovaDefines::IsConditionMet(i) ? 1 : 0;
    f32 cursorX = m_arena.GetMin().x;
    const f32 y = m_arena.GetCenterRef().y - kSlotDrop;
    const f32 z = GetPosition().z;
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) m_crowd[slot].order = slot;
    bool anyRow = false;
    for (int32 slot = kFirstCourtier; slot <= kLastCourtier; ++slot) {
        if (slot == kNeverFilled) continue;
        const ZovaDefines::ConditionRow row = ZovaDefines::GetConditionRow(slot);
        CrowdSlot& c = m_crowd[slot];
        for (int32 k = 0; k < 3; ++k) c.palettes[k] = row.palettes[k];
        if (row.condition == -1) cursorX -= kSkipStep;
        tbVector3 offset;
        if (!IsLanternSlot(slot)) {
            offset.x = -2.0f;
            if (met == 0) offset.x -= 0.8f;
            if (slot % 2 == 1) offset.z -= 0.1f;
        }
        if (slot == 8) offset.x -= 0.6f;
        if (slot == 9 || slot == 10) offset.x -= 0.4f;
        if (slot == 4) offset.x -= 0.2f;
        if (slot == 5) offset.x -= 1.6f;
        if (slot == 6) {
            offset.x -= 3.8f;
            offset.y += 6.0f;
        }
        c.slotPos = tbVector3(cursorX, y, z) + offset;
        if (!row.bundle || !row.bundle[0]) continue;
        anyRow = true;
        if (!IsLanternSlot(slot) && !ZovaDefines::IsConditionMet(slot)) continue;
        int32 place = slot;
        if (row.condition != -1) {
            // The save slot keeps no follower count: slot 15's extra rule always passes.
            if (row.condition < met) continue;
            for (int32 earlier = slot - 1; earlier >= kFirstCourtier; --earlier) {
                if (earlier != kNeverFilled && !m_crowd[earlier].actor.Get()) {
                    place = earlier;
                    break;
                }
            }
        }
        if (place != slot) {
            c.slotPos = m_crowd[place].slotPos;
            c.order = m_crowd[place].order;
        }
        if (!env) continue;
        // A crew member whose bundle the data lacks stays away rather than stopping the scene.
        if (!tbFileReader::IsAvailable(row.bundle)) {
            tbLog("HesmalinBoss: courtier %d's bundle \"%s\" is not in the data; it stays away\n", slot, row.bundle);
            continue;
        }
        tbActorComponent* mover = ObjectUtil::SpawnSimpleActor(env, c.slotPos, row.bundle);
        auto* actor = static_cast<tbActor*>(mover->GetOwner());
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(actor);
        SetCrowdPalette(anim, row.palettes[0]);
        if (anim) {
            anim->PlaySequence("idle", -1, 1.0f, true);
            anim->SetFrameElapsed(8.0f * f32(slot) / 60.0f);
        }
        mover->SetSpeed(slot == 4 ? 16.0f : 9.0f + 6.0f * Uniform());
        SetCrowdDepth(anim, IsLanternSlot(slot) ? 1.3f : 1.8f);
        if (anim) anim->GetRenderObject().m_depthOffset = 0.0f;
        if (slot == kFloatingSlot && anim) {
            actor->AddComponent(new PaletteCycleComponent(anim, -0.8f), true);
            actor->AddComponent(new BounceDriftComponent(anim, 3.0f, 0.4f), true);
        }
        c.actor.Set(actor);
        c.delay = 0.0f;
        c.reacted = false;
    }
    if (!anyRow) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinBoss: the king's condition table holds no courtiers; the crowd stays away\n");
    }
}

void HesmalinBoss::WalkCrowd(f32 dx, f32 speed, bool staggered, bool arrivedOnly) {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActorComponent* mover = CourtierMover(slot);
        if (!mover || (arrivedOnly && !mover->IsStopped())) continue;
        const tbVector3 at = GetCourtier(slot)->GetPosition();
        if (slot != kFloatingSlot) mover->PlayAnim("walk", -1, 1.0f);
        if (speed > 0.0f) mover->SetSpeed(speed);
        mover->MoveTo(at.x + dx, at.y, at.z);
        if (staggered) m_crowd[slot].delay = 0.75f + 0.1f * f32(slot % 3);
    }
}

void HesmalinBoss::IdleArrivedCrowd() {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActorComponent* mover = CourtierMover(slot);
        if (mover && mover->IsStopped()) CourtierIdle(slot, 1.0f);
    }
}

void HesmalinBoss::WalkCrowdToSlots(f32 dt) {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        CrowdSlot& c = m_crowd[slot];
        tbActorComponent* mover = CourtierMover(slot);
        if (!mover || c.delay <= 0.0f) continue;
        c.delay -= dt;
        if (c.delay > 0.0f) continue;
        c.delay = 0.0f;
        const int32 order = c.order;
        f32 dx = 19.2f - 0.64f * f32(order), dz = 0.0f;
        if (!IsLanternSlot(slot)) dx += 5.0f;
        if (order == 5) dx += 1.6f;
        if (order == 13) {
            dx += 5.6f;
            dz = -0.4f;
        }
        if (order == 14) dx += 1.4f;
        if (order >= 8) dx += 2.8f;
        if (order == 8) {
            dx -= 9.6f;
            dz = -0.4f;
        }
        if (slot != kFloatingSlot) mover->PlayAnim("walk", -1, 1.0f);
        mover->SetSpeed(kSlotWalk);
        mover->MoveTo(c.slotPos.x + dx, c.slotPos.y, c.slotPos.z + dz);
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(GetCourtier(slot));
        SetCrowdPalette(anim, c.palettes[2]);
        SetCrowdDepth(anim, kCrowdDepth + dz);
        if (slot == kFloatingSlot) {
            tbActor* actor = GetCourtier(slot);
            actor->SetPosition(actor->GetPosition() + tbVector3(3.6f, -2.0f, 0.0f));
        }
    }
    ReactArrivedCrowd();
}

void HesmalinBoss::ReactArrivedCrowd() {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActorComponent* mover = CourtierMover(slot);
        if (mover && mover->IsStopped() && m_crowd[slot].delay <= 0.0f && !m_crowd[slot].reacted)
            CrowdMemberReact(slot);
    }
}

void HesmalinBoss::CrowdMemberReact(int32 slot) {
    CrowdSlot& c = m_crowd[slot];
    tbActor* actor = c.actor.Get();
    if (!actor || c.reacted) return;
    c.reacted = true;
    c.delay = 0.0f;
    actor->FaceRight();
    tbAnimComponent* anim = HesmalinBossCrowdAnimOf(actor);
    SetCrowdPalette(anim, c.palettes[1]);
    SetCrowdDepth(anim, kCrowdDepth);
    if (slot == kFloatingSlot) {
        if (auto* drift = actor->FindComponent<BounceDriftComponent>()) drift->SetActive(true, false);
        if (auto* cycle = actor->FindComponent<PaletteCycleComponent>()) cycle->SetSpeed(-0.2f);
        return;
    }
    CourtierIdle(slot, kReactSpeed);
}

void HesmalinBoss::UpdateCrowd(f32 dt) {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        CrowdSlot& c = m_crowd[slot];
        tbActorComponent* mover = CourtierMover(slot);
        if (!mover) continue;
        if (!c.reacted) {
            if (mover->IsStopped() && c.delay <= 0.0f) CrowdMemberReact(slot);
            continue;
        }
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(GetCourtier(slot));
        if (m_hitThisFrame && tbRandom::Next() % 4 != 0 && anim) {
            c.delay = 0.5f + 1.5f * Uniform();
            if (anim->HasSequence("cheerIntro") && !anim->IsPlaying("cheer")) {
                anim->PlaySequence("cheerIntro", 1, 1.0f, true);
            } else if (anim->HasSequence("cheer")) {
                anim->PlaySequence("cheer", -1, 1.0f, true);
            } else if (anim->HasSequence("wave")) {
                anim->PlaySequence("wave", -1, 1.0f, true);
            } else {
                anim->PlaySequence("celebrate", -1, 1.0f, true);
            }
        }
        if (anim && anim->IsPlaying("cheerIntro") && anim->HasFinished("cheerIntro"))
            anim->PlaySequence("cheer", -1, 1.0f, true);
        if (c.delay > 0.0f) {
            c.delay -= dt;
            if (c.delay <= 0.0f) {
                c.delay = 0.0f;
                CourtierIdle(slot, 1.0f);
            }
        }
    }
}

void HesmalinBoss::CrowdIdle() {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        m_crowd[slot].delay = 0.0f;
        CourtierIdle(slot, 1.0f);
    }
}

void HesmalinBoss::ShowCourtiersByFlash() {
    const bool flashing = g_bossDeathFlashActive && g_activeBossDeathFlash;
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        if (tbAnimComponent* anim = HesmalinBossCrowdAnimOf(GetCourtier(slot))) anim->SetVisible(!flashing);
    }
}

void HesmalinBoss::ClearCrowdDelays() {
    for (CrowdSlot& c : m_crowd) c.delay = 0.0f;
}

void HesmalinBoss::CrowdWalkInAfterDefeat() {
    ShowCourtiersByFlash();
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        CrowdSlot& c = m_crowd[slot];
        tbActor* actor = c.actor.Get();
        tbActorComponent* mover = CourtierMover(slot);
        if (!actor || !mover) continue;
        mover->MoveTo(c.slotPos.x + kWalkInDistance, c.slotPos.y, c.slotPos.z);
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(actor);
        if (anim) anim->SetOverridePalette(nullptr);
        SetCrowdPalette(anim, c.palettes[0]);
        SetCrowdDepth(anim, 1.3f);
        if (anim) anim->GetRenderObject().m_depthOffset = 0.0f;
        if (slot == kFloatingSlot) {
            actor->SetPosition(actor->GetPosition() + tbVector3(-3.6f, 2.0f, 0.0f));
            if (auto* drift = actor->FindComponent<BounceDriftComponent>()) drift->SetActive(true, false);
            if (auto* cycle = actor->FindComponent<PaletteCycleComponent>()) cycle->SetSpeed(-0.8f);
        } else {
            mover->PlayAnim("walk", -1, 1.0f);
        }
    }
}

void HesmalinBoss::UpdateCrowdAfterDefeat() {
    ShowCourtiersByFlash();
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActorComponent* mover = CourtierMover(slot);
        if (!mover || !mover->IsStopped()) continue;
        CourtierIdle(slot, 1.0f);
        mover->SetSpeed(kDefaultWalk);
        GetCourtier(slot)->FaceRight();
    }
}

void HesmalinBoss::StartCrowdTweens() {
    for (tbTween& tween : m_crowdTweens) {
        tween.m_begin = 0.0f;
        tween.m_change = 1.0f;
        tween.Start(kTweenCurve_InOutQuad, kLanternGlide);
    }
}

void HesmalinBoss::StrikeCourtiersNear(f32 x) {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActor* actor = GetCourtier(slot);
        tbActorComponent* mover = CourtierMover(slot);
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(actor);
        if (!mover || !anim || anim->IsPlaying("getHit")) continue;
        if (std::fabs(actor->GetPosition().x - x) > kLanternReach) continue;
        anim->PlaySequence("getHit", -1, 1.0f, true);
        mover->Stop();
        if (IsLanternSlot(slot)) {
            // Her three lanterns-to-be are caught where they stand and glide from there.
            m_crowd[slot].slotPos = actor->GetPosition();
            if (slot == kFloatingSlot) {
                if (auto* drift = actor->FindComponent<BounceDriftComponent>()) drift->SetActive(false, true);
            }
            mover->SetVelocity(tbVector3());
            mover->SetGravity(0.0f);
            anim->GetRenderObject().m_depthOffset = kStruckDepth;
            continue;
        }
        mover->SetVelocity(tbVector3(f32(slot % 3) * 1.5f - 5.0f, f32((slot - 2) & 3) * 4.0f + 9.0f, 0.0f));
        mover->SetGravity(kThrownGravity);
        tbVector3 o = anim->GetOffset();
        o.z = kThrownDepth;
        anim->SetOffset(o);
        anim->GetRenderObject().m_depthOffset = 0.0f;
    }
}

void HesmalinBoss::GlideLanternCourtiers(f32 dt) {
    const tbVector3& centre = m_arena.GetCenterRef();
    for (int32 k = 0; k < int32(sizeof(kLanternSlots) / sizeof(kLanternSlots[0])); ++k) {
        const int32 slot = kLanternSlots[k];
        tbActor* actor = GetCourtier(slot);
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(actor);
        if (!anim || !anim->IsPlaying("getHit")) continue;
        tbTween& tween = m_crowdTweens[slot];
        tween.Update(dt);
        const tbVector3& from = m_crowd[slot].slotPos;
        const tbVector3 to(centre.x + kLanternPoints[k].x, centre.y + kLanternPoints[k].y, from.z);
        actor->SetPosition(from + (to - from) * tween.m_value);
    }
}

void HesmalinBoss::PanicCrowd() {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActor* actor = GetCourtier(slot);
        tbActorComponent* mover = CourtierMover(slot);
        if (!mover || slot == kFloatingSlot) continue;
        m_crowd[slot].delay = f32((slot & 3) * 20) / 60.0f;
        mover->PlayAnim("freakOut", -1, 1.0f);
        mover->SetVelocityScale(0.8f + f32((slot + 1) % 3) * 0.2f);
        if (slot >= 12) {
            RunAhead(actor, mover, 4.0f + f32(slot % 3) * 0.25f);
            continue;
        }
        if (slot % 2 == 0) actor->FaceLeft();
        RunAhead(actor, mover, 2.4f + f32(slot % 3) * 0.25f);
    }
}

void HesmalinBoss::TurnPanickedCrowd() {
    for (int32 slot = 0; slot < kCrowdSlots; ++slot) {
        tbActor* actor = GetCourtier(slot);
        tbActorComponent* mover = CourtierMover(slot);
        tbAnimComponent* anim = HesmalinBossCrowdAnimOf(actor);
        if (!mover || !anim || slot == kFloatingSlot || !mover->IsStopped() || !anim->IsPlaying("freakOut")) continue;
        actor->FlipFacing();
        tbVector3 o = anim->GetOffset();
        o.z += slot % 2 == 0 ? -kPanicDepthStep : kPanicDepthStep;
        anim->SetOffset(o);
        anim->GetRenderObject().m_depthOffset = o.z;
        RunAhead(actor, mover, 2.4f + f32(slot + 1) * 0.25f);
    }
}

void HesmalinBoss::StillLanternCourtiers() {
    for (int32 slot : kLanternSlots) {
        tbActorComponent* mover = CourtierMover(slot);
        if (!mover) continue;
        SetCrowdPalette(HesmalinBossCrowdAnimOf(GetCourtier(slot)), kLanternPalette);
        mover->SetVelocity(tbVector3());
        mover->SetGravity(0.0f);
    }
}

void HesmalinBoss::GlowLanternCourtiers(f32 flash) {
    for (int32 slot : kLanternSlots) {
        if (tbAnimComponent* anim = HesmalinBossCrowdAnimOf(GetCourtier(slot))) anim->SetFlashValue(flash);
    }
}

void HesmalinBoss::HideLanternCourtiers() {
    for (int32 slot : kLanternSlots) {
        if (tbAnimComponent* anim = HesmalinBossCrowdAnimOf(GetCourtier(slot))) anim->SetVisible(false);
    }
}
