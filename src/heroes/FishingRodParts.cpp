#include "heroes/FishingRodParts.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "minigames/FishingLine.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbActor.h"
#include "scene/tbTransformFollowerComponent.h"

namespace {

constexpr uint32 kFishingRodFollow = tbTransformFollowerComponent::kFollow_Position;
constexpr f32 kFishingRodShiftX = -0.05f, kFishingRodDepth = 1.09f, kFishingRodSegmentDepth = 1.19f;
constexpr tbVector3 kFishingRodExclamation(0.0f, 2.4f, 0.9f);
constexpr f32 kFishingRodEndSpeed = 4.0f;
/// The line's end lies this far above the hook.
constexpr f32 kFishingRodHookTop = 0.8f;
constexpr f32 kFishingRodHealth = 1.0f;
constexpr uint32 kFishingRodDefenseMask = 4;

AttackDef FishingRodHookAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 30.0f;
    def.m_knockbackDir = tbVector3(0.5f, 0.5f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 17;
    def.m_invulnerableTime = 0.02f;
    def.m_damageTimeout = 1.0f;
    def.m_flags = 0;
    return def;
}

tbAnimComponent* FishingRodSprite(tbActor* owner, const tbTransformComponent& target, uint32 follow,
                                  const char* sequence, const tbVector3& offset) {
    // Without the rod's bundle in the data the line fishes undrawn (said once in the log).
    tbAnimComponent* sprite = LevelObjectUtil::AddSprite(owner, FishingRodParts::kBundle, offset);
    sprite->SetFollowTarget(&target, follow);
    sprite->PlaySequence(sequence, -1, 1.0f, false);
    sprite->SetVisible(false);
    return sprite;
}

}  // namespace

FishingLineParts* FishingRodParts::Make(FishingLine* line, tbAnimComponent* heroSprite, uint32 attackMask,
                                        int32 player) {
    if (!line) return nullptr;
    auto* parts = new (std::nothrow) FishingRodParts(line, heroSprite, attackMask, player);
    if (parts) line->AddComponent(parts, true);
    return parts;
}

FishingRodParts::FishingRodParts(FishingLine* line, tbAnimComponent* heroSprite, uint32 attackMask, int32 player)
    : m_line(line), m_heroSprite(heroSprite) {
    m_rod = FishingRodSprite(line, line->GetTransform(), kFishingRodFollow, "anchor", tbVector3());
    if (m_rod->HasNode("world_collision")) m_hookHalf = m_rod->GetRectNodeSize("world_collision").y;
    m_rod->SetOffset(tbVector3(kFishingRodShiftX, m_hookHalf, kFishingRodDepth));
    for (tbAnimComponent*& segment : m_segments)
        segment = FishingRodSprite(line, line->GetTransform(), kFishingRodFollow, "lineLower", tbVector3());
    tbActor* hero = line->GetHero();
    m_exclamation = FishingRodSprite(line, hero ? hero->GetTransform() : line->GetTransform(), kFishingRodFollow,
                                     "exclamation", kFishingRodExclamation);

    m_hook = FishingRodSprite(line, line->GetTransform(), kFishingRodFollow, "hook", tbVector3());

    // The attack strikes where the hook is: from the hook's sprite, which follows the line's end.
    m_combat = new CombatCore(this);
    line->AddComponent(m_combat, true);
    m_combat->Init(line->GetEnv(), m_hook, kFishingRodHealth, kFishingRodDefenseMask, attackMask);
    m_combat->SetOwnerEntity(line);
    m_combat->SetAttack(FishingRodHookAttack());
    m_combat->GetAttackData().SetAttacker(line);
    m_combat->SetAttackPlayerIndex(player);
    m_combat->SetAttackEnabled(false);
}

FishingRodParts::~FishingRodParts() = default;

void FishingRodParts::ShowRod() {
    m_rod->SetVisible(true);
    m_hook->SetVisible(true);
}

void FishingRodParts::CopyColour() {
    if (!m_heroSprite) return;
    const uint32 tint = m_heroSprite->GetRenderObject().m_tint;
    m_rod->GetRenderObject().m_tint = tint;
    for (tbAnimComponent* segment : m_segments) segment->GetRenderObject().m_tint = tint;
}

void FishingRodParts::PlaceSegments(const tbVector3& tip) {
    // The sprites follow the line's place; the tip moves with the hero and his facing, and the
    // rod turns with it.
    const tbVector3 at = m_line->GetPosition();
    const f32 facing = m_line->GetFacing();
    m_rod->SetOffset(tbVector3(tip.x - at.x + kFishingRodShiftX * facing, tip.y - at.y + m_hookHalf, kFishingRodDepth));
    m_rod->SetScale(tbVector3(facing, 1.0f, 1.0f));
    m_tipX = tip.x;
    for (int32 i = 0; i < kSegmentCount; ++i) {
        m_segmentY[i] = tip.y - kSegmentSpacing * f32(i);
        m_segments[i]->SetOffset(tbVector3(tip.x - at.x, m_segmentY[i] - at.y, kFishingRodSegmentDepth));
    }
}

void FishingRodParts::PlaceHook(f32 top) {
    const tbVector3 at = m_line->GetPosition();
    m_hook->SetOffset(tbVector3(m_tipX - at.x, top - kFishingRodHookTop - at.y, kFishingRodSegmentDepth));
}

void FishingRodParts::UpdateSegments(f32 top) {
    PlaceHook(top);
    for (int32 i = 0; i < kSegmentCount; ++i) {
        tbAnimComponent* segment = m_segments[i];
        if (!segment->IsVisible() && m_segmentY[i] >= top) {
            segment->SetVisible(true);
            segment->PlaySequence("lineEnd", 1, kFishingRodEndSpeed, true);
            // The piece above stops being the line's end and joins the run of its first piece.
            tbAnimComponent* above = i > 0 ? m_segments[i - 1] : nullptr;
            if (above && above->IsPlaying("lineEnd")) {
                above->PlaySequence("lineLower", -1, 1.0f, true);
                above->SetFrame(m_segments[0]->GetFrame());
                above->SetFrameElapsed(m_segments[0]->GetFrameElapsed());
            }
        } else if (segment->IsVisible() && m_segmentY[i] < top) {
            segment->SetVisible(false);
        }
    }
}

void FishingRodParts::ReelSegments() {
    for (tbAnimComponent* segment : m_segments) segment->PlaySequence("lineLower", -1, -1.0f, true);
}

void FishingRodParts::HideSegmentsBelow(f32 bottom) {
    PlaceHook(bottom);
    for (int32 i = 0; i < kSegmentCount; ++i) {
        if (m_segments[i]->IsVisible() && m_segmentY[i] <= bottom) m_segments[i]->SetVisible(false);
    }
}

void FishingRodParts::ShowExclamation(bool shown) { m_exclamation->SetVisible(shown); }

void FishingRodParts::SetExclamationHeight(f32 height) {
    tbVector3 offset = m_exclamation->GetOffset();
    offset.y = height;
    m_exclamation->SetOffset(offset);
}

void FishingRodParts::SetAttackOn(bool on) { m_combat->SetAttackEnabled(on); }

void FishingRodParts::SetAttackMask(uint32 mask) { m_combat->SetAttackMask(mask); }

void FishingRodParts::AddHitFlags(uint32 flags) { m_combat->GetAttackData().AddFlags(flags); }

void FishingRodParts::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    // The struck record has no pass marker here: every strike counts.
    m_line->OnAttackLanded(flags, false);
}
