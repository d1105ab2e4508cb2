#include "cards/CardGameCard.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <utility>

#include "anim/tbAnimComponent.h"
#include "cards/CardDataManager.h"
#include "cards/CardScarab.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "math/tbBezierCurve.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kCarder = "cards/carder.anb";
constexpr const char* kCheater = "cards/cardCheater.anb";
constexpr const char* kBombBundle = "cards/bombIcon.anb";
constexpr int32 kFirstPseudo = -2;
constexpr int32 kLastPseudo = -11;
constexpr int32 kPseudoCount = 10;
constexpr uint32 kCardColoursBit = 0x4;
constexpr f32 kNoTargetCoord = -1000.0f;
constexpr f32 kDealDepth = 8.0f;
constexpr f32 kLowerDealDepth = 5.0f;
constexpr f32 kCardBlinkTime = 0.4f;
constexpr f32 kBlinkPeriod = 0.13333334f;
constexpr f32 kBlinkHalf = 0.06666667f;
constexpr int32 kCountdownStart = 3;

// Sound events of the card.
constexpr int32 kSound_Discard = 699;
constexpr int32 kSound_Flip = 700;
constexpr int32 kSound_Deal = 709;
constexpr int32 kSound_BumkelTransform = 94;
constexpr int32 kSound_BumkelTransformB = 249;
constexpr int32 kSound_FlipMid = 806;
constexpr int32 kSound_RockLand = 138;
constexpr int32 kSound_MoveLand = 387;
constexpr int32 kSound_Countdown = 372;

struct PseudoRow {
    int32 id;
    const char* name;
    const char* face;
    const char* textKey;
};
constexpr PseudoRow kPseudoRows[kPseudoCount] = {
    {-2, "cheat1", "oneTurnHand", "cheat_card_1_name"},
    {-3, "cheat2", "allGemsFlip", "cheat_card_2_name"},
    {-4, "cheat3", "bumkelTransmute", "cheat_card_3_name"},
    {-5, "unknown", "cardBack", "card_unknown"},
    {-6, "square", "openSquare", "square"},
    {-7, "square", "rock", "rock"},
    {-8, "square", "frameInfoPit", "frameInfoPit"},
    {-9, "square", "tableGem", "tableGem"},
    {-10, "square", "frameInfoGraveyard", "frameInfoGraveyard"},
    {-11, "square", "frameInfoActive", "frameInfoActive"},
};

struct PseudoTable {
    CardRecord records[kPseudoCount];
    PseudoTable() : records() {
        for (int32 i = 0; i < kPseudoCount; ++i) {
            const PseudoRow& row = kPseudoRows[i];
            CardRecord& r = records[i];
            r.nameHash = tbHash::HashString(row.name);
            r.type = row.id;
            r.portraitBundle = uint32(row.id >= -4 ? -3 : -2);
            r.faceAnimHash = tbHash::HashString(row.face);
            r.nameTextKey = tbHash::HashString(row.textKey);
        }
    }
};
const PseudoTable& Pseudo() {
    static const PseudoTable s_table;
    return s_table;
}

// Palette replacements of the card colours option.
struct PaletteSwap {
    int32 from, to;
};
constexpr PaletteSwap kColourSwaps[] = {{447, 715}, {448, 716}, {661, 717}, {648, 718}, {649, 719}, {662, 720}};

int32 ApplyCardColours(int32 palette) {
    if ((g_saveRecord.uScreenEffectType & kCardColoursBit) == 0) return palette;
    for (const PaletteSwap& swap : kColourSwaps) {
        if (swap.from == palette) return swap.to;
    }
    return palette;
}

bool Near(f32 a, f32 b) { return std::fabs(a - b) < 0.001f; }

tbVector3 Lerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

const char* const kCardArrowSequence[kCardArrowKindCount] = {"arrows", "arrowSpecial", "", "arrowTriple",
                                                             "arrowConveyor"};
const char* const kBadgeSequence[kCardAbilityCount] = {"cardPropSwitchH", "cardPropSwitchV", "cardPropSlammer",
                                                       "cardPropGraveWalker", "cardPropFan"};

}  // namespace

f32 CardGameCard::s_cardDepth = 8.0f;

// ---- creation ----------------------------------------------------------------------------------

CardGameCard* CardGameCard::CreateForMatch(CardGameManager* manager, int32 handIndex, const Placement& placement,
                                           bool fancyAllowed) {
    if (placement.cardId < kId_Blank || placement.cardId == kId_None) return nullptr;
    return new CardGameCard(manager, nullptr, handIndex, placement, fancyAllowed);
}

CardGameCard* CardGameCard::CreateForHolder(CardDeckManager* holder, int32 cardId, bool fancyAllowed) {
    if (cardId < kId_Blank || cardId == kId_None) return nullptr;
    return new CardGameCard(nullptr, holder, -1, {cardId, 0, 0, 0, false}, fancyAllowed);
}

CardGameCard* CardGameCard::Create(int32 cardId, bool fancyAllowed) {
    return CreateForHolder(nullptr, cardId, fancyAllowed);
}

CardGameCard::CardGameCard(CardGameManager* manager, CardDeckManager* holder, int32 handIndex,
                           const Placement& placement, bool fancyAllowed)
    : m_handIndex(handIndex), m_state(this), m_pManager(manager), m_pHolder(holder), m_cardData(nullptr),
      m_moveTarget(kNoTargetCoord, kNoTargetCoord, 0.0f), m_fancyAllowed(fancyAllowed), m_block(), m_depth(s_cardDepth),
      m_pass(&passWorld) {
    m_block.cardId = placement.cardId == kId_Random ? RandomCardId(0, 4) : placement.cardId;
    m_block.owner = placement.owner;
    m_block.firstOwner = placement.firstOwner;
    m_block.placementValue = placement.value;
    m_block.placementFlag = placement.flag;
    for (int32& countdown : m_block.m_countdown) countdown = -1;
    m_block.m_turned = placement.firstOwner != placement.owner;
    AddComponent(&m_state, false);
    ApplyOwnerScale();
    ResolveRecord();

    const int32 id = m_block.cardId;
    const int32 palette = GetPlayerPalette();
    const char* frontSequence = nullptr;
    bool frontOwnPalette = false;
    switch (id) {
        case kId_OpenSquare: frontSequence = "openSquare"; break;
        case kId_Rock:
            frontSequence = "rock";
            frontOwnPalette = true;
            break;
        case kId_Pit:
            frontSequence = "pit";
            frontOwnPalette = true;
            break;
        case kId_GemSquare:
            frontSequence = "tableGem";
            frontOwnPalette = true;
            break;
        case kId_Graveyard:
            frontSequence = "frameInfoGraveyard";
            frontOwnPalette = true;
            break;
        case kId_Active:
            frontSequence = "frameInfoActive";
            frontOwnPalette = true;
            break;
        case kId_CheatHand:
        case kId_CheatGems:
        case kId_CheatTransmute: frontSequence = "cardFrontCheater"; break;
        default: break;
    }
    if (id >= 0 || id == kId_Unknown || frontSequence) {
        m_pFrontLayer = MakeLayer(kCarder, tbVector3(0.0f, 0.0f, 0.0f), true);
        if (frontSequence) {
            m_pFrontLayer->PlaySequence(frontSequence, -1, 0.0f, true);
        } else {
            PlayFront();
            m_pFrontLayer->SetSpeed(0.0f);
        }
        if (!frontOwnPalette) SetLayerPalette(m_pFrontLayer, palette);
    }
    m_pFaceLayer = MakeLayer(kCarder, tbVector3(0.0f, 0.0f, -0.1f), true);
    SetLayerPalette(m_pFaceLayer, palette);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (m_pHolder || !m_pManager) {
        BuildLayers();
        m_state.SetState(kState_Shown);
    } else {
        m_pFaceLayer->PlaySequence(SequenceName("cardBack", "cardBackFancy"), -1, 0.0f, true);
        m_state.SetState(kState_Deal);
    }
    m_initialBlock = m_block;
    m_savedBlock = m_block;
}

CardGameCard::~CardGameCard() { RemoveComponent(&m_state); }

