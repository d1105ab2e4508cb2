#include "cutscenes/CinemaEventBattleOutro19.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kOutro19RowNames[] = {"ls_dark_bg_%i", "ls_dark_%i", "ls_front_%i", "ls_mid_%i"};
constexpr f32 kOutro19RowDepths[] = {16.0f, 15.0f};
constexpr tbVector3 kOutro19Box = {0.3995f, 0.3995f, 0.3995f};
constexpr uint32 kOutro19Mask = 33479;
constexpr f32 kOutro19SlideSpeed = 5.0f;
constexpr f32 kOutro19FarFromCamera = 13.2f;
constexpr f32 kOutro19Pi = 3.1415927f;

tbAnimComponent* Outro19Anim(NPCEntity* npc) { return npc ? npc->GetAnim() : nullptr; }

tbPhysicsComponentBox2D* Outro19Body(NPCEntity* npc) {
    return npc ? npc->FindComponent<tbPhysicsComponentBox2D>() : nullptr;
}

bool Outro19Finished(const tbAnimComponent* anim, const char* name) {
    return anim && anim->IsPlaying(name) && anim->GetLoopsRemaining() == 0;
}

}  // namespace

CinemaEventBattleOutro19::CinemaEventBattleOutro19(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro19::~CinemaEventBattleOutro19() = default;

NPCEntity* CinemaEventBattleOutro19::GetSlot(int32 row, int32 i) const {
    return static_cast<NPCEntity*>(m_rows[row][i].Get());
}

int32 CinemaEventBattleOutro19::GetFilledSlots() const {
    int32 n = 0;
    for (int32 r = 0; r < kRows; ++r) {
        for (int32 i = 0; i < kRowLength; ++i) n += GetSlot(r, i) ? 1 : 0;
    }
    return n;
}

void CinemaEventBattleOutro19::LandingCheck(Player* fighter, f32 at) {
    tbPhysicsComponentBox2D* body = fighter ? fighter->GetBody() : nullptr;
    tbAnimComponent* anim = AnimOf(fighter);
    if (body && anim && body->IsOnGround() && !body->WasOnGround()) anim->PlaySequence("blobIdle", kEndless);
    if (At(at) && anim) anim->PlaySequence("blobToSword", kOnce, 0.7f);
}

void CinemaEventBattleOutro19::OnEnterState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    switch (State()) {
        case 0: {
            if (tbPhysicsComponentBox2D* body = fighter ? fighter->GetBody() : nullptr) {
                body->ClearMovement();
                tbPhysicsUtils::SetBodyVelocity(body, tbVector3());
            }
            for (int32 r = 0; r < kRows; ++r) {
                for (int32 i = 0; i < kRowLength; ++i) {
                    char name[24];
                    std::snprintf(name, sizeof(name), kOutro19RowNames[r], i);
                    NPCEntity* npc = FindNPC(name);
                    m_rows[r][i].Set(npc);
                    tbAnimComponent* npcAnim = Outro19Anim(npc);
                    if (!npcAnim) continue;
                    if (r < 2) {
                        npcAnim->GetRenderObject().m_depthOffset = kOutro19RowDepths[r];
                        continue;
                    }
                    if (npcAnim->IsPlaying("idle")) npcAnim->GetRenderObject().m_depthOffset -= 0.1f;
                    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
                        m_env->GetPhysicsWorld(), npc,
                        tbBoxBodyDef(npc->GetPosition(), kOutro19Box).Gravity(1.2f).Filter(0, kOutro19Mask));
                    if (body) npc->AddComponent(body, true);
                    tbVector3 offset = npcAnim->GetOffset();
                    offset.y = -kOutro19Box.y;
                    npcAnim->SetOffset(offset);
                }
            }
            m_darkRirir.Set(FindNPC("darkRirir"));
            m_hesmalin.Set(FindNPC("hesmalin"));
            if (tbAnimComponent* dark = Outro19Anim(static_cast<NPCEntity*>(m_darkRirir.Get())))
                dark->GetRenderObject().m_depthOffset = -1.0f;
            if (tbAnimComponent* hes = Outro19Anim(static_cast<NPCEntity*>(m_hesmalin.Get())))
                hes->GetRenderObject().m_depthOffset = -2.0f;
            break;
        }
        case 1:
            EnterPoseState(fighter);
            if (anim) anim->PlaySequence("blobFall", kEndless);
            if (fighter) {
                fighter->ApplyGravity();
                tbPhysicsUtils::SetBodyVelocity(fighter->GetBody(),
                                                tbVector3(fighter->GetBodyVelocity().x, -12.0f, 0.0f));
            }
            break;
        default: break;
    }
}

