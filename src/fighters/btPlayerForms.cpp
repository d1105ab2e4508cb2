// The fighter's forms (the stored normal form, the fairy form and the transformation) and the
// hooks it puts around the hero's frame: the palette and charge flash, the screen wrap's
// offsets, the controller flash and the time slow.
#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/LightningFlashComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "fighters/BattleAIBrain.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

static_assert(btPlayer::kFormBodyShrink == tbPhysicsComponentBox2D::kPolygonRadius + tbPhysicsShape::kBroadPhaseMargin,
              "a stored body comes back the size it had");

namespace {

constexpr int32 kFormSessionFlag_Giant = 186;
constexpr f32 kFormGiantScale = 4.0f;
constexpr f32 kFormDoubleScale = 2.0f;
constexpr f32 kFormNudgeHeightScale = 0.7f;
constexpr f32 kFormPaletteDefaultTime = 1.0f / 3.0f;
constexpr int32 kFormPaletteDefault = 9;
constexpr uint32 kFormReducedFlashing = 1u;
constexpr f32 kFormFlashStep = 1.0f / 15.0f;
constexpr int32 kFormFlashBlinks = 3;
constexpr int32 kFormLightPriority = 5;
constexpr f32 kFormTimeSlowScale = 0.5f;
/// The controller flash's colours, one a blink; the last is all the reduced flashing shows.
constexpr uint32 kFormFlashColors[] = {0xFFFFFFFFu, 0xFFC4C0BCu, 0xFF2C2C2Cu, 0xFF000000u};
constexpr int32 kFormFlashColorCount = int32(sizeof(kFormFlashColors) / sizeof(kFormFlashColors[0]));

/// The states in which the charge flash never shows: the fairy's way in, the parry and its
/// recovery, the transformation and the zap.
bool IsNoChargeFlashState(int32 state) {
    return state == btPlayer::kStateFairyTransformIn || state == btPlayer::kStateParry ||
           state == btPlayer::kStateParryMiss || state == btPlayer::kStateTransform || state == btPlayer::kStateZapped;
}

AttackDef MakeFairyAttack() {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_force = 14.0f;
    def.m_knockbackDir = tbVector3(-0.3f, 1.4f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 46;
    def.m_invulnerableTime = 0.0f;
    def.m_damageTimeout = 1.0f / 3.0f;
    def.m_flags = 2;
    return def;
}

const AttackDef kFairyAttack = MakeFairyAttack();

/// A colour's brightness, to compare two claims on the controller lights.
uint32 FormLightStrength(uint32 colour) {
    return ((colour >> 16) & 0xFFu) + ((colour >> 8) & 0xFFu) + (colour & 0xFFu);
}

/// Every fighter of the screen.
template <typename Fn>
void ForEachFighter(gkEnv* screen, Fn fn) {
    if (!screen) return;
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (btPlayer* fighter = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr) fn(fighter);
    }
}

void RestoreSlotLights(gkEnv* screen) {
    ForEachFighter(screen, [](btPlayer* fighter) {
        if (tbController* controller = fighter->GetController())
            ControllerLight::SetColor(controller, BattleSettings::GetPlayerColor(fighter->GetPlayerIndex()),
                                      kFormLightPriority);
    });
}

}  // namespace

const AttackDef& btPlayer::GetFairyAttack() { return kFairyAttack; }

// --- The normal form ---------------------------------------------------------------------------

void btPlayer::StoreNormalForm() {
    if (IsDoubleSize()) {
        // A giant's overhead displays and body margins are twice as far out.
        SetArrowHeight(GetArrowHeight() * kFormDoubleScale);
        m_shapeMargins[1] *= kFormDoubleScale;
        m_shapeMargins[3] *= kFormDoubleScale;
    }
    m_normalForm.bodyHalfExtents = m_body ? m_body->GetHalfExtents() : tbVector3();
    m_normalForm.spriteOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    m_normalForm.knockbackScale = m_knockbackScale;
    m_normalForm.overheadHeight = GetArrowHeight();
    for (int32 i = 0; i < 4; ++i) m_normalForm.shapeMargins[i] = m_shapeMargins[i];
    m_normalForm.koInPlace = m_koInPlace;
    m_normalForm.stored = true;
    FighterHook121();
}

