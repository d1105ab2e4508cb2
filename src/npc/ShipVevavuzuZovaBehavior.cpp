#include "npc/ShipVevavuzuZovaBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/ShipVevavuzuGuyBehavior.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kVevavuzuZovaPlayerTypeKey = 1;
constexpr uint32 kVevavuzuZovaHitFlags = 0x800001u;
constexpr uint32 kVevavuzuZovaDefenseMask = 18;
constexpr f32 kVevavuzuZovaHangDrop = 17.6f;
constexpr f32 kVevavuzuZovaHangSeconds = 4.0f;
constexpr uint32 kVevavuzuZovaHangCurve = 40;
constexpr f32 kVevavuzuZovaTalkNear = 4.8f;
constexpr f32 kVevavuzuZovaTalkFar = 17.6f;
constexpr f32 kVevavuzuZovaTalkHeight = 1.6f;
constexpr int32 kVevavuzuZovaRefusalSound = 253;
constexpr f32 kVevavuzuZovaColourPhase = 0.4f;
constexpr f32 kVevavuzuZovaHoldLeft = 3.2f;
constexpr f32 kVevavuzuZovaEnterLeft = 10.4f;
constexpr f32 kVevavuzuZovaRelievedEnd = 7.5f;
constexpr tbVector3 kVevavuzuZovaSkiffBodyAt(0.3f, 4.0f, 0.0f);
constexpr uint32 kVevavuzuZovaSkiffCategory = 0x10004u;
constexpr int32 kVevavuzuZovaDrillPalette = 75;

/// The camera shakes of the drilling: when, how strong, how long.
struct VevavuzuZovaShake {
    f32 at, magnitude, seconds;
};
constexpr VevavuzuZovaShake kVevavuzuZovaShakes[] = {
    {0.01f, 8.0f, 0.3f}, {0.9f, 12.0f, 0.4f}, {1.6f, 8.0f, 0.3f},
    {2.4f, 10.0f, 0.6f}, {4.0f, 15.0f, 0.3f}, {5.5f, 12.0f, 1.0f},
};
constexpr f32 kVevavuzuZovaReliefShake = 5.5f;

}  // namespace

ShipVevavuzuZovaBehavior::ShipVevavuzuZovaBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_sniffTimer = 8.0f + 4.0f * tbRandom::UnitF();
    if (m_npc) m_npc->SetTypeKey(kTypeKey_OnDeck);
    if (ShipVevavuzuGuyBehavior::WinchScenePending()) {
        // The ship's chain lowers the skiff he hangs on.
        if (auto* hub = m_env ? dynamic_cast<AirshipHubScene*>(m_env->FindActorByType(kTypeKey_Chain)) : nullptr)
            hub->RequestState(kChainState_Lowered);
        m_state.SetState(kState_Hanging);
    } else if (g_saveSlot.uDialogueFlags & ShipVevavuzuGuyBehavior::kDialogue_WinchDone) {
        m_state.SetState(kState_OnDeck);
        const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
        const f32 centre = camera ? camera->GetPosition().x : 0.0f;
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            tbActor* actor = player ? player->GetActor() : nullptr;
            if (!actor || actor->GetPosition().x > centre - kVevavuzuZovaHoldLeft) continue;
            const auto* hero = dynamic_cast<const Player*>(actor);
            const bool entering = hero && hero->WantsToEnter() &&
                                  (g_saveSlot.uDialogueFlags & kDialogue_Relieved) == 0 &&
                                  actor->GetPosition().x > centre - kVevavuzuZovaEnterLeft;
            if (!entering) player->RequestPlayerState(kPlayerState_Held);
        }
    } else {
        m_state.SetState(kState_OnSkiff);
    }
    Update(0.0f);
}

ShipVevavuzuZovaBehavior::~ShipVevavuzuZovaBehavior() = default;

bool ShipVevavuzuZovaBehavior::IsOnSkiff() const { return m_npc && m_npc->GetTypeKey() == kTypeKey_OnSkiff; }

void ShipVevavuzuZovaBehavior::MakeCombat() {
    if (m_combat || !m_npc) return;
    m_combat = new CombatCore(this);
    m_npc->AddComponent(m_combat, true);
    m_combat->Init(m_env, m_anim, 1.0f, 0, 0);
    m_combat->SetDefenseMask(kVevavuzuZovaDefenseMask);
    m_combat->SetOwnerEntity(m_npc);
}

