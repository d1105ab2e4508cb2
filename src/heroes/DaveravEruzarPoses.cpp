#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/ShadowRuzezeComponent.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbTexture.h"
#include "player/PlayerHUD.h"
#include "scene/tbStateComponent.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kPoseHubState = 117;
constexpr int32 kPoseType_Pet = 318;
constexpr int32 kPoseMaxPets = 32;
constexpr f32 kPosePetAhead = 0.5f;
constexpr f32 kPosePetHalfWidth = 0.4f;
constexpr f32 kPoseHeroAhead = 1.8f;
constexpr f32 kPoseHeroHalfWidth = 0.5f;
constexpr f32 kPosePetHeight = 3.2f;
constexpr f32 kPoseDanceWindow = 1.5f;
constexpr uint32 kPoseDanceCurve = 17;
constexpr uint32 kPoseDanceStepCurve = 40;
constexpr f32 kPoseDanceStep = 6.0f;
constexpr f32 kPoseDanceProbe = 0.3f;
constexpr int32 kPoseDanceSetting = 1;
constexpr f32 kPoseShakeTime = 0.075f;
constexpr int32 kPoseMaxHudTexts = 50;
constexpr int32 kPoseMaxHudAnims = 16;
constexpr uint32 kPoseWhite = 0xffffffffu;
constexpr uint32 kPoseBlinkTint = 0x80ffffffu;

/// The scene palette of each emotion; the hero takes the remapped form of the same index.
constexpr int32 kEmotionScenePalettes[DaveravEruzar::kEmotionCount] = {450, 519, 520, 521, 522, 523, 451};
constexpr const char* kEmotionLayers[] = {"PF",   "PF_SOFT", "PF_BG", "PF_BG_Black", "BG",   "EMO1",
                                          "EMO2", "EMO3",    "EMO4",  "EMO5",        "EMO6", "EMO7"};

const tbTexture* PosePalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// The pet's state as its state component tells it; a pet without one counts as resting.
int32 PetState(const tbActor* pet) {
    const auto* state = pet->FindComponent<tbStateComponent>();
    return state ? state->GetState() : 0;
}

/// The sprites and texts of a HUD that follow the scene's emotion.
void PaintHud(gkEnv* screen, int32 playerIndex, const tbTexture* palette, int32 scenePalette) {
    auto* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(playerIndex)) : nullptr;
    if (!hud) return;
    tbComponent* anims[kPoseMaxHudAnims] = {};
    const uint32 animCount = hud->FindComponents(kPoseMaxHudAnims, anims, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < animCount; ++i) {
        if (palette) static_cast<tbAnimComponent*>(anims[i])->GetRenderObject().m_palette = palette;
    }
    if (scenePalette < 0 || !PaletteManager::Exists()) return;
    const uint32 colour =
        PaletteManager::GetInstance()->MapColorThrough(kPoseWhite, DaveravEruzar::kEmotionSourcePalette, scenePalette);
    tbComponent* texts[kPoseMaxHudTexts] = {};
    const uint32 textCount = hud->FindComponents(kPoseMaxHudTexts, texts, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < textCount; ++i) static_cast<tbTextComponent*>(texts[i])->SetColor(colour);
}

void PaintCompanion(ShadowRuzezeComponent* companion, const tbTexture* palette) {
    if (companion && palette) companion->SetPalette(palette);
}

/// One colour moved `index`/6 of the way toward its sepia form, channel by channel (truncated
/// toward zero); the alpha byte is kept.
uint32 BlendTowardSepia(uint32 colour, int32 index) {
    const uint32 sepia = ControllerLight::ToSepia(colour);
    uint32 out = colour & 0xff000000u;
    for (int32 shift = 0; shift < 24; shift += 8) {
        const int32 from = int32((colour >> shift) & 0xffu);
        const int32 to = int32((sepia >> shift) & 0xffu);
        int32 value = from + int32(f32(to - from) * f32(index) / 6.0f);
        value = value < 0 ? 0 : (value > 255 ? 255 : value);
        out |= uint32(value) << shift;
    }
    return out;
}

}  // namespace

// --- Down-held poses ---------------------------------------------------------------------------------------

