#include "objects/FloorMirror.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/CardDataHooks.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/FloorMirrorVisitor.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "player/PlayerCompanion.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

const tbVector3 kChairOffset(4.9f, 0.0f, 2.0f);

FloorMirrorVisitor* VisitorOf(Player* king) { return dynamic_cast<FloorMirrorVisitor*>(king); }

}  // namespace

bool FloorMirror::IsUsable() {
    return ((g_saveSlot.uProgressFlags >> kUsableProgressBit) & 1u) != 0 || g_saveSlot.uGameCompleteCount != 0 ||
           g_sessionManager.IsFlagSet(kAlwaysUsableFlag);
}

FloorMirror::FloorMirror(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3&, int32)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_cooldown = g_sessionManager.IsFlagSet(kQuickEnterFlag) ? kQuickEnterCooldown : kEnterCooldown;

    m_chair = new tbAnimComponent(&passWorld);
    m_chair->SetAnimResource(kChairBundle);
    m_chair->PlaySequence("idle", -1, 1.0f, false);
    m_chair->SetPosition(position + kChairOffset);
    m_chair->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_chair->SetVisible(false);
    AddComponent(m_chair, true);

    m_area = tbShape(position + tbVector3(kAreaOffsetX, 0.0f, 0.0f), kAreaHalf, kAreaHalf, 0.0f);
    if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
        m_mirrorLayer = layers->GetLayerIndex(kMirrorLayer);
        if (m_mirrorLayer >= 0) m_backDepth = layers->GetLayerDepth(m_mirrorLayer);
        const int32 portrait = layers->GetLayerIndex(kPortraitLayer);
        if (portrait >= 0) layers->SetLayerVisible(portrait, ZovaDefines::IsAbilityActive(kPortraitAbility));
    }
    if (m_mirrorLayer < 0) {
        // Reflections then keep only their near bound and no layer depth is touched.
        tbLog("FloorMirror: the level has no \"%s\" layer; reflections are not bounded behind\n", kMirrorLayer);
    }
    m_state.SetState(kState_Idle);
}

FloorMirror::~FloorMirror() { RemoveComponent(&m_state); }

Player* FloorMirror::FindKing() const {
    if (LevelObjectUtil::GetHeroType() != uint32(kKingHero)) return nullptr;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    gkEnvPlayer* player = screen ? screen->GetPlayer(0) : nullptr;
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

void FloorMirror::SetLayerDepth(f32 depth) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (layers && m_mirrorLayer >= 0) layers->SetLayerDepth(m_mirrorLayer, depth);
}

void FloorMirror::OnEnterState() {
    m_area = tbShape(GetPosition() + tbVector3(kAreaOffsetX, 0.0f, 0.0f), kAreaHalf, kAreaHalf, 0.0f);
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_state.GetPreviousState() == kState_Short) SetLayerDepth(m_backDepth);
            break;
        case kState_Short: SetLayerDepth(kFrontDepth); break;
        case kState_Menu:
            if (Player* king = FindKing()) {
                if (FloorMirrorVisitor* visitor = VisitorOf(king)) {
                    visitor->WalkToMirrorSeat(GetPosition() + tbVector3(kSeatOffsetX, 0.0f, 0.0f));
                }
            }
            break;
        default: break;
    }
}

void FloorMirror::UpdateStanding(Player* king, f32 dt) {
    const bool inside = m_area.ContainsPoint(king->GetPosition());
    if (FloorMirrorVisitor* visitor = VisitorOf(king)) visitor->SetInMirrorArea(inside);
    if (inside && king->IsFacingRight() && king->GetPlayerState() == 0) {
        m_standTime += dt;
    } else {
        m_standTime = 0.0f;
    }
}

void FloorMirror::ReflectCompanion(Player* king) {
    PlayerCompanion* companion = king->GetFairy();
    tbActor* actor = companion ? companion->GetCompanionActor() : nullptr;
    if (!actor) return;
    // The companion's old reflection may belong to another mirror: it gets a new one of this.
    if (auto* old = actor->FindComponent<FloorMirrorReflection>()) {
        actor->RemoveComponent(old);
        delete old;
    }
    auto* reflection = new FloorMirrorReflection(actor, this);
    reflection->SetSlotAnim(actor->FindComponent<tbAnimComponent>(), companion->GetAnimPath(), kCompanionPalette);
    actor->AddComponent(reflection, true);
}

void FloorMirror::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    Player* king = FindKing();
    if (king) UpdateStanding(king, dt);

    switch (m_state.GetState()) {
        case kState_Idle: {
            const f32 t = m_state.GetTimeInState();
            if (king && t >= kCompanionDelay && t - dt < kCompanionDelay) ReflectCompanion(king);
            if (m_chairFlicker > 0.0f) {
                m_chairFlicker -= dt;
                if (m_chairFlicker > 0.0f) {
                    m_chair->ToggleVisible();
                } else {
                    m_chair->SetVisible(false);
                }
            }
            m_cooldown -= dt;
            if (m_cooldown > 0.0f || !king) break;
            const bool quiet = !tbAchievements::Exists() || tbAchievements::GetInstance()->GetQueuedCount() == 0;
            const tbVector3 d = king->GetPosition() - GetPosition();
            if (quiet && IsUsable() && std::fabs(d.x) <= kReachX && std::fabs(d.y) <= kReachY && king->WantsToEnter()) {
                king->SetInputEnabled(false);
                m_state.SetState(kState_Menu);
            }
            break;
        }
        case kState_Short:
            m_standTime = 0.0f;
            if (!king || king->IsFacingLeft() || king->GetPlayerState() != 0) m_state.SetState(kState_Idle);
            break;
        case kState_Menu: {
            const f32 t = m_state.GetTimeInState();
            if (t < kChairFlicker) {
                m_chair->ToggleVisible();
                break;
            }
            m_chair->SetVisible(true);
            const CardDataHooks& cards = CardDataHooks::Get();
            if (m_state.PassedTime(kChairFlicker) && !m_menu) {
                m_menu = cards.createMultiplayerMenu ? cards.createMultiplayerMenu() : nullptr;
                if (m_menu) {
                    AddComponent(m_menu, true);
                    if (cards.openMultiplayerMenu) cards.openMultiplayerMenu(m_menu);
                    break;
                }
                static bool s_told = false;
                tbLogOnce(s_told, "FloorMirror: this program has no card game; the two-player menu stays closed\n");
            }
            if (m_menu && cards.isMultiplayerMenuClosed && !cards.isMultiplayerMenuClosed(m_menu)) break;
            if (m_menu) {
                RemoveComponent(m_menu);
                delete m_menu;
                m_menu = nullptr;
            }
            m_chairFlicker = kChairFlicker;
            m_chair->SetVisible(false);
            if (king) {
                king->SetInputEnabled(true);
                if (FloorMirrorVisitor* visitor = VisitorOf(king)) visitor->SetMirrorVisited();
            }
            m_state.SetState(kState_Idle);
            break;
        }
        default: break;
    }
}