void CinemaEventBattleOutro19::UpdateBlobs() {
    const f32 t = T();
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    int32 d = 0;
    for (int32 r = 0; r < 3; ++r) {
        for (int32 i = 0; i < kRowLength; ++i) {
            ++d;
            tbAnimComponent* anim = Outro19Anim(GetSlot(r, i));
            if (anim && At(0.5f + 8.0f * f32(d % 4) / 60.0f))
                anim->PlaySequence(anim->IsPlaying("bowIdle") ? "bowToBlob" : "swordToBlob", kOnce);
        }
    }
    if (t <= 0.5f) return;
    for (int32 r = 0; r < 3; ++r) {
        for (int32 i = 0; i < kRowLength; ++i) {
            NPCEntity* npc = GetSlot(r, i);
            tbAnimComponent* anim = Outro19Anim(npc);
            if (!anim) continue;
            if (Outro19Finished(anim, "bowToBlob") || Outro19Finished(anim, "swordToBlob"))
                anim->PlaySequence("blobIdle", kEndless);
            if (t <= 0.9f || !(anim->IsPlaying("blobIdle") || anim->IsPlaying("blobFall")) || !camera) continue;
            const bool left = camera->GetPosition().x > npc->GetPosition().x;
            if (left)
                npc->FaceLeft();
            else
                npc->FaceRight();
            const f32 speed = left ? -kOutro19SlideSpeed : kOutro19SlideSpeed;
            if (tbPhysicsComponentBox2D* body = Outro19Body(npc)) {
                if (!body->IsOnGround() && anim->HasSequence("blobFall")) anim->PlaySequence("blobFall", kEndless);
                body->SetVelocityX(speed);
            } else {
                npc->SetPosition(npc->GetPosition() + tbVector3(speed * Dt(), 0.0f, 0.0f));
            }
        }
    }
}

void CinemaEventBattleOutro19::UpdateBackRow() {
    const f32 t = T();
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    for (int32 k = 0; k < kRowLength; ++k) {
        NPCEntity* npc = GetSlot(3, k);
        tbAnimComponent* anim = Outro19Anim(npc);
        if (!anim) continue;
        if (At(0.1f + 0.1f * f32(k))) {
            const char* turn = anim->IsPlaying("clawIdle")  ? "clawToBlob"
                               : anim->IsPlaying("bowIdle") ? "bowToBlob"
                                                            : "swordToBlob";
            anim->PlaySequence(turn, kOnce);
        }
        if (t <= 0.2f) continue;
        if (Outro19Finished(anim, "clawToBlob") || Outro19Finished(anim, "bowToBlob") ||
            Outro19Finished(anim, "swordToBlob"))
            anim->PlaySequence("blobIdle", kEndless);
        if (t <= 0.7f + 0.1f * f32(k) || !camera) continue;
        tbPhysicsComponentBox2D* body = Outro19Body(npc);
        const bool airborne = body && !body->IsOnGround();
        if (airborne && anim->HasSequence("blobFall")) anim->PlaySequence("blobFall", kEndless);
        if (std::fabs(npc->GetPosition().x - camera->GetPosition().x) > kOutro19FarFromCamera && airborne) {
            body->SetVelocityX(0.0f);
        } else if (anim->IsPlaying("blobIdle") || anim->IsPlaying("blobFall")) {
            const bool right = camera->GetPosition().x < npc->GetPosition().x;
            if (right)
                npc->FaceRight();
            else
                npc->FaceLeft();
            if (body) body->SetVelocityX(right ? kOutro19SlideSpeed : -kOutro19SlideSpeed);
        }
    }
}

void CinemaEventBattleOutro19::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    switch (State()) {
        case 0: After(2.0f, 1); break;
        case 1:
            LandingCheck(fighter, 4.0f);
            if (HasFinished(anim, "blobToSword"))
                anim->PlaySequence("celebrateIntro", kOnce);
            else if (HasFinished(anim, "celebrateIntro"))
                anim->PlaySequence("celebrate", kEndless);
            After(8.0f, 2);
            break;
        case 2:
            UpdateBlobs();
            After(6.2f, 3);
            break;
        case 3:
            UpdateBackRow();
            After(5.1f, 4);
            break;
        case 4: {
            if (At(8.0f) && fighter) {
                tbVector3 drop;
                if (GetMarker("player_drop", &drop)) fighter->SetPosition(drop);
                if (anim) anim->PlaySequence("blobFall", kEndless);
                fighter->ApplyGravity();
                tbPhysicsUtils::SetBodyVelocity(fighter->GetBody(),
                                                tbVector3(fighter->GetBodyVelocity().x, -9.0f, 0.0f));
                fighter->FaceLeft();
            }
            if (t > 8.0f) {
                LandingCheck(fighter, 9.0f);
                if (HasFinished(anim, "blobToSword"))
                    anim->PlaySequence("tauntIntro", kOnce);
                else if (HasFinished(anim, "tauntIntro"))
                    anim->PlaySequence("taunt", kEndless);
            }
            if (t > 3.0f) {
                const f32 dt = Dt();
                if (auto* dark = static_cast<NPCEntity*>(m_darkRirir.Get())) {
                    dark->SetPosition(dark->GetPosition() + tbVector3(4.0f * dt, 0.0f, 0.0f));
                    if (tbAnimComponent* a = dark->GetAnim()) {
                        tbVector3 o = a->GetOffset();
                        o.y = 0.25f * std::sin(1.6f * kOutro19Pi * t);
                        a->SetOffset(o);
                    }
                }
                if (auto* hes = static_cast<NPCEntity*>(m_hesmalin.Get())) {
                    hes->SetPosition(hes->GetPosition() + tbVector3(4.0f * dt, 0.0f, 0.0f));
                    if (tbAnimComponent* a = hes->GetAnim()) {
                        tbVector3 o = a->GetOffset();
                        o.y = 0.6f * std::sin(kOutro19Pi * t);
                        a->SetOffset(o);
                    }
                }
            }
            After(15.1f, 5);
            break;
        }
        default: break;
    }
}
