#include "player/MeterHUD.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "math/tbMathUtil.h"
#include "player/HudScreenOrigin.h"
#include "scene/tbComponent.h"

namespace {

struct MeterHUDKindRow {
    int32 pips;
    int32 pieces;
};

/// Pips and frame pieces by kind: the reaper's health needs 168 pips and 13 pieces.
constexpr MeterHUDKindRow kMeterHUDKinds[MeterHUD::kKindCount] = {{51, 4}, {64, 5}, {168, 13}};

constexpr const char* kFrameSequence = "devoveMeterFrame";
constexpr const char* kMeterHUDOverheatSequence = "devoveOverheatIcon";
constexpr const char* kAlchemistBar[3] = {"devoveMeter", "devoveMeterDanger", "devoveMeterOverheat"};
constexpr const char* kReaperBar[3] = {"devedidMeter", "devoveMeterOverheat", "devoveMeterOverheat"};
constexpr int32 kFirstPieceFrame = 0;
constexpr int32 kMiddlePieceFrame = 1;
constexpr int32 kLastPieceFrame = 2;
/// Pips and the bar sit a little inside the frame.
constexpr f32 kInset = 0.05f;
constexpr f32 kPieceDepth = 0.01f;
constexpr f32 kIconDepth = 0.001f;
constexpr f32 kReaperIconShift = 0.8f;
/// The reaper's health meter shows a piece for every 13 points.
constexpr int32 kHealthPerPiece = 13;

int32 MeterHUDClampKind(int32 kind) { return (kind >= 0 && kind < MeterHUD::kKindCount) ? kind : 0; }

uint32 Colour(int32 r, int32 g, int32 b) { return 0xff000000u | (uint32(b) << 16) | (uint32(g) << 8) | uint32(r); }

}  // namespace

int32 MeterHUD::GetPipCount(int32 kind) { return kMeterHUDKinds[MeterHUDClampKind(kind)].pips; }

int32 MeterHUD::GetPieceCount(int32 kind) { return kMeterHUDKinds[MeterHUDClampKind(kind)].pieces; }

int32 MeterHUD::PiecesShownFor(int32 kind, int32 max) {
    const f32 e = f32(max) / 100.0f;
    int32 shown;
    switch (MeterHUDClampKind(kind)) {
        case kKind_AlchemistMagic: shown = 2 + (e > 0.5f ? 1 : 0) + (e > 0.75f ? 1 : 0); break;
        case kKind_ReaperMagic: shown = 2 + (e > 0.4f ? 1 : 0) + (e > 0.6f ? 1 : 0) + (e > 0.8f ? 1 : 0); break;
        default: shown = max / kHealthPerPiece; break;
    }
    const int32 pieces = GetPieceCount(kind);
    return shown < 0 ? 0 : (shown > pieces ? pieces : shown);
}

MeterHUD::MeterHUD(tbRenderPass* pass, const tbVector3& framePosition, const tbVector3& iconPosition, int32 kind,
                   bool separatePips)
    : m_kind(MeterHUDClampKind(kind)), m_separatePips(separatePips), m_framePosition(framePosition),
      m_iconPosition(iconPosition) {
    const int32 pieces = GetPieceCount(m_kind);
    for (int32 i = 0; i < pieces; ++i) {
        const tbVector3 at(framePosition.x + kPieceSpacing * f32(i), framePosition.y, framePosition.z - kPieceDepth);
        tbAnimComponent* piece = MakeAnim(pass, kFrameSequence, at);
        piece->SetFrame(i == 0 ? kFirstPieceFrame : (i == pieces - 1 ? kLastPieceFrame : kMiddlePieceFrame));
        m_pieces.push_back(piece);
    }
    m_pieceTints.assign(m_pieces.size(), kWhite);
    if (separatePips) {
        for (int32 i = 0; i < GetPipCount(m_kind); ++i) {
            const tbVector3 at(framePosition.x + kPipSpacing * f32(i) - kInset, framePosition.y + kInset,
                               framePosition.z);
            m_pips.push_back(MakeAnim(pass, BarSequence(), at));
        }
    } else {
        const tbVector3 at(framePosition.x - kInset, framePosition.y + kInset, framePosition.z);
        m_pips.push_back(MakeAnim(pass, BarSequence(), at));
    }
    if (m_kind != kKind_ReaperHealth) {
        const f32 shift = m_kind == kKind_ReaperMagic ? kReaperIconShift : 0.0f;
        m_overheatIcon = MakeAnim(pass, kMeterHUDOverheatSequence,
                                  tbVector3(iconPosition.x + shift, iconPosition.y, iconPosition.z - kIconDepth));
        m_overheatIcon->SetVisible(false);
    }
}

MeterHUD::~MeterHUD() = default;