void btPlayer::SetFormBody(const tbVector3& half, f32 sensorHalfHeight) {
    if (m_body) m_body->SetBoxSize(half);
    if (m_sensorBody) m_sensorBody->SetBoxSize(tbVector3(kSensorHalfWidth, sensorHalfHeight, 1.0f));
}

void btPlayer::ApplyFormBundle(const char* bundle, const tbVector3& offset) {
    if (!m_anim) return;
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const tbTexture* palette = palettes ? palettes->GetPalette(m_paletteIndex, true) : nullptr;
    if (bundle) m_anim->SetAnimResource(bundle, palettes ? palettes->GetPalette(kSpriteIndexPalette, true) : nullptr);
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    if (palette) m_anim->GetRenderObject().m_palette = palette;
    m_anim->SetOffset(offset);
    m_anim->SetFlashValue(0.0f);
    m_anim->Update(0.0f);
    if (m_animTrail) {
        if (bundle) m_animTrail->SetAnimResource(bundle);
        m_animTrail->ResetFrames();
    }
}

namespace {

/// A box of the fighter's form added behind the core's own boxes: a shape takes at most five.
tbShape* AddFormBox(CombatCore& core, bool defence, const tbVector3& at, f32 half) {
    CombatShape* shape = defence ? static_cast<CombatShape*>(core.GetDefenseShape()) : core.GetAttackShape();
    const uint8 count = defence ? core.GetDefenseShapeCount() : core.GetAttackShapeCount();
    if (!shape || count >= 5) {
        tbLog("btPlayer: no room for the fairy's %s box\n", defence ? "defence" : "attack");
        return nullptr;
    }
    auto* box = new tbShape(at, half, half, half);
    shape->SetBox(box, count);
    if (defence)
        core.SetDefenseShapeCount(uint8(count + 1));
    else
        core.SetAttackShapeCount(uint8(count + 1));
    return box;
}

void RemoveFormBox(CombatCore& core, bool defence, tbShape*& box) {
    if (!box) return;
    CombatShape* shape = defence ? static_cast<CombatShape*>(core.GetDefenseShape()) : core.GetAttackShape();
    const uint8 count = defence ? core.GetDefenseShapeCount() : core.GetAttackShapeCount();
    if (shape && count > 0 && shape->GetBox(count - 1) == box) {
        shape->RemoveBox(box);
        if (defence)
            core.SetDefenseShapeCount(uint8(count - 1));
        else
            core.SetAttackShapeCount(uint8(count - 1));
    } else if (shape) {
        shape->RemoveBox(box);
    }
    box = nullptr;
}

}  // namespace

void btPlayer::RemoveFairyBoxes() {
    RemoveFormBox(m_combat, true, m_fairyDefenceBox);
    RemoveFormBox(m_combat, false, m_fairyAttackBox);
}

void btPlayer::EnterFairyForm(bool probeRoom) {
    SetFormBody(tbVector3(kFairyHalfSize, kFairyHalfSize, 1.0f), kFairyHalfSize);
    if (m_paletteFlash) m_paletteFlash->StopFlash(m_chargeFlashPreset, true);
    if (probeRoom) NudgeOutOfWalls(kFairyHalfSize, kFairyProbeHalfHeight, 1.0f, true);
    const char* fairy = BattleManager::GetFairyBundle(m_playerIndex);
    if (!fairy) tbLog("btPlayer: slot %d has no fairy bundle; its fairy keeps the fighter's look\n", m_playerIndex);
    ApplyFormBundle(fairy, tbVector3(0.0f, -kFairyHalfSize, m_normalForm.spriteOffset.z));
    const f32 overhead = m_overheadBase + kFairyOverheadRaise;
    SetArrowHeight(IsDoubleSize() ? overhead * kFormDoubleScale : overhead);
    // Leaving the fairy form writes these back rather than what was stored before.
    m_koInPlace = true;
    m_normalForm.knockbackScale = 1.0f;
    m_normalForm.shapeMargins[2] = m_normalForm.shapeMargins[3] = 0.0f;
    if (m_sensorBody && m_body) m_sensorBody->SetBoxSize(tbVector3(kSensorHalfWidth, m_body->GetHalfExtents().y, 1.0f));
    RemoveFairyBoxes();
    m_fairyDefenceBox = AddFormBox(m_combat, true, GetPosition(), kFairyDefenceHalf);
    SetFairyForm(true);
    m_combat.SetAttack(kFairyAttack);
    m_combat.SetAttackPlayerIndex(m_playerIndex);
    m_fairyAttackBox = AddFormBox(m_combat, false, GetPosition(), kFairyAttackHalf);
    m_combat.SetAttackMask(0);
}

