#include "cards/CardBossPowerPlate.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "objects/FloatingCrown.h"
#include "render/tbRenderPass.h"

namespace {

constexpr const char* kPowerPlateBundle = "cards/carder.anb";
constexpr const char* kPowerPlateSequence = "bossPowerPlate";
/// The body swap record whose path is the player hero's portrait bundle.
constexpr int32 kHeroPortraitRecord = 48;
/// The body swap setting of the player that puts the crown on the portrait.
constexpr int32 kCrownSetting = 5;
constexpr int32 kCrownSettingShown = 2;
constexpr int32 kKingSessionFlag = 258;

const tbVector3 kBossPortraitOffset(0.8f, -2.4f, -0.3f);
const tbVector3 kHeroPortraitOffset(-0.8f, -2.4f, -0.3f);
const tbVector3 kResearchOffset(0.9f, -3.0f, -8.0f);
const tbVector3 kResearchStep(0.2f, 0.1f, 0.0f);
const tbVector3 kResearchParticles(-2.1f, 3.9f, -0.8f);

struct PlateExtras {
    int32 count;
    tbVector3 offsets[CardBossPowerPlate::kMaxExtras];
};

/// The portrait and its company by boss kind (index 0 unused).
struct BossPlateRow {
    const char* portrait;
    PlateExtras extras;
};
const BossPlateRow kBossPlateRows[] = {
    {nullptr, {0, {}}},
    {"NPCs/doderUvedirActorZova.anb", {0, {}}},
    {"NPCs/devoveVudiZova.anb", {0, {}}},
    {"NPCs/direWolfCardBoss.anb", {2, {tbVector3(-0.3f, -2.4f, -0.2f), tbVector3(1.9f, -2.4f, -0.4f)}}},
    {"NPCs/miniGameRuzezeZova.anb", {2, {tbVector3(0.8f, 2.4f, -0.4f), tbVector3(0.8f, 3.2f, -0.4f)}}},
    {"NPCs/cardiaEsper.anb", {0, {}}},
};

// Sound events of the plate.
constexpr int32 kSound_FirstBossSummon = 106;
constexpr int32 kSound_FirstBossLeaves = 104;
constexpr int32 kSound_ResearchRaise = 572;
constexpr int32 kSound_ResearchClose = 172;
constexpr int32 kSound_ResearchParticles = 574;
constexpr int32 kSound_WolfHowl = 454;

}  // namespace

const char* CardBossPowerPlate::BossPortrait(int32 kind) {
    return IsBossKind(kind) ? kBossPlateRows[kind].portrait : nullptr;
}

CardBossPowerPlate::CardBossPowerPlate(int32 kind)
    : m_kind(kind), m_hold(IsCheatKind(kind) ? kHoldCheat : kHoldFirstBoss), m_state(this) {
    AddComponent(&m_transform, false);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    const bool boss = IsBossKind(kind);
    m_plate = MakeSprite(kPowerPlateBundle, kPowerPlateSequence, tbVector3(), IsCheatKind(kind));
    if (boss) {
        const BossPlateRow& row = kBossPlateRows[kind];
        m_portrait = MakeSprite(row.portrait, nullptr, kBossPortraitOffset, true);
        for (int32 i = 0; i < row.extras.count; ++i)
            m_extras[i] = MakeSprite(row.portrait, nullptr, row.extras.offsets[i], true);
        if (kind == 2) {
            m_research = MakeSprite(row.portrait, nullptr, kResearchOffset, true);
            Play(m_research, "researchEffectIdle");
            m_research->SetSpeed(0.0f);
            m_research->SetVisible(false);
        }
    } else if (IsCheatKind(kind)) {
        const char* bundle = BodySwap::GetVariantPath(kHeroPortraitRecord, 0);
        m_portrait = MakeSprite(bundle, nullptr, kHeroPortraitOffset, false);
        const int32 palette =
            HeroTypeDefs::GetPaletteIndex(g_saveSlot.uPlayerType, g_saveSlot.uPlayerArmor, 0, true, -1);
        if (palette >= 0) MenuAnim::SetPalette(m_portrait, palette);
        const bool king = g_sessionManager.IsFlagSet(kKingSessionFlag);
        if (BodySwap::GetVariantSetting(kCrownSetting, 0) == kCrownSettingShown || king) {
            m_crown =
                new FloatingCrown(m_portrait, nullptr, king ? FloatingCrown::kKind_Mask : FloatingCrown::kKind_Baron);
            if (m_crown->GetAnim()) m_crown->GetAnim()->SetRenderPass(&passWorld);
            m_crown->SetShown(true);
            AddComponent(m_crown, true);
        }
    }
    m_state.SetState(kState_ComingIn, true);
}

CardBossPowerPlate::~CardBossPowerPlate() = default;

tbAnimComponent* CardBossPowerPlate::MakeSprite(const char* bundle, const char* sequence, const tbVector3& offset,
                                                bool mirrored) {
    tbAnimComponent* anim = MenuAnim::Make(&passWorld, bundle, sequence, offset);
    anim->SetFollowTarget(&m_transform, tbTransformFollowerComponent::kFollow_Position);
    anim->SetOffset(offset);
    anim->SetScale(tbVector3(mirrored ? -1.0f : 1.0f, 1.0f, 1.0f));
    AddComponent(anim, true);
    return anim;
}