void CardGameCard::ResolveRecord() {
    const int32 id = m_block.cardId;
    if (id >= 0 || id == kId_BlankFront || id == kId_Blank) {
        const int32 index = id >= 0 ? id : 0;
        m_cardData = g_cardData.IsLoaded() ? g_cardData.FindCard(index) : nullptr;
        if (!m_cardData) {
            tbLog("CardGameCard: card %d is not in the card data; it shows the mystery card\n", id);
            m_cardData = PseudoRecord(kId_Unknown);
        }
        return;
    }
    m_cardData = PseudoRecord(id);
    if (!m_cardData) {
        tbLog("CardGameCard: card %d is not in the card data; it shows the mystery card\n", id);
        m_cardData = PseudoRecord(kId_Unknown);
    }
    TB_ASSERT(m_cardData, "m_cardData");
}

const CardRecord* CardGameCard::PseudoRecord(int32 id) {
    if (id > kFirstPseudo || id < kLastPseudo) return nullptr;
    return &Pseudo().records[-id - 2];
}

int32 CardGameCard::CardCount() { return g_cardData.GetCardCount(); }

int32 CardGameCard::RandomCardId(int32 minSides, int32 maxSides) {
    // A large table draws among the cards that exist rather than stopping.
    int32 found[256];
    int32 count = 0;
    const int32 cards = CardCount();
    for (int32 card = 1; card < cards && count < 256; ++card) {
        int32 sides = 0;
        for (int32 side = 0; side < kCardSideCount; ++side)
            sides += g_cardData.GetCard(card).arrows[kCardArrow_Normal][side] != 0 ? 1 : 0;
        if (sides >= minSides && sides <= maxSides) found[count++] = card;
    }
    return count == 0 ? 0 : found[tbRandom::Next() % uint32(count)];
}

// ---- palettes and layers ------------------------------------------------------------------------

bool CardGameCard::IsFancy() const {
    return m_fancyAllowed && m_block.owner == 0 && ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyCards);
}

int32 CardGameCard::PaletteFor(int32 owner, bool fancyAllowed) {
    int32 palette = kPaletteSide0;
    if (owner == 1) {
        palette = kPaletteSide1;
    } else if (fancyAllowed && owner == 0 && ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyCards)) {
        palette = kPaletteFancy;
    }
    return ApplyCardColours(palette);
}

int32 CardGameCard::GraveyardPaletteFor(int32 owner, bool fancy) {
    return ApplyCardColours(owner == 1 ? 649 : (fancy ? 662 : 648));
}

tbAnimComponent* CardGameCard::MakeLayer(const char* bundle, const tbVector3& offset, bool followScale) {
    tbAnimComponent* layer = new tbAnimComponent(m_pass);
    layer->SetAnimResource(bundle);
    layer->SetFollowTarget(&m_transform, tbTransformFollowerComponent::kFollow_Position |
                                             (followScale ? tbTransformFollowerComponent::kFollow_Scale : 0u));
    layer->SetOffset(offset);
    layer->GetRenderObject().m_drawDepth = m_depth;
    AddComponent(layer, true);
    return layer;
}