void DaveravEruzar::OnDownHeld(f32 time, bool up) {
    (void)time;
    if (up || m_iconMode || !m_anim) return;
    // The base hands the down pose's sequence time; the poses count the seconds held.
    if (CanStartDownPose(m_downPoseTime) && !m_poseByte) {
        if (tbGameFlow::GetState() == kPoseHubState && GetEnv()) {
            tbActor* pets[kPoseMaxPets] = {};
            const uint32 count = GetEnv()->FindActorsByType(kPoseMaxPets, pets, kPoseType_Pet);
            const f32 heroX = GetPosition().x + kPoseHeroAhead * Facing();
            for (uint32 i = 0; i < count; ++i) {
                const tbActor* pet = pets[i];
                if (!pet || PetState(pet) != 0) continue;
                const f32 petX = pet->GetPosition().x + kPosePetAhead * (pet->IsFacingRight() ? 1.0f : -1.0f);
                if (std::fabs(petX - heroX) >= kPosePetHalfWidth + kPoseHeroHalfWidth) continue;
                if (std::fabs(pet->GetPosition().y - GetPosition().y) >= kPosePetHeight) continue;
                m_anim->PlaySequence("petIntro", 1 + int32(tbRandom::Next() % 2u), 1.0f, true);
                m_poseByte = true;
                m_downPoseActive = true;
                return;
            }
        }
        if ((m_armourBits & kArmourBit_ArmsCrossed) != 0) {
            const bool danceLook = m_armor == kArmour_Costume &&
                                   BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex) != kPoseDanceSetting;
            if (danceLook && !m_danceLook && m_danceTimer > 0.0f && tbFileReader::IsAvailable(kDanceBundle)) {
                StartDance();
            } else {
                m_anim->PlaySequence("idleDownArmsCrossedIntro", 1, 1.0f, true);
                m_danceTimer = 0.0f;
            }
            m_poseByte = true;
            m_downPoseActive = true;
            return;
        }
    }
    if (m_poseByte) return;
    if (m_armor != kArmour_Fancy) {
        if (!m_anim->IsPlaying("idleDownArmsCrossed")) Player::OnDownHeld(time, up);
        return;
    }
    if (m_anim->IsPlaying("idleFancy")) {
        m_poseByte = true;
        m_downPoseActive = true;
        m_anim->SetSequenceByName("idleDownFancy");
        m_anim->SetFrame(0);
    }
}

void DaveravEruzar::OnDownReleased() {
    if (!m_poseByte) {
        m_danceTimer = kPoseDanceWindow;
    } else if (m_danceLook) {
        EndDance();
    } else if (m_armor == kArmour_Fancy) {
        if (m_anim && m_anim->IsPlaying("idleDownFancy")) m_anim->SetSequenceByName("idleFancy");
    } else {
        m_danceTimer = kPoseDanceWindow;
    }
    m_poseByte = false;
    Player::OnDownReleased();
}

void DaveravEruzar::StartDance() {
    m_danceTween.m_begin = 0.0f;
    m_danceTween.m_change = 1.0f;
    m_danceTween.Start(kPoseDanceCurve, kPoseDanceWindow);
    m_anim->SetAnimResource(kDanceBundle);
    RefreshPalette();
    m_anim->PlaySequence("dance", -1, 1.0f, true);
    m_danceTimer = 0.0f;
    m_danceLook = true;
    if (m_companion && m_companion->GetAnim()) m_companion->GetAnim()->SetAnimResource(kDanceBundle);
}

void DaveravEruzar::EndDance() {
    const char* bundle = GetBundlePath(m_playerIndex);
    if (m_anim) {
        m_anim->SetAnimResource(bundle);
        m_anim->PlaySequence("idle", -1, 1.0f, true);
    }
    if (tbAnimComponent* anim = m_companion ? m_companion->GetAnim() : nullptr) {
        anim->SetAnimResource(bundle);
        anim->PlaySequence("idle", -1, 1.0f, true);
    }
    m_danceLook = false;
    RefreshPalette();
    m_danceTimer = 0.0f;
}

void DaveravEruzar::UpdateIdlePoses(f32 dt) {
    if (!m_poseByte || !m_anim) return;
    if (m_anim->HasFinished("petIntro")) {
        m_anim->PlaySequence("pet", -1, 1.0f, true);
        return;
    }
    if (m_anim->HasFinished("idleDownArmsCrossedIntro")) {
        m_anim->PlaySequence("idleDownArmsCrossed", -1, 1.0f, true);
        return;
    }
    if (!m_anim->IsPlaying("dance") || !m_hasControl) return;
    const bool forward = m_anim->GetBoolNode("move_fwd", false);
    const bool back = !forward && m_anim->GetBoolNode("move_back", false);
    if (!forward && !back) {
        m_danceTween.m_begin = 0.0f;
        m_danceTween.m_change = 1.0f;
        m_danceTween.Start(kPoseDanceStepCurve, kPoseDanceWindow);
        return;
    }
    m_danceTween.Update(dt);
    const f32 direction = forward ? Facing() : -Facing();
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    const tbVector3 from = GetPosition();
    if (world &&
        world->RayCastHit(from, from + tbVector3(kPoseDanceProbe * direction, 0.0f, 0.0f), kPhysCategory_Level)) {
        return;
    }
    const f32 step = (1.0f - m_danceTween.m_value) * kPoseDanceStep * direction;
    if (m_body) m_body->AddMovementX(step);
}

// --- Looks and palettes ------------------------------------------------------------------------------------