void ShipVevavuzuZovaBehavior::MakeSkiffBody() {
    if (!m_npc || !m_anim || m_npc->GetActorBody()) return;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
    if (!world) return;
    tbVector3 half;
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
        world, m_npc,
        tbAnimShapeBodyDef(m_npc->GetPosition() + kVevavuzuZovaSkiffBodyAt, m_anim, "world_collision")
            .HalfExtentsOut(&half));
    if (!body) return;
    body->SetCollisionFilter(kVevavuzuZovaSkiffCategory, 0);
    m_npc->AttachPhysicsComponent(body, true);
    m_skiffBody = body;
}

void ShipVevavuzuZovaBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
    UpdateLongRangeTalk();
}

void ShipVevavuzuZovaBehavior::UpdateLongRangeTalk() {
    if (!m_npc) return;
    tbActor* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
    const f32 d = first ? std::fabs(first->GetPosition().x - m_npc->GetPosition().x) : 0.0f;
    const bool inRange = d > kVevavuzuZovaTalkNear && d < kVevavuzuZovaTalkFar;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(i));
        if (!hero || !hero->WantsToEnter() || !hero->IsFacingActor(*m_npc) || !inRange ||
            std::fabs(hero->GetPosition().y - m_npc->GetPosition().y) > kVevavuzuZovaTalkHeight)
            continue;
        if (hero == first) {
            if (m_npcComponent) m_npcComponent->m_autoTalk = true;
        } else {
            hero->PlaySound(kVevavuzuZovaRefusalSound);
        }
    }
}

void ShipVevavuzuZovaBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_OnSkiff:
            if (m_anim) {
                m_anim->SetAnimResource("objects/flyingSkiffOnChain.anb");
                m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_anim->SetVisible(true);
            }
            MakeSkiffBody();
            MakeCombat();
            if (m_npc) m_npc->SetTypeKey(kTypeKey_OnSkiff);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            break;
        case kState_OnDeck:
            if (m_npc) m_npc->SetTypeKey(kTypeKey_OnDeck);
            if (!m_combat) {
                MakeCombat();
                if (m_combat) m_combat->SetDefenseShapeCount(2);
            }
            if (m_anim) {
                const bool relieved = (g_saveSlot.uDialogueFlags & kDialogue_Relieved) != 0;
                m_anim->PlaySequence(relieved ? "idle" : "stuffedUp", -1, 1.0f, true);
            }
            break;
        case kState_Hanging:
            if (m_npc) {
                m_npc->SetCullMode(0);
                m_from = m_npc->GetPosition();
                m_to = m_from - tbVector3(0.0f, kVevavuzuZovaHangDrop, 0.0f);
            }
            m_tween.Start(kVevavuzuZovaHangCurve, kVevavuzuZovaHangSeconds);
            if (m_anim) m_anim->PlaySequence("stuffedUp", -1, 1.0f, true);
            break;
        case kState_Drilled:
            if (m_anim) m_anim->PlaySequence("drilled", -1, 1.0f, true);
            break;
        case kState_Relieved:
            SetKey("NPC_vevavuzuZovaStuffedComplete_01");
            if (m_npcComponent) m_npcComponent->m_autoTalk = true;
            if (m_anim) {
                m_anim->PlaySequence("relieved", -1, 1.0f, true);
                m_anim->GetRenderObject().m_paletteCyclePhase = 0.0f;
            }
            break;
        default: break;
    }
}

void ShipVevavuzuZovaBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_OnDeck:
            if (!m_anim) break;
            if (g_saveSlot.uDialogueFlags & kDialogue_Relieved) {
                // He looks down on the heroes while every one of them is out of play.
                if (PlayerUtil::AreAllActivePlayersDying()) {
                    if (!m_wasTalking) m_anim->PlaySequence("lookDown", -1, 1.0f, true);
                    m_wasTalking = true;
                } else if (m_wasTalking) {
                    m_wasTalking = false;
                    m_anim->PlaySequence("idle", -1, 1.0f, true);
                } else if (!m_anim->IsPlaying("idle") && m_anim->GetLoopsRemaining() == 0) {
                    m_anim->PlaySequence("idle", -1, 1.0f, true);
                }
                break;
            }
            m_sniffTimer -= dt;
            if (m_sniffTimer <= 0.0f) {
                m_sniffTimer = tbRandom::Range(8.0f, 12.0f);
                m_anim->PlaySequence("sniff", 1, 1.0f, true);
            } else if (m_anim->GetLoopsRemaining() == 0) {
                m_anim->PlaySequence("stuffedUp", -1, 1.0f, true);
            }
            m_anim->GetRenderObject().m_paletteCyclePhase = kVevavuzuZovaColourPhase * m_state.GetTimeInState();
            break;
        case kState_Hanging: {
            m_tween.Update(dt);
            const AirshipHubScene* hub = AirshipHubScene::s_instance;
            if (m_npc) m_npc->SetPosition(tbVector3(m_to.x, m_to.y + (hub ? hub->m_winchOffset : 0.0f), m_to.z));
            if (m_anim)
                m_anim->GetRenderObject().m_paletteCyclePhase = kVevavuzuZovaColourPhase * m_state.GetTimeInState();
            if (hub && hub->m_winchDone) {
                if (m_npc) m_npc->SetCullMode(4);
                m_state.SetState(kState_OnDeck);
            }
            break;
        }
        case kState_Drilled: UpdateDrilling(); break;
        case kState_Relieved:
            // The raised talk must have begun before its end counts.
            if (m_npcComponent && (m_npcComponent->m_autoTalk || m_npcComponent->m_talking)) break;
            if (DialogueManager::GetInstance().IsFinished()) {
                if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
                SetKey("NPC_vevavuzuZovaShipIntro_01");
                m_state.SetState(kState_OnDeck);
            }
            break;
        default: break;
    }
}

void ShipVevavuzuZovaBehavior::UpdateDrilling() {
    const f32 phase = m_state.GetTimeInState();
    if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = phase;
    // The controllers glow in the colours his drilled nose cycles through.
    if (PaletteManager::Exists()) {
        const uint32 colour =
            ObjectUtil::GetPaletteColor(PaletteManager::GetInstance()->GetPalette(kVevavuzuZovaDrillPalette, false),
                                        0.0f, phase) |
            0xFF000000u;
        m_drillLight = colour;
        ControllerLight::SetDefaultColor(colour, true);
    }
    for (const VevavuzuZovaShake& shake : kVevavuzuZovaShakes) {
        if (!m_state.PassedTime(shake.at)) continue;
        LevelObjectUtil::ShakeCamera(m_env, shake.magnitude, shake.seconds);
        if (shake.at == kVevavuzuZovaReliefShake && m_anim) m_anim->PlaySequence("relieved", -1, 1.0f, true);
    }
    if (m_state.PassedTime(kRelievedSaveSeconds)) {
        g_saveSlot.uDialogueFlags |= kDialogue_Relieved;
        g_saveManager.Save(true);
    }
    if (m_state.GetTimeInState() > kVevavuzuZovaRelievedEnd) {
        ControllerLight::ResetToHeroColor();
        m_state.SetState(kState_Relieved);
    }
}

const gkEnvPlayer* ShipVevavuzuZovaBehavior::KingHeroOf(const AttackData& attack) {
    tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != kVevavuzuZovaPlayerTypeKey) return nullptr;
    if (LevelObjectUtil::GetHeroType() != uint32(kPlayerType_Zova)) return nullptr;
    return LevelObjectUtil::FindPlayerOf(attacker);
}

uint32 ShipVevavuzuZovaBehavior::GetHitFlags(const AttackData& attack) {
    const gkEnvPlayer* king = KingHeroOf(attack);
    if (!king || !m_npc) return 0;
    const int32 s = king->GetPlayerState();
    const bool drilling = s == kHeroState_Drill || s == kHeroState_DrillHold;
    const bool followThrough = attack.HasFlags(kAttackFlag_FollowThrough);
    if (IsOnSkiff()) return drilling ? 1u : 0u;
    tbActor* attacker = attack.GetAttacker();
    const int32 kind = attack.GetType();
    if (attacker->IsFacingActor(*m_npc) && !followThrough && (kind == kAttack_Drill || kind == kAttack_DrillUp))
        return kVevavuzuZovaHitFlags;
    if (drilling && followThrough) return 1;
    return 0;
}

void ShipVevavuzuZovaBehavior::OnKilled(const AttackData& attack) {
    const gkEnvPlayer* king = KingHeroOf(attack);
    if (!king || IsOnSkiff()) return;
    const int32 s = king->GetPlayerState();
    if (s == kHeroState_DrillStart || s == kHeroState_Drill || s == kHeroState_DrillHold)
        m_state.SetState(kState_Drilled);
}