void btPlayer::LeaveFairyForm() {
    if (!m_normalForm.stored || !m_fairyForm) {
        tbLog("btPlayer: slot %d leaves a fairy form %s; nothing changes\n", m_playerIndex,
              m_normalForm.stored ? "it is not in" : "without a stored normal form");
        return;
    }
    const tbVector3 half(m_normalForm.bodyHalfExtents.x - kFormBodyShrink,
                         m_normalForm.bodyHalfExtents.y - kFormBodyShrink, m_normalForm.bodyHalfExtents.z);
    if (m_body) m_body->SetBoxSize(half);
    NudgeOutOfWalls(half.x, half.y * kFormNudgeHeightScale, half.z, true);
    ResolveOverlap();
    RemoveFairyBoxes();
    ApplyFormBundle(m_normalBundle.empty() ? nullptr : m_normalBundle.c_str(), m_normalForm.spriteOffset);
    SetArrowHeight(m_normalForm.overheadHeight);
    if (m_sensorBody) m_sensorBody->SetBoxSize(tbVector3(kSensorHalfWidth, half.y - kSensorInset, 1.0f));
    m_knockbackScale = m_normalForm.knockbackScale;
    m_koInPlace = m_normalForm.koInPlace;
    for (int32 i = 0; i < 4; ++i) m_shapeMargins[i] = m_normalForm.shapeMargins[i];
    SetFairyForm(false);
    m_fairyTime = 0.0f;
}

int32 btPlayer::GetOwnPalette() const {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    const int32 own =
        slot && slot->character == GetCharacterType() ? BattleSettings::GetMatchPaletteIndex(m_playerIndex) : -1;
    return own >= 0 ? own : BattleSettings::GetCharacterPalette(GetCharacterType());
}

void btPlayer::StartTransform() {
    m_transforming = true;
    RequestState(kStateTransform);
    // A character without a palette of its own keeps the one it has.
    const int32 palette = GetOwnPalette();
    if (palette >= 0) m_paletteIndex = palette;
    if (palette >= 0 && m_anim && PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true))
            m_anim->GetRenderObject().m_palette = palette;
    }
    if (m_paletteFlash && palette >= 0) m_paletteFlash->SetPaletteIndex(m_paletteIndex, true);
    m_combat.SetMaxHealth(f32(kTransformHealth));
    m_combat.RefillHealth();
}

// --- The frame's hooks ---------------------------------------------------------------------

void btPlayer::UpdateControl(f32 dt) {
    Player::UpdateControl(dt);
    if (dt != 0.0f && m_replacePending) m_replacePending = false;
    // The fairy's boxes stay on it.
    if (m_fairyDefenceBox) m_fairyDefenceBox->GetCenterRef() = GetPosition();
    if (m_fairyAttackBox) m_fairyAttackBox->GetCenterRef() = GetPosition();
    UpdateFlash(dt);
    UpdateRecoveryBlink(dt);
    if (dt != 0.0f) KnockOutBeyondBlastBounds();
}

bool btPlayer::IsBeyondBlastBounds(const tbShape& room, const tbVector3& at) {
    const tbVector3 lo = room.GetMin(), hi = room.GetMax();
    if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f) return false;
    return at.y < lo.y - kBlastMarginBelow || at.y > hi.y + kBlastMarginAbove || at.x < lo.x - kBlastMarginSide ||
           at.x > hi.x + kBlastMarginSide;
}

void btPlayer::KnockOutBeyondBlastBounds() {
    if (!GetBattle() || IsInDeathState() || IsDying() || m_state.GetState() == kStateRespawn) return;
    // A knock-out already asked for (a lethal blow this frame) goes its own way.
    if (m_state.IsStatePending() && IsDeathStateId(m_state.GetPendingState())) return;
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    // Without rooms nothing marks the arena's edges: only a fall far below where its fighters
    // start is out, and a fighter standing on something down there is not falling out.
    const bool out = camera->GetRoomCount() == 0 ? IsBelowRoomlessArena(GetPosition()) && !IsOnGround()
                                                 : IsBeyondBlastBounds(camera->GetBoundsOverride(), GetPosition());
    if (out) FallOutOfLevel(false);
}

