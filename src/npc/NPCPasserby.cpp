#include "npc/NPCPasserby.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "app/tbGameFlow.h"
#include "math/tbRandom.h"
#include "npc/NPCHitBehavior.h"
#include "npc/NPCPasserbyCreator.h"
#include "npc/NPCPasserbyRect.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kPasserbyFollowAll = 15;
constexpr int32 kPasserbyCullMode = 2;
constexpr int32 kPasserbyExclamationEffect = 12;
constexpr f32 kPasserbyExclamationHeight = 4.8f;
constexpr f32 kPasserbyBaseDepth = 2.0f;
constexpr f32 kPasserbyReaperBaseDepth = 3.25f;
constexpr f32 kPasserbyDepthStep = 0.1f;
constexpr f32 kPasserbyStereoBase = 1.25f;
constexpr f32 kPasserbyStereoStep = 1.725f;
constexpr f32 kPasserbyEdgeSlack = 0.1f;
/// The king campaign's talk window narrows its stereo ramp; game state 55 widens it.
constexpr f32 kPasserbyZovaRamp = 3.2f;
constexpr f32 kPasserbyZovaWideRamp = 4.0f;
constexpr f32 kPasserbyZovaWideInset = 2.4f;
constexpr int32 kPasserbyZovaWideState = 55;
constexpr f32 kPasserbyZovaStereoRise = 8.0f;
/// Japanese text swaps two palettes of passers-by for their own.
constexpr int32 kPasserbyJapanesePalettes[][2] = {{17, 359}, {18, 360}};

}  // namespace

NPCPasserby::NPCPasserby(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                         const PasserbyRow* row, NPCPasserbyRect* rect)
    : tbActor(env, spawnPoint), m_row(row), m_rect(rect) {
    NPCPasserbyCreator* creator = NPCPasserbyCreator::Get();
    if (!row || !rect) {
        TB_ASSERT(spawnPoint != nullptr, "spawnPoint");
        if (spawnPoint) {
            m_rectName = spawnPoint->GetProperty("RECT");
            m_row = creator->GetRow(creator->FindRow(spawnPoint->GetProperty("ROW")));
        }
        m_rect = nullptr;
    }
    SetCullMode(kPasserbyCullMode);
    SetPosition(position);
    SetTypeKey(kTypeKey);
    if (scale.x < 0.0f) FaceLeft();
}

NPCPasserby::~NPCPasserby() {
    if (m_cloaked && FairyObjectLists::s_cloakedPasserby.Get() == this)
        FairyObjectLists::s_cloakedPasserby.Set(nullptr);
    if (m_componentAdded) RemoveComponent(&m_component);
}

f32 NPCPasserby::GetDepth() const { return m_anim ? m_anim->GetOffset().z : 0.0f; }

void NPCPasserby::KnockedAway(tbActor* passerby) { static_cast<NPCPasserby*>(passerby)->OnKnockedAway(); }