void CardGameCard::SetLayerPalette(tbAnimComponent* layer, int32 palette) {
    if (!layer || !PaletteManager::Exists()) return;
    layer->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

const char* CardGameCard::SequenceName(const char* plain, const char* fancy) const { return IsFancy() ? fancy : plain; }

bool CardGameCard::IsFoil() const { return m_cardData && m_cardData->IsUnique(); }

void CardGameCard::PlayFront() {
    if (!m_pFrontLayer) return;
    const bool fancy = IsFancy(), foil = IsFoil();
    const char* name;
    if (m_block.m_onGem) {
        name = fancy ? (foil ? "cardFrontBGGemFoilFancy" : "cardFrontBGGemFancy")
                     : (foil ? "cardFrontBGGemFoil" : "cardFrontBGGem");
    } else {
        name = fancy ? (foil ? "cardFrontBGFoilFancy" : "cardFrontBGFramedFancy")
                     : (foil ? "cardFrontBGFoil" : "cardFrontBGFramed");
    }
    m_pFrontLayer->PlaySequence(name, 1, 1.0f, true);
}

void CardGameCard::RefreshFace() {
    if (!m_pFaceLayer || !m_cardData) return;
    const char* bundle = m_cardData->type > 0 ? m_cardData->GetPortraitBundle()
                                              : (m_cardData->type >= -4 && m_cardData->type <= -2 ? kCheater : kCarder);
    // A card the data gives no art shows the card sprites' own face.
    if (!bundle || !bundle[0]) bundle = kCarder;
    if (!m_pFaceLayer->IsFrameSet(bundle)) m_pFaceLayer->SetAnimResource(bundle);
    uint32 face = m_cardData->faceAnimHash;
    if (face == tbHash::HashString("cardBack")) face = tbHash::HashString(SequenceName("cardBack", "cardBackFancy"));
    m_pFaceLayer->PlaySequenceByHash(face, -1, 0.0f, true);
    SetLayerPalette(m_pFaceLayer, m_block.cardId == kId_Unknown ? GetPlayerPalette() : kPaletteArtBase);
}

void CardGameCard::BuildLayers() {
    if (m_layersBuilt || m_block.cardId == 0 || !m_cardData) return;
    RefreshFace();
    const int32 palette = GetPlayerPalette();
    for (int32 kind = 0; kind < kCardArrowKindCount; ++kind) {
        for (int32 side = 0; side < kCardSideCount; ++side) {
            const int32 value = m_cardData->arrows[kind][side];
            if (value == 0) continue;
            if (m_pArrowLayer[side]) {
                tbLog("Card %i: %s has too many arrows\n", m_block.cardId,
                      m_block.cardId > 0 ? m_cardData->GetName() : "");
                continue;
            }
            tbAnimComponent* arrow = MakeLayer(kCarder, tbVector3(0.0f, 0.0f, -0.2f), false);
            const char* sequence = kCardArrowSequence[kind];
            if (kind == kCardArrow_Normal)
                sequence = value <= 1 ? "arrows" : (value == 2 ? "doubleArrow" : "arrowTriple");
            arrow->PlaySequence(sequence, -1, 0.0f, true);
            SetLayerPalette(arrow, palette);
            m_pArrowLayer[side] = arrow;
            m_arrowRotation[side] = f32(side) * kHalfPi;
            const char* icon = nullptr;
            const char* iconBundle = kCarder;
            if (kind == kCardArrow_Bomb) {
                icon = "bomb_inactive";
                iconBundle = kBombBundle;
            } else if (kind == kCardArrow_Countdown) {
                icon = "arrowIconNumbers";
                m_block.m_countdown[side] = kCountdownStart;
            }
            if (icon) {
                tbAnimComponent* layer = MakeLayer(iconBundle, tbVector3(0.0f, 0.0f, -0.3f), false);
                layer->PlaySequence(icon, -1, 0.0f, true);
                SetLayerPalette(layer, palette);
                m_pIconLayer[side] = layer;
                PlaceIcon(side, m_arrowRotation[side]);
            }
        }
    }
    int32 badges = 0;
    for (int32 ability = 0; ability < kCardAbilityCount; ++ability) {
        if (m_cardData->abilities[ability] == 0) continue;
        int32 slot = badges == 0 ? 0 : 1;
        if (badges >= 2) {
            tbLog("Card %i: %s has too many abilities\n", m_block.cardId,
                  m_block.cardId > 0 ? m_cardData->GetName() : "");
            RemoveComponent(m_pAbilityLayer[1]);
            delete m_pAbilityLayer[1];
        }
        tbAnimComponent* badge = MakeLayer(kCarder, tbVector3(0.0f, 0.0f, -0.35f), false);
        badge->PlaySequence(kBadgeSequence[ability], -1, 0.0f, true);
        SetLayerPalette(badge, palette);
        m_pAbilityLayer[slot] = badge;
        if (badges == 0) {
            m_pBadgePlate = MakeLayer(kCarder, tbVector3(0.0f, 0.0f, -0.25f), false);
            m_pBadgePlate->PlaySequence("cardPropPlate", -1, 0.0f, true);
            SetLayerPalette(m_pBadgePlate, palette);
        }
        ++badges;
    }
    m_initialBlock = m_block;
    m_savedBlock = m_block;
    m_layersBuilt = true;
    UpdateLayers();
}

f32 CardGameCard::ArrowRotation(int32 side, uint32 flags) {
    f32 rotation = f32(side) * kHalfPi;
    if ((side == 1 || side == 3) && (flags & kFlag_MirrorH)) rotation += kPi;
    if ((side == 0 || side == 2) && (flags & kFlag_MirrorV)) rotation += kPi;
    return rotation;
}

tbVector3 CardGameCard::IconOffset(f32 r, bool wideBomb) {
    const f32 side = wideBomb ? 1.9f : 1.7f, far = wideBomb ? 3.9f : 3.5f;
    if (Near(r, 0.0f) || Near(r, kTwoPi)) return tbVector3(0.0f, 0.0f, 0.0f);
    if (Near(r, kHalfPi) || Near(r, kHalfPi * 5.0f)) return tbVector3(-side, -side, 0.0f);
    if (Near(r, kPi) || Near(r, 3.0f * kPi)) return tbVector3(0.0f, -far, 0.0f);
    return tbVector3(side, -side, 0.0f);
}

f32 CardGameCard::GetArrowRotation(int32 side) const { return m_arrowRotation[side]; }

void CardGameCard::PlaceIcon(int32 side, f32 rotation) {
    tbAnimComponent* icon = m_pIconLayer[side];
    if (!icon) return;
    const bool bomb = icon->IsFrameSet(kBombBundle);
    if (bomb) {
        if (!m_block.m_placed) {
            icon->PlaySequence(m_displayOnly ? "bomb_active" : "bomb_inactive", -1, 1.0f, false);
        } else if (!m_displayOnly && icon->IsPlaying("bomb_inactive")) {
            icon->PlaySequence("bomb_transform", 1, 1.0f, true);
        } else if (!m_displayOnly && icon->IsPlaying("bomb_explode")) {
            if (icon->GetLoopsRemaining() == 0) icon->PlaySequence("bomb_transform", 1, 1.0f, true);
        } else if (!icon->IsPlaying("bomb_transform")) {
            icon->PlaySequence("bomb_active", -1, 1.0f, false);
        }
        if (m_pArrowLayer[side]) m_pArrowLayer[side]->PlaySequence("arrowSpecial", -1, 0.0f, false);
    }
    if (icon->IsPlaying("arrowIconNumbers")) {
        // The countdown number stays in the middle and turns with its arrow instead.
        icon->SetOffset(tbVector3(0.0f, 0.0f, -0.3f));
        const tbVector3 at = IconOffset(rotation, false);
        icon->SetAngle(at.x == 0.0f && at.y == 0.0f ? 0.0f : (at.y < -2.0f ? kPi : (at.x < 0.0f ? kHalfPi : -kHalfPi)));
        return;
    }
    const tbVector3 at = IconOffset(rotation, icon->IsPlaying("arrowIconBombInactive"));
    icon->SetOffset(tbVector3(at.x, at.y, -0.3f));
}

void CardGameCard::UpdateLayers() {
    const int32 palette = GetPlayerPalette();
    (void)palette;
    for (int32 side = 0; side < kCardSideCount; ++side) {
        if (!m_pArrowLayer[side]) continue;
        if (m_cardData->arrows[kCardArrow_Conveyor][side] != 0)
            m_pArrowLayer[side]->PlaySequence("arrowConveyor", -1, 1.0f, false);
        m_arrowRotation[side] = ArrowRotation(side, m_block.flags);
        m_pArrowLayer[side]->SetAngle(m_arrowRotation[side]);
        m_pArrowLayer[side]->GetRenderObject().m_drawDepth = m_depth;
        PlaceIcon(side, m_arrowRotation[side]);
    }
    const bool faceShown = m_pFaceLayer && m_pFaceLayer->IsVisible();
    for (int32 side = 0; side < kCardSideCount; ++side) {
        const int32 countdown = m_block.m_countdown[side];
        if (countdown < 0) continue;
        const bool visible = (countdown >= 1 || m_flashTime[side] > 0.0f) && faceShown;
        if (m_pIconLayer[side]) {
            m_pIconLayer[side]->SetVisible(visible);
            if (visible) m_pIconLayer[side]->SetFrame(kCountdownStart - countdown);
        }
        if (m_pArrowLayer[side]) m_pArrowLayer[side]->SetVisible(visible);
    }
    tbAnimComponent* badge = m_pAbilityLayer[0];
    if (!badge || !m_pManager) return;
    const bool active = m_block.m_placed && !m_displayOnly;
    const int32* abilities = m_cardData->abilities;
    if (abilities[kCardAbility_Slammer])
        badge->PlaySequence(
            (!m_displayOnly && (m_block.flags & kFlag_SlammerUsed)) ? "cardPropSlammerInactive" : "cardPropSlammer", -1,
            1.0f, false);
    if (abilities[kCardAbility_Fan])
        badge->PlaySequence(active ? "cardPropFanInactive" : "cardPropFan", -1, 1.0f, false);
    const bool switchH = abilities[kCardAbility_SwitchH] != 0, switchV = abilities[kCardAbility_SwitchV] != 0;
    if (switchH && switchV && m_pAbilityLayer[1]) {
        badge->PlaySequence(active ? "cardPropSwitchV" : "cardPropSwitchComboInactive", -1, 1.0f, false);
        m_pAbilityLayer[1]->PlaySequence(active ? "cardPropSwitchH" : "cardPropSwitchComboInactive", -1, 1.0f, false);
    } else if (switchH) {
        badge->PlaySequence(active ? "cardPropSwitchH" : "cardPropSwitchHInactive", -1, 1.0f, false);
    } else if (switchV) {
        badge->PlaySequence(active ? "cardPropSwitchV" : "cardPropSwitchVInactive", -1, 1.0f, false);
    }
}

void CardGameCard::SetVisible(bool show, bool refreshNow) {
    const int32 state = m_state.GetState();
    const bool faceOnly = show && (state == kState_RockLanded || state == kState_MoveToSlot || state == kState_Reward ||
                                   (state == kState_Landing && m_pFaceLayer && m_pFaceLayer->GetLoopsRemaining() != 0));
    for (tbListNode* node = m_components.GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (!component->IsType(tbAnimComponent::GetStaticTypeId())) continue;
        tbAnimComponent* layer = static_cast<tbAnimComponent*>(component);
        layer->SetVisible(faceOnly ? layer == m_pFaceLayer : show);
        if (refreshNow) layer->Update(0.0f);
    }
    if (show && !faceOnly) UpdateLayers();
}

void CardGameCard::SetDepth(f32 depth) {
    m_depth = depth;
    for (tbListNode* node = m_components.GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (component->IsType(tbAnimComponent::GetStaticTypeId()))
            static_cast<tbAnimComponent*>(component)->GetRenderObject().m_drawDepth = depth;
    }
}

void CardGameCard::SetRenderPass(tbRenderPass* pass) {
    m_pass = pass;
    for (tbListNode* node = m_components.GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (component->IsType(tbAnimComponent::GetStaticTypeId()))
            static_cast<tbAnimComponent*>(component)->SetRenderPass(pass);
    }
}

void CardGameCard::SetPosition(f32 x, f32 y, f32 z) { m_transform.SetPosition(tbVector3(x, y, z)); }

void CardGameCard::SetOnGraveyard(bool on) {
    m_block.m_onGraveyard = on;
    const bool graveyard = on && !IsGraveWalker();
    const int32 palette = graveyard ? GraveyardPaletteFor(m_block.owner, IsFancy()) : GetPlayerPalette();
    for (tbListNode* node = m_components.GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (!component->IsType(tbAnimComponent::GetStaticTypeId())) continue;
        tbAnimComponent* layer = static_cast<tbAnimComponent*>(component);
        if (layer == m_pFaceLayer && !layer->IsFrameSet(kCarder)) {
            SetLayerPalette(layer, graveyard ? kPaletteGraveyardArt : kPaletteArtBase);
        } else {
            SetLayerPalette(layer, palette);
        }
    }
}

void CardGameCard::SetOnGem(bool on) {
    m_block.m_onGem = on;
    if (!m_pFrontLayer) return;
    if (on) {
        m_pFrontLayer->PlaySequence(IsFoil() ? "getGemFanfareFoil" : "getGemFanfare", 1, 1.0f, true);
    } else {
        PlayFront();
    }
}

// ---- state block --------------------------------------------------------------------------------

void CardGameCard::SaveState() {
    m_block.savedState = m_state.GetState();
    m_savedBlock = m_block;
}

void CardGameCard::Revert(int32 mode) {
    if (m_block.m_locked && mode != 1) return;
    const int32 state = m_state.GetState();
    if (state > kState_Deal && state != kState_AboutToFlip && state != kState_Flipping) {
        if (m_block.owner >= 0) RefreshFace();
        SetVisible(true, false);
        m_state.SetState(mode == 1 ? (m_block.owner < 0 ? kState_RockLanded : kState_TurnedOver) : kState_Resting);
    }
    m_block = m_savedBlock;
    for (f32& t : m_flashTime) t = 0.0f;
    ApplyOwnerScale();
    SetOnGraveyard(m_block.m_onGraveyard);
    PlayFront();
    m_block.flags &= ~kFlag_Busy;
    UpdateLayers();
}

void CardGameCard::Reset() {
    m_displayOnly = true;
    SetVisible(true, false);
    m_block = m_initialBlock;
    for (f32& t : m_flashTime) t = 0.0f;
    m_block.flags &= ~kFlag_Busy;
    ApplyOwnerScale();
    SetOnGraveyard(m_block.m_onGraveyard);
    SetOnGem(m_block.m_onGem);
    UpdateLayers();
}

void CardGameCard::SwapOwner() {
    m_block.owner = 1 - m_block.owner;
    m_block.m_turned = !m_block.m_turned;
    const int32 first = m_block.m_turnsOnBoard[0];
    m_block.m_turnsOnBoard[0] = m_block.m_turnsOnBoard[1];
    m_block.m_turnsOnBoard[1] = first;
    ApplyOwnerScale();
    SetOnGraveyard(m_block.m_onGraveyard);
    UpdateLayers();
}

void CardGameCard::ApplyOwnerScale() { m_transform.SetScale(tbVector3(m_block.owner == 1 ? -1.0f : 1.0f, 1.0f, 1.0f)); }

void CardGameCard::MarkPlaced() {
    for (Block* block : {&m_block, &m_initialBlock}) {
        block->m_placed = true;
        if (m_block.owner == 0 || m_block.owner == 1) block->m_turnsOnBoard[m_block.owner] = 1;
        block->flags |= kFlag_SlammerUsed;
    }
}

bool CardGameCard::IsOwnedByAndHome(int32 player) const {
    return (m_block.owner == 0 || m_block.owner == 1) && m_block.placementFlag && m_block.firstOwner == player;
}

bool CardGameCard::IsOwnedByAndAway(int32 player) const {
    return (m_block.owner == 0 || m_block.owner == 1) && m_block.placementFlag && m_block.firstOwner == 1 - player;
}

// ---- rule queries -------------------------------------------------------------------------------

int32 CardGameCard::RotateSide(int32 side) const {
    if (m_block.flags & kFlag_MirrorV) {
        if (side == 0)
            side = 2;
        else if (side == 2)
            side = 0;
    }
    if (m_block.flags & kFlag_MirrorH) {
        if (side == 1)
            side = 3;
        else if (side == 3)
            side = 1;
    }
    return side;
}

int32 CardGameCard::PushStrength(int32 direction) const {
    const int32 side = RotateSide(direction);
    if (m_cardData->arrows[kCardArrow_Blocker][side] != 0) return 0;
    if (m_cardData->arrows[kCardArrow_Countdown][side] != 0 && m_block.m_countdown[side] < 1) return 0;
    return m_cardData->GetArrowStrength(side);
}

bool CardGameCard::ResistsPush(int32 direction, int32 strength) const {
    const int32 facing = RotateSide((direction + 2) % 4);
    if (m_cardData->arrows[kCardArrow_Blocker][facing] != 0) return true;
    const int32 own = m_cardData->GetArrowStrength(facing);
    if (m_cardData->arrows[kCardArrow_Countdown][facing] != 0)
        return m_block.m_countdown[facing] >= 1 && own >= strength;
    return own >= strength;
}

bool CardGameCard::HasBlockingFacing(int32 direction) const {
    return m_cardData->arrows[kCardArrow_Blocker][RotateSide((direction + 2) % 4)] != 0;
}

bool CardGameCard::HasArmedBomb(int32 direction) const {
    return m_block.m_placed && m_cardData->arrows[kCardArrow_Bomb][RotateSide(direction)] != 0;
}

bool CardGameCard::SlammerHits(int32 direction) const {
    return (m_block.flags & kFlag_SlammerUsed) == 0 && m_cardData->abilities[kCardAbility_Slammer] != 0 &&
           m_cardData->HasArrow(RotateSide(direction));
}

bool CardGameCard::HasUnusedFan() const {
    return m_block.owner >= 0 && !m_block.m_placed && m_cardData->abilities[kCardAbility_Fan] != 0;
}

bool CardGameCard::IsGraveWalker() const { return m_cardData && m_cardData->abilities[kCardAbility_GraveWalker] != 0; }

bool CardGameCard::CanConvey(int32 side, int32 player) const {
    const int32 owner = m_block.owner;
    return owner >= 0 && player == owner && (!m_block.m_onGraveyard || IsGraveWalker()) && owner < 2 &&
           m_block.m_turnsOnBoard[owner] > 0 && m_cardData->arrows[kCardArrow_Conveyor][RotateSide(side)] != 0;
}

bool CardGameCard::HasActiveSwitch() const {
    return (m_cardData->abilities[kCardAbility_SwitchH] != 0 || m_cardData->abilities[kCardAbility_SwitchV] != 0) &&
           m_block.owner >= 0 && m_block.m_placed;
}

const char* CardGameCard::ActiveArrowName(int32 direction) const {
    const int32 side = RotateSide(direction);
    const int32(&a)[kCardArrowKindCount][kCardSideCount] = m_cardData->arrows;
    if (a[kCardArrow_Bomb][side] != 0) return "arrowSpecialActive";
    if (a[kCardArrow_Normal][side] > 2) return "arrowTripleActive";
    if (a[kCardArrow_Normal][side] == 2 || a[kCardArrow_Conveyor][side] != 0) return "doubleArrowActive";
    if (a[kCardArrow_Countdown][side] != 0) return "arrowTripleActive";
    return "arrowActive";
}

uint32 CardGameCard::AICellWord() const {
    const CardRecord& r = *m_cardData;
    if (r.nameHash == 0 && r.type == 0) return 0;
    uint32 values[4] = {};
    for (int32 side = 0; side < kCardSideCount; ++side) {
        uint32 v = 0;
        if (r.arrows[kCardArrow_Normal][side] == 1) v = 1;
        if (r.arrows[kCardArrow_Normal][side] >= 2) v = 2;
        if (r.arrows[kCardArrow_Bomb][side] != 0) v = 3;
        if (r.arrows[kCardArrow_Blocker][side] != 0) v = 7;
        const int32 countdown = m_block.m_countdown[side];
        if (r.arrows[kCardArrow_Countdown][side] != 0 && countdown >= 1 && countdown <= 3) v = uint32(countdown) + 3;
        if (r.arrows[kCardArrow_Conveyor][side] != 0) v = 8;
        values[side] = v;
    }
    uint32 word = 1u << 16;
    if (r.IsUnique()) word |= 1u << 23;
    if (r.abilities[kCardAbility_Slammer]) word |= 1u << 22;
    if (r.abilities[kCardAbility_GraveWalker]) word |= 1u << 21;
    if (r.abilities[kCardAbility_Fan]) word |= 1u << 20;
    if (r.abilities[kCardAbility_SwitchH]) {
        word |= 1u << 18;
        if (m_block.flags & kFlag_MirrorH) std::swap(values[1], values[3]);
    }
    if (r.abilities[kCardAbility_SwitchV]) {
        word |= 1u << 19;
        if (m_block.flags & kFlag_MirrorV) std::swap(values[0], values[2]);
    }
    for (int32 side = 0; side < kCardSideCount; ++side) word |= values[side] << (4 * side);
    return word;
}

void CardGameCard::TriggerSwitches() {
    if (HasActiveSwitch()) {
        if (m_cardData->abilities[kCardAbility_SwitchH]) m_block.flags ^= kFlag_MirrorH;
        if (m_cardData->abilities[kCardAbility_SwitchV]) m_block.flags ^= kFlag_MirrorV;
    }
    UpdateLayers();
}

void CardGameCard::OnTurnPassed(int32 player, bool silent) {
    if (player >= 0 && player < 2) {
        ++m_block.m_turnsOnBoard[player];
        if (player == 1 - m_block.owner && m_block.m_turnsOnBoard[player] > 0) {
            bool ticked = false;
            for (int32 side = 0; side < kCardSideCount; ++side) {
                if (m_block.m_countdown[side] <= 0) continue;
                m_flashTime[side] = kCardBlinkTime;
                --m_block.m_countdown[side];
                ticked = true;
            }
            if (ticked && !silent) PlaySound(kSound_Countdown);
        }
    }
    UpdateLayers();
}

void CardGameCard::UpdateCountdownBlink(int32 side, f32 dt) {
    if (m_flashTime[side] <= 0.0f) return;
    m_flashTime[side] -= dt;
    tbAnimComponent* icon = m_pIconLayer[side];
    const int32 countdown = m_block.m_countdown[side];
    const bool faceShown = m_pFaceLayer && m_pFaceLayer->IsVisible();
    if (m_flashTime[side] > 0.0f) {
        const int32 blink = std::fmod(m_flashTime[side], kBlinkPeriod) > kBlinkHalf ? 1 : 0;
        if (icon) icon->SetFrame(kCountdownStart - countdown - blink < 0 ? 0 : kCountdownStart - countdown - blink);
        if (icon) icon->SetVisible(faceShown);
        if (m_pArrowLayer[side]) m_pArrowLayer[side]->SetVisible(faceShown);
        return;
    }
    m_flashTime[side] = 0.0f;
    if (icon) icon->SetFrame(kCountdownStart - countdown);
    if (countdown < 1) {
        if (icon) icon->SetVisible(false);
        if (m_pArrowLayer[side]) m_pArrowLayer[side]->SetVisible(false);
    }
}

void CardGameCard::PlaySound(int32 event) {
    // Cards also live where no sound scenes are set up (tools, viewers without audio).
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!m_sound || !sound.IsInitialised() || sound.GetSceneCount() == 0) return;
    tbSoundHandle handle;
    m_sound->Play(handle, event, 0);
}