void CardBossPowerPlate::Play(tbAnimComponent* anim, const char* sequence, int32 loops) {
    if (anim && anim->HasSequence(sequence)) anim->PlaySequence(sequence, loops, 1.0f, true);
}

void CardBossPowerPlate::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void CardBossPowerPlate::Update(float dt) {
    UpdateComponents(dt);
    m_transform.SetPosition(m_current);
}

void CardBossPowerPlate::OnEnterState() {
    const f32 d = Side() * kSlideFrom;
    switch (m_state.GetState()) {
        case kState_ComingIn:
            m_from = tbVector3(d, 0.0f, kDepth);
            m_to = tbVector3(Side() * kSlideTo, 0.0f, kDepth);
            m_current = m_from;
            m_slide.Start(kTweenCurve_OutQuad, kSlideTime);
            if (m_kind >= 2 && m_kind <= 5) m_hold = kHoldBoss;
            switch (m_kind) {
                case 1:
                case 2: Play(m_portrait, "laugh"); break;
                case 3:
                    Play(m_portrait, "idle");
                    for (tbAnimComponent* wolf : m_extras) Play(wolf, "idle");
                    break;
                case 4:
                    Play(m_portrait, "idle");
                    for (tbAnimComponent* extra : m_extras) Play(extra, "rope");
                    break;
                case 5: Play(m_portrait, "idleAir"); break;
                default:
                    if (IsCheatKind(m_kind)) Play(m_portrait, "timeOut");
                    break;
            }
            break;
        case kState_Shown:
            switch (m_kind) {
                case 1:
                    Play(m_portrait, "summonStanding");
                    PlaySound(kSound_FirstBossSummon);
                    break;
                case 2:
                    Play(m_portrait, "laughArmRaised");
                    if (m_research) {
                        Play(m_research, "researchEffectIdle");
                        m_research->Update(0.0f);
                        m_research->SetVisible(true);
                    }
                    PlaySound(kSound_ResearchRaise);
                    break;
                case 3:
                case 4:
                    Play(m_portrait, "idle");
                    Play(m_extras[0], "rope");
                    break;
                default:
                    if (IsCheatKind(m_kind)) Play(m_portrait, "cardSpecialIntro", 1);
                    break;
            }
            break;
        case kState_GoingOut:
            m_from = m_current;
            m_to.x = d;
            m_slide.Start(kTweenCurve_InQuad, kSlideTime);
            switch (m_kind) {
                case 1:
                    Play(m_portrait, "laugh");
                    PlaySound(kSound_FirstBossLeaves);
                    break;
                case 2: Play(m_portrait, "laugh"); break;
                case 3:
                    Play(m_portrait, "idle");
                    for (tbAnimComponent* wolf : m_extras) Play(wolf, "idle");
                    break;
                case 4:
                    Play(m_portrait, "idle");
                    Play(m_extras[0], "rope");
                    break;
                case 5: Play(m_portrait, "idle"); break;
                default:
                    if (IsCheatKind(m_kind)) Play(m_portrait, "timeOut");
                    break;
            }
            break;
        default: break;
    }
}

void CardBossPowerPlate::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_ComingIn:
            m_slide.Update(m_state.GetDeltaTime());
            m_current = m_from + (m_to - m_from) * m_slide.m_value;
            if (t > m_hold) m_state.SetState(kState_Shown);
            break;
        case kState_Shown:
            if (IsCheatKind(m_kind)) {
                if (m_portrait && m_portrait->IsPlaying("cardSpecialIntro") && m_portrait->GetLoopsRemaining() == 0)
                    Play(m_portrait, "cardSpecialIdle");
            } else if (m_kind == 1) {
                if (m_state.PassedTime(2.5f)) Play(m_portrait, "laugh");
            } else if (m_kind == 3) {
                if (m_state.PassedTime(0.01f)) {
                    Play(m_extras[1], "howl", 1);
                    PlaySound(kSound_WolfHowl);
                }
                if (m_state.PassedTime(0.3f)) Play(m_portrait, "howl", 1);
                if (m_state.PassedTime(0.6f)) Play(m_extras[0], "howl", 1);
            } else if (m_kind == 2) {
                if (m_state.PassedTime(0.5f)) {
                    if (m_research) {
                        Play(m_research, "researchEffectEnd", 1);
                        m_research->SetOffset(m_research->GetOffset() + kResearchStep);
                    }
                    Play(m_portrait, "laughHandClosed");
                    PlaySound(kSound_ResearchClose);
                }
                if (m_research && m_research->IsVisible() && m_research->IsPlaying("researchEffectEnd") &&
                    m_research->GetLoopsRemaining() == 0) {
                    m_research->SetVisible(false);
                    DebrisEffect::SpawnResearchBurst(m_boardEnv, kBossPortraitOffset + m_current + kResearchParticles,
                                                     &passWorld);
                    PlaySound(kSound_ResearchParticles);
                }
                if (m_state.PassedTime(4.0f)) Play(m_portrait, "laugh");
            }
            break;
        case kState_GoingOut:
            m_slide.Update(m_state.GetDeltaTime());
            m_current = m_from + (m_to - m_from) * m_slide.m_value;
            if (m_slide.IsDone()) m_state.SetState(kState_Gone);
            break;
        default: break;
    }
}