void btPlayer::UpdateRecoveryBlink(f32 dt) {
    if (!m_blinkOn || dt == 0.0f) return;
    if (m_recoveryWindow <= 0.0f) {
        // The window is over: the sprite shows for good.
        m_blinkOn = false;
        m_blinkPhaseTime = 0.0f;
        if (m_anim) m_anim->SetVisible(true);
        return;
    }
    m_blinkPhaseTime -= dt;
    if (m_blinkPhaseTime > 0.0f) return;
    m_blinkPhaseTime = kRecoveryBlinkStep;
    if (m_anim) m_anim->ToggleVisible();
}

void btPlayer::PostUpdate(f32 dt) {
    Player::PostUpdate(dt);
    if (dt != 0.0f || !m_replacePending || !m_anim) return;
    // A frozen frame after a move still shows the sprite at its new place, at its drawn size.
    f32 scale = 1.0f;
    if (IsDoubleSize()) scale *= kFormDoubleScale;
    if (g_sessionManager.IsFlagSet(kFormSessionFlag_Giant)) scale *= kFormGiantScale;
    GetTransform().SetScale(GetTransform().GetScale() * scale);
    m_anim->SetVisible(true);
    m_anim->Update(0.0f);
    GetTransform().SetScale(GetTransform().GetScale() * (1.0f / scale));
}

void btPlayer::UpdateFlash(f32) {
    // The flash component runs with the fighter's other components; this only starts and stops
    // the charge flash on it.
    if (!m_paletteFlash || !m_hasChargeAttack) return;
    const int32 state = m_state.GetState();
    const bool charged = m_charge >= m_chargeTime && !m_combat.IsDead() && !IsInDeathState() && !m_fairyForm &&
                         m_invulnTime <= 0.0f && !IsNoChargeFlashState(state);
    if (charged) {
        if (!m_paletteFlash->IsPlaying(m_chargeFlashPreset))
            m_paletteFlash->PlayPreset(m_chargeFlashPreset, false, -1.0f);
    } else if (m_paletteFlash->IsPlaying(m_chargeFlashPreset)) {
        m_paletteFlash->StopFlash(m_chargeFlashPreset, true);
    }
}

void btPlayer::ResetForRespawn() {
    ResetToIdle();
    m_speedX = 0.0f;
    StopKnockback();
    ResetAirActions();
    m_fallingByte = false;
}

void btPlayer::RefreshFlash() {
    if (m_paletteFlash) m_paletteFlash->Update(1.0f);
}

void btPlayer::OffsetStoredPositions(const tbVector3& offset) {
    ShiftHistoryAndFollowers(offset);
    if (m_animTrail) {
        m_animTrail->Shift(offset);
        m_animTrail->Update(0.0f);
    }
    Player::OffsetStoredPositions(offset);
}

void btPlayer::OffsetStoredPositionsWithCarried(const tbVector3& offset) {
    Player::OffsetStoredPositions(offset);
    for (tbActorRef& carried : m_carried) {
        if (tbActor* actor = carried.Get()) actor->SetPosition(actor->GetPosition() + offset);
    }
    SetPosition(GetPosition(), false);
    if (m_sensorBody) m_sensorBody->SetPosition(GetPosition());
    if (m_brain) m_brain->OnTeleported();
    m_replacePending = true;
    if (m_anim) m_anim->Update(0.0f);
}

void btPlayer::DestroyAttachedEffects() {
    for (tbActorRef& carried : m_carried) {
        if (tbActor* actor = carried.Get()) actor->Destroy();
    }
    tbEnv* env = GetEnv();
    if (!env || !env->GetRootActor()) return;
    // Every effect that follows the fighter goes with it, however many there are.
    env->GetRootActor()->GetChildren().ForEach<tbActor>([this](tbActor* actor) {
        auto* effect = actor->GetTypeKey() == AnimEffect::kTypeKey ? static_cast<AnimEffect*>(actor) : nullptr;
        if (effect && effect->GetFollowed() == this && !effect->IsDestroyPending()) effect->Destroy();
    });
}