// ---- animation states ---------------------------------------------------------------------------

void CardGameCard::Update(float dt) { UpdateComponents(dt); }

void CardGameCard::DealToHand(const tbVector3& target, bool onGem, bool onGraveyard) {
    m_moveTarget = target;
    m_onGemWhenIdle = onGem;
    m_onGraveyardWhenIdle = onGraveyard;
    m_dealToLowerDepth = true;
    m_state.SetState(kState_Deal);
}

void CardGameCard::MoveTo(const tbVector3& start, const tbVector3& end) {
    m_pathStart = start;
    m_pathEnd = end;
    m_state.SetState(kState_Move);
}

void CardGameCard::DropRock(const tbVector3& start, const tbVector3& end) {
    m_pathStart = start;
    m_pathEnd = end;
    m_state.SetState(kState_RockDrop);
}

void CardGameCard::StartFlip() {
    if (!m_pFaceLayer) return;
    if (!m_pFaceLayer->IsFrameSet(kCarder)) m_pFaceLayer->SetAnimResource(kCarder);
    m_pFaceLayer->PlaySequence(SequenceName("cardFlip", "cardFlipFancy"), 1, m_fastFlip ? 2.0f : 1.0f, true);
    SetLayerPalette(m_pFaceLayer, GetPlayerPalette());
}