void NPCPasserby::SetUp() {
    if (!m_row || !m_rect) {
        // A passer-by a level placed finds its rectangle among the screen's actors.
        tbActor* found = m_rectName ? GetEnv()->FindActorBySpawnName(m_rectName) : nullptr;
        m_rect = dynamic_cast<NPCPasserbyRect*>(found);
        if (!m_rect || !m_row) {
            m_rect = nullptr;
            // Told once for each passer-by: it asks again every frame.
            if (!m_missingRectTold) {
                tbLog("NPCPasserby: \"RECT\" %s and \"ROW\" %s; the passer-by stays without a sprite\n",
                      m_rectName ? m_rectName : "(none)", m_row ? "found" : "names no row");
                m_missingRectTold = true;
            }
            return;
        }
    }
    m_component.Init(this, nullptr, nullptr);
    m_component.SetDialogueKey(m_row->textKey);
    m_component.m_dialogHeroVariant = true;
    AddComponent(&m_component, false);
    m_componentAdded = true;

    const DialogueSpeaker* speaker = DialogueManager::GetInstance().FindRowByKey(m_row->speakerKey);
    if (!speaker || !speaker->anim) {
        tbLog("NPCPasserby: the row \"%s\" names no speaker with a bundle; it leaves\n", m_row->id ? m_row->id : "?");
        Destroy();
        m_setUp = true;
        return;
    }
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(speaker->anim, m_row->basePalette);
    int32 paletteIndex = m_row->paletteIndex;
    const tbTexture* palette = m_row->palette;
    if (g_sessionManager.IsJapanese() && PaletteManager::Exists()) {
        for (const auto& swap : kPasserbyJapanesePalettes) {
            if (paletteIndex != swap[0]) continue;
            paletteIndex = swap[1];
            palette = PaletteManager::GetInstance()->GetPalette(paletteIndex, true);
        }
    }
    m_anim->SetOverridePalette(palette);
    m_anim->SetFollowTarget(&GetTransform(), kPasserbyFollowAll);

    const int32 c = int32(tbRandom::Next() % 7u);
    const bool reaper = g_saveSlot.uPlayerType == kPlayerType_Devedid;
    m_baseDepth =
        (reaper ? kPasserbyReaperBaseDepth : kPasserbyBaseDepth) + kPasserbyDepthStep * f32(c) + m_depthOffset;
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, m_baseDepth));
    m_anim->PlaySequence("walk", -1, m_row->animSpeed, true);
    m_anim->Update(0.0f);
    if (m_anim->HasNode("sineY")) m_sineAmplitude = kSineAmplitude;
    m_baseStereo = kPasserbyStereoBase + kPasserbyStereoStep * f32(c / 6);
    m_stereo = m_baseStereo;
    AddComponent(m_anim, true);
    m_component.Init(this, nullptr, m_anim);

    if (g_saveSlot.uPlayerType == kPlayerType_Zova && m_anim->IsFrameSet(kCloakBundle)) {
        FairyObjectLists::s_cloakedPasserby.Set(this);
        m_cloaked = true;
    }
    m_collisionHalfWidth = m_anim->GetRectNodeSize("world_collision").x;
    m_velocity = tbVector3(IsFacingLeft() ? -m_row->speed : m_row->speed, 0.0f, 0.0f);
    m_isSpearViking = m_anim->IsFrameSet(kSpearVikingBundle);
    if (m_blastAway)
        AddComponent(new NPCHitBehavior(this, &m_component, GetEnv(), m_anim, false, &NPCPasserby::KnockedAway), true);
    if ((m_rectFlags & NPCPasserbyCreator::kFlag_ForcePalette) && palette) {
        m_component.m_speakerOverride[0] = m_overrideSpeaker;
        m_component.m_speakerOverride[1] = uint32(paletteIndex < 0 ? 0 : paletteIndex);
    }
    m_startPos = GetPosition();
    m_setUp = true;
}

bool NPCPasserby::IsMainPlayerAt(tbVector3* out) const {
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    gkEnvPlayer* main = screen ? screen->GetPlayer(0) : nullptr;
    const Player* player = main ? dynamic_cast<Player*>(main) : nullptr;
    *out = player ? player->GetPosition() : tbVector3(0.0f, 0.0f, 0.0f);
    return player != nullptr;
}

void NPCPasserby::UpdateStanding(const char* sequence) {
    if (!m_anim->IsPlaying(sequence)) m_anim->PlaySequence(sequence, -1, 1.0f, true);
    if (m_sineAmplitude != 0.0f) {
        tbVector3 at = GetPosition();
        at.y = m_startPos.y;
        SetPosition(at);
    }
}

void NPCPasserby::UpdateWalking(f32 dt) {
    const f32 animSpeed = m_row->animSpeed * m_animSpeedFactor;
    if (!m_anim->IsPlaying("walk")) m_anim->PlaySequence("walk", -1, animSpeed, true);
    m_anim->SetSpeed(animSpeed);
    if (m_velocity.x < 0.0f) FaceLeft();
    if (m_velocity.x > 0.0f) FaceRight();
    tbVector3 next = GetPosition() + m_velocity * dt;
    if (m_sineAmplitude != 0.0f) next.y = m_startPos.y + (std::sin(kSineRate * GetClock()) + 1.0f) * m_sineAmplitude;

    const f32 h = m_collisionHalfWidth;
    tbVector3 inner, outer;
    if (m_velocity.x > 0.0f) {
        m_rect->GetRightEdge(inner, false);
        m_rect->GetRightEdge(outer, true);
        if (m_rect->IsRightOpen()) {
            if (next.x - h > outer.x) Destroy();
        } else if (next.x + h + kPasserbyEdgeSlack > inner.x) {
            next.x = inner.x - h;
            m_velocity.x = -m_velocity.x;
        }
    } else if (m_velocity.x < 0.0f) {
        m_rect->GetLeftEdge(inner, false);
        m_rect->GetLeftEdge(outer, true);
        if (m_rect->IsLeftOpen()) {
            if (next.x + h < outer.x) Destroy();
        } else if (next.x - h < inner.x) {
            next.x = inner.x + h;
            m_velocity.x = -m_velocity.x;
        }
    }

    if (m_passerbyState == kState_Avoid) {
        tbVector3 player;
        IsMainPlayerAt(&player);
        const tbVector3 at = GetPosition();
        const f32 dx = player.x - at.x;
        const bool toward = (dx > 0.0f && m_velocity.x > 0.0f) || (dx < 0.0f && m_velocity.x < 0.0f);
        if (player.y >= at.y && std::fabs(dx) < kAvoidDistance && toward) {
            m_passerbyState = kState_Scared;
            m_component.m_locked = true;
            m_anim->PlaySequence("idle", -1, 1.0f, true);
            m_velocity = m_velocity * kFleeSpeedFactor;
            m_animSpeedFactor = kFleeAnimFactor;
            GetEnv()->AddActor(new AnimEffect(GetEnv(), at + tbVector3(0.0f, kPasserbyExclamationHeight, 0.0f),
                                              kPasserbyExclamationEffect, false));
        }
    }
    SetPosition(next);
}