tbAnimComponent* MeterHUD::MakeAnim(tbRenderPass* pass, const char* sequence, const tbVector3& at) {
    auto* anim = new tbAnimComponent(pass);
    if (tbFileReader::IsAvailable(kBundle)) anim->SetAnimResource(kBundle);
    anim->PlaySequence(sequence, -1, 1.0f);
    // Every part, the stretched bar too, is placed by its offset from the screen's origin.
    HudScreenOrigin::Place(anim, at);
    AddComponent(anim, true);
    return anim;
}

const char* MeterHUD::BarSequence() const {
    const int32 state = m_state < 0 ? 0 : (m_state > 2 ? 2 : m_state);
    return m_kind == kKind_AlchemistMagic ? kAlchemistBar[state] : kReaperBar[state];
}

void MeterHUD::SetValue(int32 value, int32 max) {
    if (max <= 0) return;
    const int32 shown = PiecesShownFor(m_kind, max);
    for (int32 i = 0; i < int32(m_pieces.size()); ++i) {
        tbAnimComponent* piece = m_pieces[size_t(i)];
        piece->SetVisible(i < shown);
        if (i >= shown) continue;
        piece->SetFrame(i == 0 ? kFirstPieceFrame : (i == shown - 1 ? kLastPieceFrame : kMiddlePieceFrame));
        piece->SetOffset(
            tbVector3(m_framePosition.x + kPieceSpacing * f32(i), m_framePosition.y, m_framePosition.z - kPieceDepth));
    }
    const f32 e = f32(max) / 100.0f;
    m_lit = m_kind == kKind_ReaperHealth ? value : int32(f32(GetPipCount(m_kind)) * e * f32(value) / f32(max));
    if (m_lit < 0) m_lit = 0;
    if (m_separatePips) {
        for (int32 j = 0; j < int32(m_pips.size()); ++j) m_pips[size_t(j)]->SetVisible(j < m_lit);
        return;
    }
    const int32 cap = GetPipCount(m_kind);
    const f32 length = f32(m_lit < cap ? m_lit : cap);
    tbAnimComponent* bar = m_pips.front();
    bar->SetScale(tbVector3(length, 1.0f, 1.0f));
    bar->SetOffset(tbVector3(m_framePosition.x - kInset * length, m_framePosition.y + kInset, m_framePosition.z));
}

void MeterHUD::Shift(const tbVector3& delta) {
    m_framePosition += delta;
    for (tbListNode* n = m_components.GetHead(); n; n = n->GetNext()) {
        if (auto* anim = dynamic_cast<tbAnimComponent*>(n->Get<tbComponent>()))
            anim->SetOffset(anim->GetOffset() + delta);
    }
}

void MeterHUD::SetState(int32 state) {
    if (state == m_state) return;
    m_state = state;
    if (m_overheatIcon) m_overheatIcon->SetVisible(state == kState_Overheat);
    for (tbAnimComponent* pip : m_pips) pip->PlaySequence(BarSequence(), -1, 1.0f);
}

tbVector3 MeterHUD::GetEndPosition(int32 max) const {
    const int32 pieces = PiecesShownFor(m_kind, max);
    return tbVector3(m_framePosition.x + kPieceSpacing * f32(pieces - 1), m_framePosition.y,
                     m_framePosition.z - kPieceDepth);
}

void MeterHUD::SetVisibleAll(bool visible) {
    for (tbAnimComponent* a : m_pieces) a->SetVisible(visible);
    for (tbAnimComponent* a : m_pips) a->SetVisible(visible);
    if (m_overheatIcon) m_overheatIcon->SetVisible(visible && m_state == kState_Overheat);
}

void MeterHUD::SetPalette(const tbTexture* palette) {
    for (tbAnimComponent* a : m_pieces) a->SetOverridePalette(palette);
    for (tbAnimComponent* a : m_pips) a->SetOverridePalette(palette);
    if (m_overheatIcon) m_overheatIcon->SetOverridePalette(palette);
}

void MeterHUD::SetTint(uint32 colour) {
    for (uint32& tint : m_pieceTints) tint = colour;
}

void MeterHUD::TintPieces(uint32 colour) {
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces[i]->IsVisible()) m_pieceTints[i] = colour;
    }
}

void MeterHUD::Update(float dt) {
    if (m_flashTime > 0.0f) {
        const f32 s = std::sin(10.0f * (kPi * 0.5f) * m_flashTime);
        const f32 b = 1.0f - (s + 1.0f) * 0.5f;
        if (m_kind == kKind_ReaperMagic) {
            TintPieces(Colour(int32(255.0f - 135.0f * b), int32(255.0f - 7.0f * b), int32(255.0f - 35.0f * b)));
        } else {
            const int32 v = int32(255.0f * b);
            TintPieces(Colour(v, 255, v));
        }
        m_flashTime -= dt;
        if (m_flashTime <= 0.0f) {
            m_flashTime = 0.0f;
            for (uint32& tint : m_pieceTints) tint = kWhite;
        }
    }
    UpdateComponents(dt);
}