void CardGameCard::MoveToSlot(const tbVector3& start, const tbVector3& end) {
    m_pathStart = start;
    m_pathEnd = end;
    m_toDeckList = false;
    m_arrived = false;
    m_state.SetState(kState_MoveToSlot);
}

void CardGameCard::MoveToDeckList(const tbVector3& start, const tbVector3& end) {
    MoveToSlot(start, end);
    m_toDeckList = true;
}

void CardGameCard::PlayConveyor(int32 side, bool active) {
    if (m_cardData->arrows[kCardArrow_Conveyor][side] == 0 || !m_pArrowLayer[side]) return;
    m_pArrowLayer[side]->PlaySequence(active ? "arrowConveyorActive" : "arrowConveyor", -1, 1.0f, false);
}

void CardGameCard::PlayFan(bool active) {
    if (m_cardData->abilities[kCardAbility_Fan] == 0 || !m_pAbilityLayer[0]) return;
    const char* name =
        active ? "cardPropFanActive" : (m_block.m_placed && !m_displayOnly ? "cardPropFanInactive" : "cardPropFan");
    m_pAbilityLayer[0]->PlaySequence(name, -1, 1.0f, false);
}

void CardGameCard::PlayBombExplode(int32 side) {
    tbAnimComponent* icon = m_pIconLayer[RotateSide(side)];
    if (icon) icon->PlaySequence("bomb_explode", 1, 1.0f, true);
}

void CardGameCard::SetCarderPalette(int32 palette) {
    for (tbListNode* node = m_components.GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (!component->IsType(tbAnimComponent::GetStaticTypeId())) continue;
        tbAnimComponent* layer = static_cast<tbAnimComponent*>(component);
        if (layer->IsFrameSet(kCarder)) SetLayerPalette(layer, palette);
    }
}

void CardGameCard::SetBrightness(f32 value) {
    for (tbListNode* node = m_components.GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (component->IsType(tbAnimComponent::GetStaticTypeId()))
            static_cast<tbAnimComponent*>(component)->SetFlashValue(value);
    }
}

void CardGameCard::StartShine() {
    if (!IsFoil() || !m_pFrontLayer) return;
    if (!m_pFrontLayer->IsPlaying("cardFrontBGFoil") && !m_pFrontLayer->IsPlaying("cardFrontBGFoilFancy") &&
        !m_pFrontLayer->IsPlaying("cardFrontBGFoilShine") && !m_pFrontLayer->IsPlaying("cardFrontBGFoilShineFancy"))
        return;
    m_pFrontLayer->PlaySequence(IsFancy() ? "cardFrontBGFoilShineFancy" : "cardFrontBGFoilShine", 1, 1.0f, true);
}

void CardGameCard::HideAll() { SetVisible(false, false); }

void CardGameCard::ShowCarderFace(const char* sequence, int32 loops, f32 speed, const tbVector3& offset) {
    if (!m_pFaceLayer) return;
    if (!m_pFaceLayer->IsFrameSet(kCarder)) m_pFaceLayer->SetAnimResource(kCarder);
    m_pFaceLayer->SetOffset(offset);
    if (sequence) m_pFaceLayer->PlaySequence(sequence, loops, speed, true);
    SetLayerPalette(m_pFaceLayer, GetPlayerPalette());
    m_pFaceLayer->SetVisible(true);
}

tbVector3 CardGameCard::SidePoint(int32 owner) const { return tbVector3(owner == 1 ? 19.5f : -19.5f, 5.2f, 0.0f); }

tbVector3 CardGameCard::DealTarget() const {
    if (m_moveTarget.x != kNoTargetCoord || m_moveTarget.y != kNoTargetCoord || m_handIndex < 0) return m_moveTarget;
    return tbVector3(m_block.owner == 1 ? 14.9f : -14.9f, 4.25f - 5.0f * f32(m_handIndex), 2.0f);
}

void CardGameCard::EnterHit() {
    m_shakeBase = m_transform.GetPosition();
    m_shake.SetMagnitude(40.0f);
    m_shake.SetDuration(0.5f);
    m_wasHit = true;
}

