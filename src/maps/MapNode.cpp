#include "maps/MapNode.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapTables.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuManager.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kMapNodeFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
const tbVector3 kMapNodeBurstOffset(0.8f, 0.8f, 0.0f);
constexpr int32 kMapNodeBurstEffect = 0;

}  // namespace

MapNode::MapNode(tbEnv* env, tbMenuManager* menu, const Def& def)
    : m_env(env), m_state(def.state), m_typeIndex(def.typeIndex),
      m_revealEntry(this, def.x + MapRevealEntry::kKey_NodeBase), m_kingMap(def.kingMap ? 1 : 0) {
    const f32 x = def.x, y = def.y;
    const int32 state = def.state;
    const uint32 key = def.key;
    const char* animFile = def.animFile;
    const char* animName = def.animName;
    int32 frame = def.frame;
    const int32 typeIndex = def.typeIndex;
    const bool newlyRevealed = def.newlyRevealed;
    const bool kingMap = def.kingMap;
    m_transform = new tbTransformComponent();
    m_transform->SetPosition(tbVector3(x, y, kNodeZ));
    AddComponent(m_transform, true);
    AddComponent(&m_sound, false);

    const char* file = (animFile && animFile[0]) ? animFile : (kingMap ? kKingBundle : kBundle);
    const char* sequence = animName;
    switch (state) {
        case kState_StageCleared:
            sequence = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_levelCompleteNode;
            frame = 0;
            break;
        case kState_KingFour:
        case kState_KingFive:
            if (kingMap) sequence = "nodeLevelCompleteZovaFlash";
            break;
        case kState_EventVisited:
            sequence = "nodeLevelCompleteNoReturn";
            frame = 0;
            break;
        case kState_Plain:
            sequence = "node";
            frame = 0;
            m_exitLink = LevelMapTables::FindExitLink(key);
            break;
        default: break;
    }
    m_anim = new tbAnimComponent(&passWorld);
    // A missing bundle or sequence leaves the node without a picture; it still works.
    m_anim->SetAnimResource(file);
    if (sequence && m_anim->HasSequence(sequence)) {
        m_anim->PlaySequence(sequence, -1, 1.0f, false);
        if (frame >= 0) {
            m_anim->SetFrame(frame);
            m_anim->SetSpeed(0.0f);
        }
    }
    m_anim->SetFollowTarget(m_transform, kMapNodeFollow);
    if (newlyRevealed) m_anim->SetVisible(false);
    AddComponent(m_anim, true);

    SetId(key);
    SetNameHash(key);
    m_action = new (std::nothrow) tbMenuAction(menu, key);
    if (m_action) {
        m_action->m_data = uint32(typeIndex);
        AddComponent(m_action, true);
    }
}

MapNode::~MapNode() {
    m_revealEntry.GetNode().Unlink();
    RemoveComponent(&m_sound);
}

void MapNode::GetPosition(tbVector3& out) const { out = m_transform->GetPosition(); }

tbVector3 MapNode::GetPosition() const { return m_transform->GetPosition(); }

bool MapNode::IsHidden() const { return !m_anim->IsVisible(); }

void MapNode::SetDepth(f32 depth) { m_anim->GetRenderObject().m_drawDepth = depth; }

void MapNode::PlayAnim(const char* name) {
    m_anim->SetSpeed(1.0f);
    m_anim->PlaySequence(name, -1, 1.0f, false);
}

void MapNode::StartReveal() {
    if (m_state == kState_Locked) {
        m_revealTimer = kLockShakeTime;
        MenuSound::Play(m_sound, kSound_LockShake, MenuSound::kScene_Game);
        return;
    }
    if (m_state == kState_Plain && m_kingMap) {
        m_anim->SetOffset(tbVector3());
        m_anim->SetVisible(true);
        return;
    }
    MenuSound::Play(m_sound, m_revealSound, MenuSound::kScene_Game);
    m_revealTimer = m_kingMap ? kKingDropTime : kDropTime;
    m_anim->SetOffset(tbVector3(0.0f, kDropHeight, 0.0f));
    m_anim->SetVisible(true);
}

bool MapNode::IsRevealing() const { return !m_anim->IsVisible() || m_revealTimer > 0.0f; }

void MapNode::GetRevealPosition(tbVector3& out) const { GetPosition(out); }

void MapNode::Update(float dt) {
    if (!(m_revealTimer > 0.0f)) return;
    m_revealTimer -= dt;
    if (m_revealTimer < 0.0f) m_revealTimer = 0.0f;
    if (m_state == kState_Locked) {
        if (m_revealTimer > 0.0f) {
            m_anim->SetOffset(tbVector3(tbRandom::Range(-kLockShake, kLockShake), 0.0f, 0.0f));
            return;
        }
        MenuSound::Play(m_sound, kSound_LockOpen, MenuSound::kScene_Game);
        if (m_env) {
            if (AnimEffect* burst = new (std::nothrow)
                    AnimEffect(m_env, GetPosition() + kMapNodeBurstOffset, kMapNodeBurstEffect, false)) {
                burst->SetDepth(m_anim->GetRenderObject().m_drawDepth);
                m_env->AddActor(burst);
            }
        }
        m_state = kState_Plain;
        m_anim->SetSpeed(1.0f);
        m_anim->PlaySequence("node", -1, 1.0f, false);
        m_anim->SetOffset(tbVector3());
        m_revealTimer = kLockSettleTime;
        m_settling = 1;
        return;
    }
    if (m_settling) return;
    // Plain nodes drop in like the others, so that none is left hanging above its place.
    const f32 total = m_kingMap ? kKingDropTime : kDropTime;
    m_anim->SetOffset(tbVector3(0.0f, kDropHeight * m_revealTimer / total, 1.0f));
    if (m_revealTimer <= 0.0f) m_anim->SetOffset(tbVector3());
}