void DaveravEruzar::ApplyFancyLook() {
    if (m_armor != kArmour_Fancy || !m_anim) return;
    static const uint32 kRun = tbHash::HashString("runLoop");
    static const uint32 kIdle = tbHash::HashString("idle");
    static const uint32 kIdleDown = tbHash::HashString("idleDown");
    const auto swap = [this](uint32 from, const char* to, bool resetFrame) {
        if (!m_anim->IsPlayingHash(from) || !m_anim->HasSequence(to)) return;
        m_anim->SetSequenceByName(to);
        if (resetFrame) m_anim->SetFrame(0);
    };
    swap(kRun, "runFancy", false);
    swap(kIdle, "idleFancy", false);
    swap(kIdleDown, "idleDownFancy", true);
}

void DaveravEruzar::SetAnimPalette(const tbTexture* palette) {
    if (!palette) return;
    if (m_anim) m_anim->GetRenderObject().m_palette = palette;
    if (m_poseCopy) m_poseCopy->GetRenderObject().m_palette = palette;
}

void DaveravEruzar::RefreshPalette() {
    const int32 index = HeroTypeDefs::GetPaletteIndex(uint32(kHeroType), uint32(m_armor), m_playerIndex, true, -1);
    const tbTexture* palette = PosePalette(index);
    m_paletteIndex = index;
    if (palette && m_anim && m_anim->GetRenderObject().m_palette != palette) SetAnimPalette(palette);
}

void DaveravEruzar::ResetPalette() {
    const int32 index = HeroTypeDefs::GetPaletteIndex(uint32(kHeroType), uint32(m_armor), m_playerIndex, true, -1);
    if (m_paletteFlash) m_paletteFlash->SetPaletteIndex(index, true);
    RefreshPalette();
}

void DaveravEruzar::PrepareEmotionPalettes() {
    const tbTexture* current = PosePalette(kEmotionScenePalettes[kEmotionCount - 1]);
    PaintHud(m_screen, m_playerIndex, current, -1);
    PaintCompanion(m_companion, current);
    const tbTexture* hero = m_anim ? m_anim->GetRenderObject().m_palette : nullptr;
    const tbTexture* reference = PosePalette(kEmotionSourcePalette);
    for (int32 i = 1; i < kEmotionCount; ++i) {
        delete m_emotionPalettes[i - 1];
        m_emotionPalettes[i - 1] = nullptr;
        const tbTexture* target = PosePalette(kEmotionScenePalettes[i]);
        if (hero && reference && target)
            m_emotionPalettes[i - 1] = PaletteManager::BuildRemappedPalette(hero, reference, target);
    }
}

const tbTexture* DaveravEruzar::GetEmotionPalette(int32 index) const {
    return (index >= 1 && index < kEmotionCount) ? m_emotionPalettes[index - 1] : nullptr;
}

void DaveravEruzar::SetEmotion(int32 index) {
    if (index < 0 || index >= kEmotionCount) {
        tbLog("DaveravEruzar: emotion %d is not one of the %d; it is left unchanged\n", index, kEmotionCount);
        return;
    }
    m_emotion = index;
    if (tbLayerManager* layers = m_screen ? m_screen->GetLayerManager(0) : nullptr) {
        for (const char* name : kEmotionLayers) {
            const int32 layer = layers->GetLayerIndex(name);
            if (layer >= 0) layers->SetLayerPaletteSwap(layer, uint32(index));
        }
    }
    if (index == 0) {
        RefreshPalette();
    } else {
        SetAnimPalette(m_emotionPalettes[index - 1]);
    }
    const int32 scene = kEmotionScenePalettes[index];
    const tbTexture* scenePalette = PosePalette(scene);
    PaintHud(m_screen, m_playerIndex, scenePalette, scene);
    PaintCompanion(m_companion, scenePalette);
    uint32 light = ControllerLight::GetDefaultColor();
    gkEnv::GetLevelLightColor(kPoseHubState, &light);
    ControllerLight::SetDefaultColor(BlendTowardSepia(light, index), true);
}

// --- Shakes and tints --------------------------------------------------------------------------------------

void DaveravEruzar::UpdateJitter(f32 dt, f32 amplitude, f32 minPause, f32 maxPause) {
    if (!m_anim) return;
    if (!m_jitterShaking) {
        m_jitterTimer -= dt;
        if (m_jitterTimer > 0.0f) return;
        m_jitterShaking = true;
        m_jitterTimer = kPoseShakeTime;
        m_jitterBase = m_anim->GetOffset();
    }
    m_jitterTimer -= dt;
    if (m_jitterTimer <= 0.0f) {
        m_jitterShaking = false;
        m_jitterOffset = 0.0f;
        m_jitterTimer = tbRandom::RangeF(minPause, maxPause);
    } else {
        m_jitterOffset = tbRandom::RangeF(-amplitude, amplitude);
    }
    m_anim->SetOffset(m_jitterBase + tbVector3(m_jitterOffset, 0.0f, 0.0f));
}

void DaveravEruzar::UpdatePoseTint() {
    if (!m_poseCopy) return;
    // The copy blinks with the hero while his protection after a hit runs.
    m_poseCopy->GetRenderObject().m_tint = m_invulnBlinkTime > 0.0f ? kPoseBlinkTint : m_poseCopyTint;
}