void CardGameCard::EnterRockDrop() {
    HideAll();
    ShowCarderFace("rock", -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    m_tween.Start(5, 1.0f);
    SetDepth(-4.5f);
}

void CardGameCard::EnterRockLanded() {
    HideAll();
    ShowCarderFace(nullptr, -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    SetDepth(5.5f);
}

void CardGameCard::EnterMove(const char* turn) {
    HideAll();
    PlaySound(kSound_Deal);
    ShowCarderFace(turn, -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    m_tween.Start(1, 0.3f);
}

void CardGameCard::EnterMoveLand() {
    PlaySound(kSound_MoveLand);
    if (m_pFaceLayer) {
        m_pFaceLayer->PlaySequence(SequenceName("cardBack", "cardBackFancy"), -1, 0.0f, true);
        m_pFaceLayer->PlaySequence(SequenceName("cardFlip", "cardFlipFancy"), 1, 2.0f, true);
    }
}

void CardGameCard::EnterTurnOverStart() {
    HideAll();
    PlaySound(kSound_Deal);
    ShowCarderFace(SequenceName("cardFlipReverse", "cardFlipReverseFancy"), 1, 1.0f,
                   m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    PlayFront();
}

void CardGameCard::EnterLanding() {
    if (m_pFaceLayer) {
        m_pFaceLayer->PlaySequence(SequenceName("cardBack", "cardBackFancy"), -1, 0.0f, true);
        m_pFaceLayer->PlaySequence(SequenceName("cardFlip", "cardFlipFancy"), 1, m_toDeckList ? 4.0f : 2.0f, true);
    }
}

void CardGameCard::EnterCheatVanish() {
    PlaySound(kSound_Deal);
    HideAll();
    ShowCarderFace("cardFlipCheat", 1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    SetLayerPalette(m_pFaceLayer, IsFancy() ? kPaletteFancy : kPaletteSide0);
}

void CardGameCard::OnEnterState() {
    const int32 state = m_state.GetState();
    m_block.savedState = state;
    const char* turn = SequenceName("cardTurn", "cardTurnFancy");
    switch (state) {
        case kState_Hidden:
        case kState_Gone:
        case kState_DrawnWaiting: HideAll(); break;
        case kState_Hit:
        case kState_Smash: EnterHit(); break;
        case kState_HitWaiting: m_wasHit = true; break;
        case kState_Discard: EnterDiscard(turn); break;
        case kState_Deal: EnterDeal(turn); break;
        case kState_RockDrop: EnterRockDrop(); break;
        case kState_RockLanded: EnterRockLanded(); break;
        case kState_RockBreak:
            if (m_pScreen) DebrisEffect::SpawnRockPieces(m_pScreen, m_transform.GetPosition());
            SetDepth(4.5f);
            m_state.SetState(kState_Gone);
            break;
        case kState_Move: EnterMove(turn); break;
        case kState_MoveLand: EnterMoveLand(); break;
        case kState_KnockedOff: {
            tbVector3 p = m_transform.GetPosition();
            p.z = 8.0f;
            m_transform.SetPosition(p);
            m_wasHit = true;
            break;
        }
        case kState_TurnOverStart: EnterTurnOverStart(); break;
        case kState_TurningOver:
            if (m_pFaceLayer) m_pFaceLayer->PlaySequence(turn, -1, 1.5f, true);
            break;
        case kState_MoveToSlot: EnterMoveToSlot(turn); break;
        case kState_Landing: EnterLanding(); break;
        case kState_FlipLand:
            HideAll();
            ShowCarderFace("cardflipLand", 1, 2.0f, m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
            break;
        case kState_Reward:
            HideAll();
            ShowCarderFace("reward", 1, 2.0f, m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
            break;
        case kState_Highlight: SetCarderPalette(kPaletteHighlightArt); break;
        case kState_RewardFlipBack: EnterRewardFlipBack(); break;
        case kState_CheatFlip: EnterCheatFlip(); break;
        case kState_ScarabLeap: EnterScarabLeap(); break;
        case kState_BumkelTransform: EnterBumkelTransform(); break;
        case kState_CheatShown:
            RefreshFace();
            SetVisible(true, false);
            SetCarderPalette(IsFancy() ? kPaletteFancy : kPaletteSide0);
            break;
        case kState_CheatVanish: EnterCheatVanish(); break;
        case kState_FlyOffFlip: EnterFlyOffFlip(); break;
        case kState_FlyOff: EnterFlyOff(turn); break;
        case kState_FlyOffLand:
            if (m_pFaceLayer) m_pFaceLayer->PlaySequence(SequenceName("cardFlip", "cardFlipFancy"), 1, 2.0f, true);
            break;
        case kState_RewardFly: EnterRewardFly(turn); break;
        case kState_RewardLand:
            HideAll();
            PlaySound(kSound_MoveLand);
            ShowCarderFace(SequenceName("cardFlip", "cardFlipFancy"), 1, 2.0f,
                           m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
            break;
        default: break;
    }
}

void CardGameCard::EnterDiscard(const char* turn) {
    PlaySound(kSound_Discard);
    HideAll();
    ShowCarderFace(turn, -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    m_pathStart = m_transform.GetPosition();
    const tbVector3 side = SidePoint(m_block.owner);
    m_pathEnd = tbVector3(side.x, side.y, m_pathStart.z - 2.0f);
    m_depthFrom = m_depth;
    m_depthTo = 6.0f;
}

void CardGameCard::EnterDeal(const char* turn) {
    PlaySound(kSound_Deal);
    HideAll();
    ShowCarderFace(turn, -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    SetDepth(6.0f);
    m_depthFrom = 6.0f;
    m_depthTo = m_dealToLowerDepth ? kLowerDealDepth : kDealDepth;
    m_dealToLowerDepth = false;
}

void CardGameCard::EnterMoveToSlot(const char* turn) {
    HideAll();
    ShowCarderFace(turn, -1, 1.0f, m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    m_tween.Start(m_toDeckList ? 40 : 1, m_toDeckList ? 0.15f : 0.6f);
    SetDepth(kDealDepth);
    m_depthFrom = m_depthTo = kDealDepth;
    m_arrived = false;
}

void CardGameCard::EnterRewardFlipBack() {
    HideAll();
    PlaySound(kSound_Deal);
    ShowCarderFace(SequenceName("cardFlipReverse", "cardFlipReverseFancy"), 1, 1.4f,
                   m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    tbVector3 p = m_transform.GetPosition();
    p.z = m_moveTarget.z;
    m_transform.SetPosition(p);
}

void CardGameCard::EnterCheatFlip() {
    HideAll();
    PlaySound(kSound_Deal);
    ShowCarderFace(SequenceName("cardFlip", "cardFlipFancy"), 1, 2.0f,
                   m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    SetLayerPalette(m_pFaceLayer, kPaletteSide1);
}

void CardGameCard::EnterScarabLeap() {
    CardScarab* scarab = m_pScreen ? new (std::nothrow)
                                         CardScarab({m_pScreen, m_pManager, m_scarabStart, m_transform.GetPosition()})
                                   : nullptr;
    m_pBoardAttack.Set(scarab);
    if (scarab) m_pScreen->AddActor(scarab, false);
}

void CardGameCard::EnterBumkelTransform() {
    HideAll();
    PlaySound(kSound_BumkelTransform);
    PlaySound(kSound_BumkelTransformB);
    ShowCarderFace("bumkelTransform", 1, 1.0f, m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    SetLayerPalette(m_pFaceLayer, GetPlayerPalette());
}

void CardGameCard::EnterFlyOffFlip() {
    HideAll();
    PlaySound(kSound_Deal);
    ShowCarderFace(SequenceName("cardFlipReverse", "cardFlipReverseFancy"), 1, 1.4f,
                   m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    SetLayerPalette(m_pFaceLayer, PaletteFor(m_altSide ? 0 : 1, m_fancyAllowed));
}

void CardGameCard::EnterFlyOff(const char* turn) {
    PlaySound(kSound_Deal);
    HideAll();
    ShowCarderFace(turn, -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    SetLayerPalette(m_pFaceLayer, PaletteFor(m_altSide ? 0 : 1, m_fancyAllowed));
    tbVector3 p = m_transform.GetPosition();
    p.z -= 1.0f;
    m_transform.SetPosition(p);
    m_pathStart = p;
    m_pathEnd = tbVector3(m_altSide ? -16.0f : 16.0f, 5.2f, p.z);
    m_depthFrom = 0.0f;
    m_depthTo = 6.0f;
}

void CardGameCard::EnterRewardFly(const char* turn) {
    HideAll();
    PlaySound(kSound_Deal);
    ShowCarderFace(turn, -1, 1.0f, tbVector3(0.0f, 0.0f, -1.0f));
    m_pathStart = m_transform.GetPosition();
    m_pathEnd = m_moveTarget;
}

void CardGameCard::OnExitState() {
    if (m_state.GetPreviousState() == kState_Highlight) {
        SetBrightness(0.0f);
        SetOnGraveyard(m_block.m_onGraveyard);
    }
}

void CardGameCard::UpdateHit(bool rockBreaks) {
    const f32 dt = m_state.GetDeltaTime();
    m_shake.Update(dt);
    const tbVector3 offset = m_shake.GetOffset();
    m_transform.SetPosition(tbVector3(m_shakeBase.x + 0.2f * offset.x, m_shakeBase.y + 0.2f * offset.y, m_shakeBase.z));
    if (m_state.GetTimeInState() <= 0.4f) return;
    m_transform.SetPosition(m_shakeBase);
    if (rockBreaks && IsRock()) {
        m_state.SetState(kState_RockBreak);
        return;
    }
    if (m_block.owner != m_block.firstOwner) SwapOwner();
    m_state.SetState(kState_Discard);
}

void CardGameCard::UpdateDrawnWaiting(const f32 t) {
    const tbVector3 target = DealTarget();
    const tbVector3 side = SidePoint(m_block.owner);
    m_transform.SetPosition(tbVector3(side.x, side.y, target.z));
    if (t > m_waitTime) m_state.SetState(kState_Deal);
}

void CardGameCard::UpdateRockDrop(const f32 dt) {
    const f32 before = m_tween.m_value;
    m_tween.Update(dt);
    m_transform.SetPosition(Lerp(m_pathStart, m_pathEnd, m_tween.m_value));
    if (before < 0.95f && m_tween.m_value >= 0.95f) PlaySound(kSound_RockLand);
    SetDepth(5.5f - (1.0f - m_tween.m_value) * 10.0f);
    if (m_tween.IsDone()) m_state.SetState(kState_RockLanded);
}

void CardGameCard::UpdateAboutToFlip(const f32 t) {
    const f32 duration = (1.3f - 0.8f - 0.2f) * (m_fastFlip ? 0.6f : 1.0f);
    if (m_state.PassedTime(duration - 0.2f)) PlaySound(kSound_Flip);
    if (t > duration) {
        StartFlip();
        m_state.SetState(kState_Flipping);
    }
}

void CardGameCard::UpdateKnockedOff(const f32 t) {
    if (t > 0.45f) {
        if (m_block.owner != m_block.firstOwner) SwapOwner();
        m_state.SetState(kState_Discard);
    }
}

void CardGameCard::UpdateFlipLand(const bool faceDone) {
    if (faceDone) {
        SetVisible(true, false);
        RefreshFace();
    }
}

void CardGameCard::UpdateCheatFlip(const f32 t) {
    if (m_state.PassedTime(0.4f) && m_pFaceLayer) {
        SetLayerPalette(m_pFaceLayer, IsFancy() ? kPaletteFancy : kPaletteSide0);
        m_pFaceLayer->PlaySequence("cardFlipCheat", -1, 1.0f, true);
    }
    if (t > 0.8f) m_state.SetState(kState_CheatShown);
}

void CardGameCard::UpdateFlyOffLand(const bool faceDone) {
    if (faceDone) {
        RefreshFace();
        SetVisible(true, false);
        SetCarderPalette(PaletteFor(m_altSide ? 0 : 1, m_fancyAllowed));
    }
}

void CardGameCard::UpdateRewardFly(const f32 t) {
    if (t < 0.4f) {
        const tbVector3 p0 = m_pathStart, p3 = m_pathEnd;
        m_transform.SetPosition(tbBezierCurve(p0, tbVector3(p3.x, p0.y, p0.z), p3, p3).Evaluate(t / 0.4f));
    }
}

void CardGameCard::UpdateRewardLand(const bool faceDone) {
    if (faceDone) {
        PlaySound(kSound_Discard);
        SetVisible(true, false);
        RefreshFace();
        StartShine();
    }
}

void CardGameCard::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    for (int32 side = 0; side < kCardSideCount; ++side) UpdateCountdownBlink(side, dt);
    const int32 state = m_state.GetState();
    m_block.savedState = state;
    const f32 t = m_state.GetTimeInState();
    const bool faceDone = m_pFaceLayer && m_pFaceLayer->GetLoopsRemaining() == 0;
    switch (state) {
        case kState_Hit: UpdateHit(true); break;
        case kState_Smash: UpdateHit(false); break;
        case kState_DrawnWaiting: UpdateDrawnWaiting(t); break;
        case kState_HitWaiting:
            if (t > m_waitTime) m_state.SetState(kState_Discard);
            break;
        case kState_Discard: UpdateDiscard(t); break;
        case kState_Deal: UpdateDeal(t); break;
        case kState_RockDrop: UpdateRockDrop(dt); break;
        case kState_RockLanded:
            if (m_pFaceLayer && !m_pFaceLayer->IsPlaying("rockDonut"))
                m_pFaceLayer->PlaySequence("rock", -1, 1.0f, false);
            break;
        case kState_AboutToFlip: UpdateAboutToFlip(t); break;
        case kState_Flipping: UpdateFlipping(t); break;
        case kState_Resting: UpdateResting(); break;
        case kState_Move: UpdateMove(dt); break;
        case kState_MoveLand: UpdateMoveLand(faceDone); break;
        case kState_KnockedOff: UpdateKnockedOff(t); break;
        case kState_TurnOverWait:
            if (t > m_waitTime) m_state.SetState(kState_TurnOverStart);
            break;
        case kState_TurnOverStart:
            if (faceDone) m_state.SetState(kState_TurningOver);
            break;
        case kState_TurningOver: UpdateTurningOver(t, faceDone); break;
        case kState_MoveToSlot: UpdateMoveToSlot(dt); break;
        case kState_Landing: UpdateLanding(faceDone); break;
        case kState_FlipLand: UpdateFlipLand(faceDone); break;
        case kState_Highlight: SetBrightness(t * 0.5f); break;
        case kState_RewardFlipBack:
            if (faceDone) m_state.SetState(kState_RewardFly);
            break;
        case kState_CheatFlip: UpdateCheatFlip(t); break;
        case kState_CheatVanish:
            if (faceDone || !m_pFaceLayer) m_state.SetState(kState_Gone);
            break;
        case kState_ScarabWait:
            if (t > m_waitTime) m_state.SetState(kState_ScarabLeap);
            break;
        case kState_ScarabLeap: UpdateScarabLeap(); break;
        case kState_BumkelTransform:
            if (faceDone || !m_pFaceLayer) m_state.SetState(kState_Transformed);
            break;
        case kState_FlyOffFlip:
            if (faceDone) m_state.SetState(kState_FlyOff);
            break;
        case kState_FlyOff: UpdateFlyOff(t); break;
        case kState_FlyOffLand: UpdateFlyOffLand(faceDone); break;
        case kState_RewardFly: UpdateRewardFly(t); break;
        case kState_RewardLand: UpdateRewardLand(faceDone); break;
        case kState_FanFlip: UpdateFanFlip(t, faceDone); break;
        default: break;
    }
}

void CardGameCard::UpdateDiscard(const f32 t) {
    const bool afterKnock = m_state.GetPreviousState() == kState_KnockedOff;
    f32 duration = 0.8f + (afterKnock ? 0.3f : 0.0f);
    if (m_fastFlip) duration *= 0.6f;
    SetDepth(m_depthFrom + (m_depthTo - m_depthFrom) * Clamp01(t / duration));
    if (t < duration) {
        tbVector3 p0 = m_pathStart, p3 = m_pathEnd, p1(p3.x, p0.y, p0.z), p2 = p3;
        if (afterKnock) {
            p1 = tbVector3(p3.x, (p0.y < p3.y ? p0.y : p3.y) - 12.8f, 0.6f);
            p2 = tbVector3(p3.x, p1.y + 6.4f, 0.6f);
            p0.z = t < 0.05f ? 8.0f : 0.6f;
            p3.z = 0.6f;
        }
        m_transform.SetPosition(tbBezierCurve(p0, p1, p2, p3).Evaluate(t / duration));
    } else {
        SetDepth(m_depthTo);
        m_state.SetState(kState_Gone);
    }
}

void CardGameCard::UpdateDeal(const f32 t) {
    const f32 duration = m_fastFlip ? 0.48f : 0.8f;
    const tbVector3 target = DealTarget();
    SetDepth(m_depthFrom + (m_depthTo - m_depthFrom) * Clamp01(t / duration));
    if (t < duration) {
        const tbVector3 side = SidePoint(m_block.owner);
        const tbVector3 s(side.x, side.y, -3.2f - f32(m_handIndex) * 0.1f);
        const tbVector3 end(target.x, target.y, s.z);
        m_transform.SetPosition(tbBezierCurve(s, tbVector3(target.x, s.y, s.z), end, end).Evaluate(t / duration));
    } else {
        SetDepth(kDealDepth);
        m_transform.SetPosition(target);
        if (m_pFaceLayer) m_pFaceLayer->PlaySequence(SequenceName("cardBack", "cardBackFancy"), -1, 1.0f, false);
        if (m_block.m_locked) {
            if (m_pFaceLayer) m_pFaceLayer->SetOffset(tbVector3(0.0f, 0.0f, -0.1f));
            m_state.SetState(kState_Resting);
        } else {
            m_state.SetState(kState_AboutToFlip);
        }
    }
}

void CardGameCard::UpdateFlipping(const f32 t) {
    const f32 duration = m_fastFlip ? 0.375f : 0.75f;
    if (m_state.PassedTime(0.4f)) PlaySound(kSound_FlipMid);
    if (t > duration) {
        if (m_pFaceLayer) m_pFaceLayer->SetOffset(tbVector3(0.0f, 0.0f, -0.1f));
        BuildLayers();
        RefreshFace();
        SetVisible(true, false);
        m_state.SetState(kState_Resting);
    }
}

void CardGameCard::UpdateResting() {
    if (m_onGemWhenIdle) {
        SetOnGem(true);
        m_onGemWhenIdle = false;
    }
    if (m_onGraveyardWhenIdle) {
        SetOnGraveyard(true);
        m_onGraveyardWhenIdle = false;
    }
}

void CardGameCard::UpdateMove(const f32 dt) {
    m_tween.Update(dt);
    m_transform.SetPosition(Lerp(m_pathStart, m_pathEnd, m_tween.m_value));
    if (m_tween.IsDone()) {
        if (m_block.m_locked) {
            if (m_pFaceLayer) {
                m_pFaceLayer->PlaySequence(SequenceName("cardBack", "cardBackFancy"), -1, 1.0f, true);
                m_pFaceLayer->SetOffset(tbVector3(0.0f, 0.0f, -0.1f));
            }
            PlaySound(kSound_Flip);
            m_state.SetState(kState_Resting);
        } else {
            m_state.SetState(kState_MoveLand);
        }
    }
}

void CardGameCard::UpdateMoveLand(const bool faceDone) {
    m_transform.SetPosition(m_pathEnd);
    if (faceDone) {
        PlaySound(kSound_Flip);
        if (m_pFaceLayer) m_pFaceLayer->SetOffset(tbVector3(0.0f, 0.0f, -0.1f));
        RefreshFace();
        SetVisible(true, false);
        m_state.SetState(kState_Resting);
    }
}

void CardGameCard::UpdateTurningOver(const f32 t, const bool faceDone) {
    if (m_state.PassedTime(1.0f)) {
        m_block.m_turned = !m_block.m_turned;
        m_block.owner = 1 - m_block.owner;
        if (m_pFaceLayer) m_pFaceLayer->PlaySequence(SequenceName("cardFlip", "cardFlipFancy"), 1, 1.0f, true);
        if (m_pScreen)
            DebrisEffect::SpawnSparkleGrid(m_pScreen, m_transform.GetPosition() + tbVector3(0.8f, 0.0f, 0.0f), m_depth);
    } else if (t > 1.0f && faceDone) {
        RefreshFace();
        ApplyOwnerScale();
        SetVisible(true, false);
        SetOnGem(m_block.m_onGem);
        SetOnGraveyard(m_block.m_onGraveyard);
        UpdateLayers();
        m_state.SetState(kState_TurnedOver);
    }
}

void CardGameCard::UpdateMoveToSlot(const f32 dt) {
    m_tween.Update(dt);
    if (!m_toDeckList) {
        const f32 v = m_tween.m_value;
        const tbVector3 end(m_pathEnd.x, ClampF(m_pathEnd.y, -20.0f, 20.0f), m_pathEnd.z);
        tbVector3 p = Lerp(m_pathStart, end, v);
        p.z = m_pathStart.z;
        m_transform.SetPosition(p);
        SetDepth(v < 0.5f ? m_depthFrom - 14.0f * 2.0f * v
                          : (m_depthFrom - 14.0f) + (m_depthTo - m_depthFrom + 14.0f) * 2.0f * (v - 0.5f));
    }
    if (m_tween.IsDone()) m_state.SetState(kState_Landing);
}

void CardGameCard::UpdateLanding(const bool faceDone) {
    if (!m_toDeckList) m_transform.SetPosition(Lerp(m_pathStart, m_pathEnd, m_tween.m_value));
    if (faceDone) {
        if (!m_toDeckList) m_transform.SetPosition(m_pathEnd);
        if (m_pFaceLayer && m_pFaceLayer->IsVisible()) SetVisible(true, false);
        RefreshFace();
        StartShine();
        m_arrived = true;
        m_state.SetState(kState_Shown);
    }
}

void CardGameCard::UpdateScarabLeap() {
    const CardScarab* scarab = static_cast<const CardScarab*>(m_pBoardAttack.Get());
    // A scarab that could not be made, or has gone, counts as landed.
    if (!scarab || scarab->HasLanded()) {
        if (tbActor* actor = m_pBoardAttack.Get()) actor->Destroy();
        m_pBoardAttack.Set(nullptr);
        m_state.SetState(kState_BumkelTransform);
    }
}

void CardGameCard::UpdateFlyOff(const f32 t) {
    const f32 duration = m_fastFlip ? 0.48f : 0.8f;
    SetDepth(t < 0.6f * duration ? m_depthFrom
                                 : m_depthFrom + (m_depthTo - m_depthFrom) * Clamp01((t - 0.6f * duration) / duration));
    if (t < duration) {
        const tbVector3 p0 = m_pathStart, p3 = m_pathEnd;
        m_transform.SetPosition(tbBezierCurve(p0, tbVector3(p3.x, p0.y, p0.z), p3, p3).Evaluate(t / duration));
    } else {
        SetDepth(m_depthTo);
        m_state.SetState(kState_FlyOffLand);
    }
}

void CardGameCard::UpdateFanFlip(const f32 t, const bool faceDone) {
    if (m_state.PassedTime(0.15f)) {
        HideAll();
        ShowCarderFace(m_altSide ? "cardFlipVertFan" : "cardFlipFan", 1, 1.0f,
                       m_pFaceLayer ? m_pFaceLayer->GetOffset() : tbVector3());
    }
    if (m_state.PassedTime(0.3f)) PlaySound(kSound_Discard);
    if (t > 0.3f && faceDone) {
        SwapOwner();
        RefreshFace();
        SetVisible(true, false);
        SetOnGem(m_block.m_onGem);
        SetOnGraveyard(m_block.m_onGraveyard);
        m_state.SetState(kState_TurnedOver);
    }
}
