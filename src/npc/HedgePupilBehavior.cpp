#include "npc/HedgePupilBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/CameraSwitchEntity.h"
#include "objects/ExplodingBarrel.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

HedgePupilBehavior::HedgePupilBehavior(const Context& context) : NPCBehavior(context) {
    if (context.anim) m_spriteOffset = context.anim->GetOffset();
    if (context.npc) {
        context.npc->PlaySequence("idle", -1);
        context.npc->SetCullMode(tbActor::kCull_Never);
    }
    m_pupilState = context.spawnPoint ? int32(context.spawnPoint->GetKeptValue(1)) : kPupil_Calm;
    if (g_sessionManager.GetEntryMarker() == SessionManager::kEntry_Catapult) m_pupilState = kPupil_SadAfterCatapult;
}

HedgePupilBehavior::~HedgePupilBehavior() {
    // A screen that goes away deletes its level, and the wall with it, first.
    tbLevel* level = m_context.env ? m_context.env->GetLevel() : nullptr;
    if (!m_wallBody || !level) return;
    level->RemoveComponent(m_wallBody);
    delete m_wallBody;
}

void HedgePupilBehavior::SetKept(f32 value) const {
    if (m_context.spawnPoint) m_context.spawnPoint->SetKeptValue(1, value);
}

void HedgePupilBehavior::CollectBarrels() {
    tbActor* found[kMaxBarrels] = {};
    m_barrelCount =
        m_context.env ? int32(m_context.env->FindActorsByType(kMaxBarrels, found, ExplodingBarrel::kTypeKey)) : 0;
    for (int32 i = 0; i < m_barrelCount; ++i) m_barrels[i].Set(found[i]);
    m_barrelsFound = 1;
}

bool HedgePupilBehavior::AnyBarrelGoneOff() const {
    for (int32 i = 0; i < m_barrelCount; ++i) {
        const auto* barrel = static_cast<const ExplodingBarrel*>(m_barrels[i].Get());
        if (barrel && barrel->GetState() == ExplodingBarrel::kState_Exploding) return true;
    }
    return false;
}

void HedgePupilBehavior::ShowSad(const char* key, f32 kept) {
    SetKey(key);
    SetKept(kept);
    GetNPC()->PlaySequence("idleSad", -1, 1.0f, false);
    if (m_context.anim) m_context.anim->SetOffset(m_spriteOffset);
}

void HedgePupilBehavior::UpdateStartled(f32 dt) {
    NPCEntity* npc = GetNPC();
    SetKey("NPC_hedgePupil_02");
    npc->PlaySequence("surprised", -1, 1.0f, false);
    if (m_stateTime < kCalmAgainTime) {
        SetKept(f32(kPupil_Startled));
        m_jitterTimer -= dt;
        if (m_jitterTimer <= 0.0f) {
            m_jitterTimer = tbRandom::Range(kJitterMin, kJitterMax);
            if (m_context.anim)
                m_context.anim->SetOffset(m_spriteOffset + tbVector3(tbRandom::Range(-kJitterX, kJitterX),
                                                                     tbRandom::Range(-kJitterY, kJitterY), 0.0f));
        }
        m_flipTimer -= dt;
        if (m_flipTimer <= 0.0f) {
            npc->FlipFacing();
            m_flipTimer = tbRandom::Range(kFlipMin, kFlipMax);
        }
        return;
    }
    // Calm enough to be sad once the level comes back; the next talk makes him so now.
    SetKept(f32(kPupil_Sad));
    if (m_context.anim) m_context.anim->SetOffset(m_spriteOffset);
    npc->FaceLeft();
    if (m_stateTime > kStartledTime && GetNPCComponent()->IsTalking()) {
        m_pupilState = kPupil_Sad;
        m_stateTime = 0.0f;
    }
}

void HedgePupilBehavior::AddCameraWall() {
    m_wallAdded = 1;
    // The camera marker would switch the camera back out of the walled room.
    if (auto* marker = dynamic_cast<CameraSwitchEntity*>(m_context.env->FindActorByType(kCameraSwitchTypeKey)))
        marker->SetActive(false);
    tbLevel* level = m_context.env->GetLevel();
    const tbGameCamera* camera = m_context.env->GetGameCamera();
    if (!level || !level->HasPhysicsWorld() || !camera) return;
    const tbShape& bounds = camera->GetBoundsOverride();
    const tbVector3 low(bounds.GetMax().x, bounds.GetMin().y + kWallRaise, 0.0f);
    const tbVector3 high(bounds.GetMax().x + kWallWidth, bounds.GetMax().y + kWallHeight, 0.0f);
    const tbVector3 centre = (low + high) * 0.5f;
    m_wallBody =
        level->AddCollisionShape(nullptr, tbShape(centre, (high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, 0.0f), 0);
}

void HedgePupilBehavior::SetPlayerInBackground(bool background) const {
    Player* hero = GetMainPlayer();
    if (!hero) return;
    tbAnimComponent* sprite = hero->GetAnim();
    const tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex(kBackgroundLayer) : -1;
    f32 depth = 1.0f, stereo = 0.0f;
    if (background && layer >= 0) {
        depth = layers->GetLayerDepth(layer) + kBackgroundDepth;
        stereo = layers->GetLayerBatchValue(layer) + kBackgroundStereo;
    }
    if (sprite) {
        tbVector3 offset = sprite->GetOffset();
        offset.z = depth;
        sprite->SetOffset(offset);
    }
    hero->SetSpriteDepth(stereo);
    hero->SetEnterFlag(!background);
}

void HedgePupilBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    if (!npc || npc->IsDestroyPending()) return;
    const bool first = !m_barrelsFound;
    if (first) CollectBarrels();

    switch (m_pupilState) {
        case kPupil_Calm:
            if (AnyBarrelGoneOff()) {
                m_pupilState = kPupil_Startled;
                m_stateTime = 0.0f;
            }
            break;
        case kPupil_Startled: UpdateStartled(dt); break;
        case kPupil_Sad: ShowSad("NPC_hedgePupil_02", f32(kPupil_Sad)); break;
        case kPupil_SadAfterCatapult: ShowSad("NPC_hedgePupil_03", f32(kPupil_SadAfterCatapult)); break;
        default: break;
    }
    if (m_pupilState >= kPupil_Startled) m_stateTime += dt;

    const tbVector3& at = npc->GetPosition();
    const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false)) npc->SetCullMode(kCullOffScreen);
    if (!m_wallAdded && dt != 0.0f && camera && camera->GetPosition().y < at.y) AddCameraWall();

    Player* hero = GetMainPlayer();
    gkEnv* screen = GetScreen();
    const bool past = hero && at.x < hero->GetPosition().x;
    if (screen) {
        if (past && PlayerUtil::FindActivePlayerBelowY(tbVector3(at.x, at.y - kHoldBelow, at.z))) {
            screen->SetCameraHold(true);
        } else if (m_wallAdded) {
            screen->SetCameraHold(false);
        }
    }
    SetPlayerInBackground(past && hero->GetPosition().y < at.y - kBackgroundBelow);
    if (first && m_context.anim) m_context.anim->Update(0.0f);
}
