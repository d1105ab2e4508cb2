#include "player/PlayerWarp.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kPlayerWarpSpriteDepth = -1.1f;
/// The burst: four sparkles on the corners of a square around the point.
constexpr f32 kBurstHalf = 0.75f;
constexpr f32 kBurstSide = 1.5f;

}  // namespace

PlayerWarp::PlayerWarp(tbEnv* env, const tbVector3& start, tbActor* hero, f32 duration, const tbVector3& target,
                       int32 mode)
    : tbActor(env, nullptr), m_mode(mode), m_target(target), m_hero(hero), m_duration(duration), m_start(start) {
    SetPosition(start);
    SetCullMode(kCull_Never);
    m_sprite = new tbAnimComponent(&passEffects);
    if (tbFileReader::IsAvailable(kBundle)) m_sprite->SetAnimResource(kBundle);
    m_sprite->PlaySequence("side", -1, 1.0f);
    m_sprite->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_sprite->SetOffset(tbVector3(0.0f, 0.0f, kPlayerWarpSpriteDepth));
    AddComponent(m_sprite, true);
    if (mode == kMode_Travel || mode == kMode_Arrive) Burst();
    if (mode == kMode_Arrive) m_done = true;
    if (mode == kMode_BurstOnly) m_sprite->SetVisible(false);
}

PlayerWarp::~PlayerWarp() = default;

bool PlayerWarp::IsSpriteVisible() const { return m_sprite && m_sprite->IsVisible(); }

void PlayerWarp::Burst() {
    const tbVector3 corner = GetPosition() - tbVector3(kBurstHalf, kBurstHalf, 0.0f);
    const tbVector3 offsets[] = {tbVector3(0.0f, 0.0f, 0.0f), tbVector3(kBurstSide, 0.0f, 0.0f),
                                 tbVector3(0.0f, kBurstSide, 0.0f), tbVector3(kBurstSide, kBurstSide, 0.0f)};
    for (const tbVector3& offset : offsets) {
        auto* sparkle = new AnimEffect(GetEnv(), corner + offset, kBurstEffect, false);
        sparkle->SetCullMode(tbActor::kCull_Never);
        AddChild(sparkle);
        sparkle->Update(0.0f);
    }
}

const char* PlayerWarp::SequenceFor(const tbVector3& start, const tbVector3& to, bool* mirrored) {
    f32 a = std::atan2(to.y - start.y, to.x - start.x);
    if (a < 0.0f) a += 2.0f * kPi;
    const f32 eighth = kPi / 8.0f;
    struct Row {
        f32 below;
        const char* sequence;
        bool mirrored;
    };
    static const Row kRows[] = {{1, "side", false},   {3, "angleUp", false},   {5, "up", false},
                                {7, "angleUp", true}, {9, "side", true},       {11, "angleDown", true},
                                {13, "down", false},  {15, "angleDown", false}};
    for (const Row& row : kRows) {
        if (a < row.below * eighth) {
            *mirrored = row.mirrored;
            return row.sequence;
        }
    }
    *mirrored = false;
    return "side";
}

void PlayerWarp::Update(float dt) {
    tbActor* hero = m_hero.Get();
    // Without its hero the streak has nowhere to go.
    if (!hero && !m_done) {
        m_done = true;
        m_sprite->SetVisible(false);
    }
    if (m_done) {
        m_sprite->SetVisible(false);
    } else {
        m_sprite->SetVisible(true);
        if (m_duration <= 0.0f || m_time / m_duration >= 1.0f || m_mode == kMode_BurstOnly) {
            m_done = true;
            m_sprite->SetVisible(false);
            Burst();
        }
    }
    if (hero) {
        const bool fixed = m_target.x != 0.0f || m_target.y != 0.0f || m_target.z != 0.0f;
        const tbVector3 end = fixed ? m_target : hero->GetPosition();
        f32 t = m_duration > 0.0f ? m_time / m_duration : 1.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        SetPosition(tbVector3(m_start.x + t * (end.x - m_start.x), m_start.y + t * (end.y - m_start.y), 0.0f));
        bool mirrored = false;
        const char* sequence = SequenceFor(m_start, hero->GetPosition(), &mirrored);
        if (!m_sprite->IsPlaying(sequence)) m_sprite->PlaySequence(sequence, -1, 1.0f);
        m_sprite->SetScale(tbVector3(mirrored ? -1.0f : 1.0f, 1.0f, 1.0f));
    }
    m_time += dt;
    tbActor::Update(dt);
    if (IsFinished()) SetFlag(kFlag_DestroyPending);
}