void NPCPasserby::Update(float dt) {
    if (!m_setUp) SetUp();
    if (!m_setUp || !m_anim || IsDestroyPending()) {
        tbActor::Update(dt);
        return;
    }
    const f32 t = dt * GetTimeScale();
    const bool talking = m_component.IsTalking();
    const char* standSequence = "idle";

    m_lookTimer -= t;
    bool standing = UpdateTalkPause(t, talking);
    if (m_isSpearViking && !talking && UpdateSpearLook()) {
        standing = true;
        standSequence = "duh";
    }

    const f32 x = GetPosition().x;
    if (m_talkMinX != 0.0f && m_talkMaxX != 0.0f && !talking)
        m_component.m_interactEnabled = x >= m_talkMinX && x <= m_talkMaxX;
    if (m_depthMarker.x != 0.0f || m_depthMarker.y != 0.0f || m_depthMarker.z != 0.0f) UpdateDepth(x, talking);
    if (g_saveSlot.uPlayerType == kPlayerType_Zova) UpdateZovaStereo(x);

    if (m_passerbyState == kState_KnockedAway) {
        tbActor::Update(dt);
        return;
    }
    if (m_passerbyState == kState_Scared) {
        if (m_anim->IsPlaying("idle") && m_anim->GetPlayTime() < kScaredSeconds) {
            standing = true;
        } else {
            m_passerbyState = kState_Flee;
        }
    }
    if (!talking && !standing) {
        UpdateWalking(t);
    } else {
        UpdateStanding(standSequence);
    }
    tbActor::Update(dt);
}

// A choice on the dialogue's last line holds the passer-by a while after it, so that he does
// not walk off while the answer is read. True while he stands for it.
bool NPCPasserby::UpdateTalkPause(const f32 t, const bool talking) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (talking && dialogue.IsOnLastLine() && !dialogue.IsFinished() && dialogue.GetChoiceCount() > 0) {
        m_inChoice = true;
        m_talkPause = kChoicePauseSeconds;
    } else {
        m_inChoice = false;
    }
    if (!(m_talkPause > 0.0f)) return false;
    m_talkPause -= t;
    return true;
}

// The spear viking stops to stare at a hero close by in the look state, and keeps staring a
// while after. True while he stares.
bool NPCPasserby::UpdateSpearLook() {
    tbVector3 player;
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    gkEnvPlayer* main = screen ? screen->GetPlayer(0) : nullptr;
    if (IsMainPlayerAt(&player)) {
        const tbVector3 at = GetPosition();
        if (std::fabs(player.x - at.x) <= kLookRangeX && std::fabs(player.y - at.y) <= kLookRangeY &&
            main->GetPlayerState() == kLookPlayerState)
            m_lookTimer = kLookSeconds;
    }
    if (!(m_lookTimer > 0.0f)) return false;
    FaceTowardX(player.x);
    return true;
}

// Left of the depth marker he walks in the background, deeper the farther he is, and cannot be
// talked to.
void NPCPasserby::UpdateDepth(const f32 x, const bool talking) {
    if (x >= m_depthMarker.x) {
        m_anim->SetOffset(tbVector3(0.0f, 0.0f, m_baseDepth));
        m_stereo = m_baseStereo;
        m_component.m_interactEnabled = true;
    } else {
        if (!talking) m_component.m_interactEnabled = false;
        const f32 f = std::min(std::fabs(m_depthMarker.x - x) / kDepthFadeWidth, 1.0f);
        m_anim->SetOffset(tbVector3(0.0f, 0.0f, m_baseDepth + f * m_depthMarker.z));
        m_stereo = f * m_depthMarker.z;
    }
}

// In the king campaign a passer-by stands out in stereo, less so the farther he walks into his
// talk window.
void NPCPasserby::UpdateZovaStereo(const f32 x) {
    f32 lo = m_talkMinX, hi = m_talkMaxX, w = kPasserbyZovaRamp;
    if (tbGameFlow::GetState() == kPasserbyZovaWideState) {
        lo += kPasserbyZovaWideInset;
        hi -= kPasserbyZovaWideInset;
        w = kPasserbyZovaWideRamp;
    }
    f32 e = 0.0f;
    if (m_component.m_interactEnabled && x >= lo && x <= hi) e = std::min(std::min(x - lo, hi - x) / w, 1.0f);
    m_stereo = m_baseStereo + kPasserbyZovaStereoRise * (1.0f - e);
}