void btPlayer::ShowPaletteFor(f32 seconds, int32 palette) {
    m_paletteShowTime = seconds > 0.0f ? seconds : kFormPaletteDefaultTime;
    if (m_paletteIndex == kFixedPalette || !m_anim) return;
    if (PaletteManager::Exists()) {
        if (const tbTexture* texture =
                PaletteManager::GetInstance()->GetPalette(palette < 0 ? kFormPaletteDefault : palette, true))
            m_anim->GetRenderObject().m_palette = texture;
    }
    m_anim->SetFlashValue(0.0f);
    GetLightning().SetEnabled(false);
}

void btPlayer::EndLineUp() {
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
    if (state == kStateSettle || state == kStateLineUp || state == kStateLineUpTaunt)
        RequestState(m_fairyForm ? kStateFairyFly : kStateIdle);
    if (m_trailWanted && m_animTrail && !m_animTrail->IsEnabled()) {
        m_animTrail->ResetFrames();
        m_animTrail->SetEnabled(true);
    }
}

void btPlayer::UpdateAIAttackTimes(f32 dt) { m_attacks.UpdateRowTimes(this, dt); }

// --- The controller flash ----------------------------------------------------------------

void btPlayer::StartControllerFlash(bool forced) {
    m_controllerFlashTime = kFormFlashStep;
    m_controllerFlashForced = forced;
    m_controllerFlashBlinks = 0;
}

void btPlayer::UpdateControllerFlash() {
    const bool held = m_lightClaimed;
    m_lightClaimed = false;
    if (m_controllerFlashTime > 0.0f || m_controllerFlashForced) {
        const bool reduced = (g_saveRecord.uScreenEffectType & kFormReducedFlashing) != 0;
        const int32 blink =
            m_controllerFlashBlinks < kFormFlashColorCount ? m_controllerFlashBlinks : kFormFlashColorCount - 1;
        m_controllerFlashColor = kFormFlashColors[reduced ? kFormFlashColorCount - 1 : blink];
        if (m_controllerFlashBlinks < kFormFlashBlinks) {
            m_controllerFlashTime -= GetDeltaTime();
            if (m_controllerFlashTime <= 0.0f) {
                m_controllerFlashTime = kFormFlashStep;
                ++m_controllerFlashBlinks;
                ControllerLight::SetColorAll(m_controllerFlashColor, kFormLightPriority);
                if (!m_controllerFlashForced) RestoreSlotLights(m_screen);
            }
        }
        if (m_controllerFlashBlinks >= kFormFlashBlinks || m_controllerFlashForced) {
            BattleManager* battle = GetBattle();
            const int32 owner = battle ? battle->GetLightSlot() : -1;
            if (battle && (owner < 0 || owner == m_playerIndex ||
                           FormLightStrength(m_controllerFlashColor) >= FormLightStrength(battle->GetLightColor()))) {
                battle->SetLight(m_playerIndex, m_controllerFlashColor);
                m_lightClaimed = true;
            } else {
                m_controllerFlashBlinks = 0;
            }
        }
    }
    if (held && !m_lightClaimed) {
        RestoreSlotLights(m_screen);
        BattleManager* battle = GetBattle();
        if (battle && battle->GetLightSlot() == m_playerIndex) battle->SetLight(-1, 0);
    }
}

// --- The time slow ----------------------------------------------------------------------------

void btPlayer::SetTimeSlow(bool on, f32 value) {
    const auto slowed = [this](const btPlayer* other) {
        return other != this && (other->IsExitingStage() || other->GetTeam() != GetTeam());
    };
    if (on) {
        ++m_ownTimeSlows;
        if (m_screen) {
            m_screen->SetSlowMotionTimer(value);
            m_screen->SetTimeScale(kFormTimeSlowScale);
        }
        ForEachFighter(m_screen, [&](btPlayer* other) {
            if (slowed(other)) ++other->m_slowedCount;
        });
        return;
    }
    const int32 own = m_ownTimeSlows;
    ForEachFighter(m_screen, [&](btPlayer* other) {
        if (slowed(other)) {
            // A fighter that joined after the slow began was never counted.
            other->m_slowedCount = other->m_slowedCount > own ? other->m_slowedCount - own : 0;
        } else if (other->GetTeam() == GetTeam() && other->m_slowedCount == 0) {
            other->ClearFlag(kFlag_UnscaledTime);
        }
    });
    m_ownTimeSlows = 0;
}
