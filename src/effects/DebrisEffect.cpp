#include "effects/DebrisEffect.h"

#include <cmath>
#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/BikeCourseScroll.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

uint32 DebrisEffect::s_spawnCounts[kPatternCount] = {};

namespace {

constexpr f32 kPi = 3.14159265f;
constexpr f32 kHalfPi = kPi * 0.5f;
constexpr f32 kRandomMax = 2147483647.0f;

/// Position plus offset, and scale: the sprite mirrors with the piece but keeps its own angle.
constexpr uint32 kFollowFlags =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr f32 kDefaultZOffset = -1.0f;
constexpr f32 kSpinPeriod = 0.1f;
/// Gravity is a change of speed per 1/60 s, applied in two halves around the move.
constexpr f32 kGravityRate = 60.0f;
constexpr f32 kShakeReach = 10.0f;
constexpr f32 kMagnetDecay = 0.5f, kHornDecay = 0.25f;

constexpr f32 kBlinkFast = 1.0f / 15.0f;
constexpr f32 kBlinkPeriod = 0.05f;
constexpr f32 kBlinkDot = 1.0f / 60.0f;
/// The depth of the bursts that take a depth add sits this far in front of the add.
constexpr f32 kBurstDepth = -1.5f;

// Palettes the presets name.
constexpr int32 kPalette_Flash = 144;

uint32 Rand() { return tbRandom::Next(); }
f32 R() { return f32(tbRandom::Next()) / kRandomMax; }
f32 Range(f32 a, f32 b) { return a + (b - a) * R(); }
bool Odd() { return (Rand() & 1u) != 0; }
tbVector3 Direction(f32 angle) { return tbVector3(std::sin(angle), std::cos(angle), 0.0f); }
tbVector3 UnitDirection() {
    tbVector3 u;
    tbRandom::UnitCircle(u);
    return u;
}

const tbTexture* Palette(int32 index) {
    if (index < 0 || !PaletteManager::Exists()) return nullptr;
    return PaletteManager::GetInstance()->GetPalette(index, true);
}

void SetSpritePalette(tbAnimComponent* anim, const tbTexture* palette) {
    anim->SetOverridePalette(palette);
    anim->GetRenderObject().m_palette = palette;
}

/// A missing bundle or sequence is sample data's fault, not the thrower's: said once per name.
void TellOnce(const std::string& what) {
    static std::set<std::string> s_told;
    if (s_told.insert(what).second) tbLog("DebrisEffect: %s\n", what.c_str());
}

/// The fields a preset sets on each of its pieces, applied in one order after construction.
struct Look {
    enum : uint32 {
        kSet_Life = 0x1,
        kSet_Gravity = 0x2,
        kSet_Blink = 0x4,
        kSet_BlinkPeriod = 0x8,
        kSet_ZOffset = 0x10,
        kSet_Depth = 0x20,
        kSet_Playback = 0x40,
        kSet_Hold = 0x80,
        kSet_Delay = 0x100,
        kSet_Palette = 0x200,
        kSet_Colour = 0x400,
        kSet_Frame = 0x800,
    };

    Look& Life(f32 v) { life = v; set |= kSet_Life; return *this; }
    Look& Gravity(f32 v) { gravity = v; set |= kSet_Gravity; return *this; }
    Look& Blink(f32 v) { blink = v; set |= kSet_Blink; return *this; }
    Look& BlinkPeriod(f32 v) { blinkPeriod = v; set |= kSet_BlinkPeriod; return *this; }
    /// The z offset set to `v` (the default -1 otherwise) and then `add` added.
    Look& ZOffset(f32 v) { zoff = v; set |= kSet_ZOffset; return *this; }
    Look& ZOffsetAdd(f32 add) { zoffAdd = add; return *this; }
    Look& Depth(f32 v) { depth = v; set |= kSet_Depth; return *this; }
    Look& Playback(f32 v) { playback = v; set |= kSet_Playback; return *this; }
    Look& Hold(f32 v) { hold = v; set |= kSet_Hold; return *this; }
    Look& Delay(f32 v) { delay = v; set |= kSet_Delay; return *this; }
    /// Set on the sprite after loading; null clears it.
    Look& WithPalette(const tbTexture* p) { palette = p; set |= kSet_Palette; return *this; }
    Look& Colour(uint32 c) { colour = c; set |= kSet_Colour; return *this; }
    Look& Frame(int32 f) { frame = f; set |= kSet_Frame; return *this; }
    Look& Pass(tbRenderPass* p) { pass = p; return *this; }
    Look& Front() { front = true; return *this; }
    Look& NoCull() { cull0 = true; return *this; }
    Look& Unscaled(bool on) { noTimeScale = on; return *this; }

    uint32 set = 0;
    f32 life = 0.0f, gravity = 0.0f, blink = 0.0f, blinkPeriod = 0.0f;
    f32 zoff = 0.0f, zoffAdd = 0.0f, depth = 0.0f, playback = 0.0f, hold = 0.0f, delay = 0.0f;
    const tbTexture* palette = nullptr;
    uint32 colour = 0xFFFFFFFFu;
    int32 frame = 0;
    tbRenderPass* pass = nullptr;
    bool front = false, cull0 = false, noTimeScale = false;
};

/// Builds one piece, applies the preset's fields, and adds it to the screen.
DebrisEffect* Throw(tbEnv* env, const tbVector3& at, const tbVector3& speed, int32 anim, const Look& look,
                    bool faceLeft = false, const tbTexture* loadPalette = nullptr) {
    if (!env) return nullptr;
    auto* piece = new DebrisEffect(env, at, speed, anim, loadPalette);
    tbAnimComponent* sprite = piece->GetAnim();
    if (look.set & Look::kSet_Blink) piece->m_blinkTimer = look.blink;
    if (look.set & Look::kSet_BlinkPeriod) piece->m_blinkPeriod = look.blinkPeriod;
    if (look.set & Look::kSet_Gravity) piece->m_gravity = look.gravity;
    if (look.set & Look::kSet_Life) piece->m_life = look.life;
    if (look.set & Look::kSet_Hold) piece->m_holdTime = look.hold;
    if (look.set & Look::kSet_Delay) piece->m_appearDelay = look.delay;
    if ((look.set & Look::kSet_ZOffset) || look.zoffAdd != 0.0f) {
        const f32 base = (look.set & Look::kSet_ZOffset) ? look.zoff : piece->GetZOffset();
        piece->SetZOffset(base + look.zoffAdd);
    }
    if (look.set & Look::kSet_Depth) piece->SetDepthBias(look.depth);
    if (look.set & Look::kSet_Playback) sprite->SetSpeed(look.playback);
    if (look.set & Look::kSet_Frame) sprite->SetFrame(look.frame);
    if (look.pass) sprite->SetRenderPass(look.pass);
    if (look.set & Look::kSet_Palette) piece->SetPalette(look.palette);
    if (look.set & Look::kSet_Colour) piece->SetColour(look.colour);
    if (look.cull0) piece->SetCullMode(0);
    if (faceLeft) piece->FaceLeft();
    if (look.noTimeScale) piece->SetFlag(tbActor::kFlag_UnscaledTime);
    env->AddActor(piece, look.front);
    return piece;
}

/// One piece of a fixed pattern: its anim index (kAnimByPalette picks the sparkle by palette),
/// start offset, speed and facing.
struct PatternPiece {
    int16 anim;
    f32 ox, oy;
    f32 vx, vy, vz;
    bool faceLeft;
};
constexpr int16 kAnimByPalette = -1;

template <size_t N>
void ThrowPattern(tbEnv* env, const tbVector3& at, const PatternPiece (&rows)[N], const Look& look, int32 byPalette,
                  f32 directionX = 1.0f) {
    for (const PatternPiece& row : rows) {
        const int32 anim = row.anim == kAnimByPalette ? byPalette : row.anim;
        Throw(env, at + tbVector3(row.ox * directionX, row.oy, 0.0f),
              tbVector3(row.vx * directionX, row.vy, row.vz), anim, look, row.faceLeft);
    }
}

int32 SparkleFor(const tbTexture* palette) {
    return palette ? DebrisEffect::kAnim_SparklePalette : DebrisEffect::kAnim_Sparkle;
}

// The fixed patterns: four diagonals, a column, small fountains and the screen-pass bursts.
constexpr PatternPiece kBurstPieces[] = {
    {kAnimByPalette, 0.0f, 0.0f, 8.0f, -8.0f, 0.0f, false},
    {kAnimByPalette, 0.0f, 0.0f, 8.0f, 8.0f, 0.0f, false},
    {kAnimByPalette, 0.0f, 0.0f, -8.0f, -8.0f, 0.0f, false},
    {kAnimByPalette, 0.0f, 0.0f, -8.0f, 8.0f, 0.0f, false},
};
constexpr PatternPiece kSparkleLinePieces[] = {
    {kAnimByPalette, 0.0f, 1.1f, 8.0f, 0.0f, 0.0f, false},
    {kAnimByPalette, 0.0f, 0.35f, 8.0f, 0.0f, 0.0f, false},
    {kAnimByPalette, 0.0f, -0.4f, 8.0f, 0.0f, 0.0f, false},
    {kAnimByPalette, 0.0f, -1.15f, 8.0f, 0.0f, 0.0f, false},
};
constexpr PatternPiece kDigBurstPieces[] = {
    {kAnimByPalette, 0.1f, 0.2f, 5.0f, 6.0f, 0.0f, false},
    {kAnimByPalette, 0.1f, 0.1f, 5.0f, 10.0f, 0.0f, false},
    {kAnimByPalette, -0.1f, 0.2f, -5.0f, 6.0f, 0.0f, false},
    {kAnimByPalette, -0.1f, 0.1f, -5.0f, 10.0f, 0.0f, false},
};
constexpr PatternPiece kHighBurstPieces[] = {
    {DebrisEffect::kAnim_BurstA, 0.4f, -0.4f, 10.0f, 16.0f, -4.0f, false},
    {DebrisEffect::kAnim_BurstB, 0.4f, 0.4f, 10.0f, 32.0f, -4.0f, false},
    {DebrisEffect::kAnim_BurstB, -0.4f, -0.4f, -10.0f, 16.0f, -4.0f, true},
    {DebrisEffect::kAnim_BurstA, -0.4f, 0.4f, -10.0f, 32.0f, -4.0f, true},
};
// The anim of a small burst's pieces is chosen by its variant draw.
constexpr PatternPiece kSmallBurstPieces[] = {
    {kAnimByPalette, 0.2f, -0.2f, 8.0f, 10.0f, -2.0f, false},
    {kAnimByPalette, 0.2f, 0.2f, 8.0f, 20.0f, -2.0f, false},
    {kAnimByPalette, -0.2f, -0.2f, -8.0f, 10.0f, -2.0f, true},
    {kAnimByPalette, -0.2f, 0.2f, -8.0f, 20.0f, -2.0f, true},
};
constexpr PatternPiece kPotionBurstPieces[] = {
    {kAnimByPalette, 0.2f, -0.2f, 7.0f, 9.0f, -2.0f, false},
    {kAnimByPalette, 0.2f, 0.2f, 7.0f, 18.0f, -2.0f, false},
    {kAnimByPalette, -0.2f, -0.2f, -7.0f, 9.0f, -2.0f, true},
    {kAnimByPalette, -0.2f, 0.2f, -7.0f, 18.0f, -2.0f, true},
};
constexpr PatternPiece kShardBurstPieces[] = {
    {DebrisEffect::kAnim_Shard, 0.6f, -0.6f, 8.0f, 16.0f, -4.0f, false},
    {DebrisEffect::kAnim_Shard, 0.6f, 0.6f, 8.0f, 32.0f, -4.0f, false},
    {DebrisEffect::kAnim_Shard, -0.6f, -0.6f, -8.0f, 16.0f, -4.0f, true},
    {DebrisEffect::kAnim_Shard, -0.6f, 0.6f, -8.0f, 32.0f, -4.0f, true},
    {DebrisEffect::kAnim_Shard, -0.6f, -0.6f, -8.0f, 16.0f, -4.0f, true},
    {DebrisEffect::kAnim_Shard, -0.4f, 1.6f, 1.0f, 28.0f, -4.0f, true},
};
constexpr PatternPiece kHudBurstPieces[] = {
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, 2.5f, -2.5f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, 2.5f, 2.5f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, -2.5f, -2.5f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, -2.5f, 2.5f, 0.0f, false},
};
constexpr PatternPiece kOverlayBurstPieces[] = {
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, 4.0f, -2.8f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, 4.0f, 2.8f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, -4.0f, -2.8f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.0f, -4.0f, 2.8f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, -0.4f, 0.0f, -4.0f, 0.0f, false},
    {DebrisEffect::kAnim_Sparkle, 0.0f, 0.4f, 0.0f, 4.0f, 0.0f, false},
};

/// The four small-burst pieces: two of each checkpoint frame, rotated by one variant draw.
template <size_t N>
void ThrowSmallBurst(tbEnv* env, const tbVector3& at, const PatternPiece (&rows)[N], const Look& look) {
    const uint32 variant = Rand() % 4;
    for (size_t i = 0; i < N; ++i) {
        const uint32 slot = (variant + uint32(i)) % 4;
        const int32 anim = (slot == 1 || slot == 2) ? DebrisEffect::kAnim_BurstB : DebrisEffect::kAnim_BurstA;
        const PatternPiece& row = rows[i];
        Throw(env, at + tbVector3(row.ox, row.oy, 0.0f), tbVector3(row.vx, row.vy, row.vz), anim, look, row.faceLeft);
    }
}

/// The research and flash presets turn a ring of eight from one random base angle.
f32 BaseAngle() { return f32(Rand() % 45) * kPi / 180.0f; }

}  // namespace

// --- The piece -------------------------------------------------------------------------------

const DebrisEffect::AnimRow* DebrisEffect::GetAnimRow(int32 animIndex) { return DebrisAnimTable::GetRow(animIndex); }

DebrisEffect::DebrisEffect(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 animIndex,
                           const tbTexture* palette)
    : tbActor(env, nullptr), m_velocity(velocity), m_trackerNode(this) {
    m_anim = new tbAnimComponent(&passWorld);
    const AnimRow* row = GetAnimRow(animIndex);
    if (!row) {
        // The index is the caller's data: nothing is read past the table and the piece leaves
        // at its first update.
        tbLog("DebrisEffect: anim index %d is not in the debris table\n", animIndex);
        m_animIndex = animIndex;
        m_anim->SetFollowTarget(&GetTransform(), kFollowFlags);
        AddComponent(m_anim, true);
        SetPosition(position);
        return;
    }
    const DebrisAnimRule* rule = DebrisAnimTable::GetRule(animIndex);
    const uint32 flags = rule ? rule->flags : 0;
    const tbTexture* loadPalette = (rule && rule->palette >= 0) ? Palette(rule->palette) : palette;
    const char* path = row->bundle;
    if (flags & DebrisAnimRule::kFlag_SpeakerPath) path = BodySwap::GetVariantPathByName(path, 0);

    int32 loops = 1;
    f32 speed = rule ? rule->speed : 0.0f;
    if (flags & DebrisAnimRule::kFlag_Loops) {
        loops = -1;
        speed = 1.0f;
    }
    if (flags & DebrisAnimRule::kFlag_RandomSpeed) speed = 1.0f + R();
    if (path && tbFileReader::IsAvailable(path)) {
        m_anim->SetAnimResource(path, loadPalette);
        if (m_anim->HasSequence(row->sequence)) {
            m_anim->PlaySequence(row->sequence, loops, speed, (flags & DebrisAnimRule::kFlag_Restart) != 0);
        } else {
            TellOnce(std::string("\"") + path + "\" has no sequence \"" + row->sequence + "\"");
        }
    } else {
        TellOnce(std::string("no animation bundle \"") + (path ? path : "") + "\"");
    }
    m_animIndex = animIndex;
    // The sprite follows the piece from here on, so the facing draws below reach it.
    m_anim->SetFollowTarget(&GetTransform(), kFollowFlags);
    ApplyConstructionRule(rule, palette);

    const tbVector3 offset = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(offset.x, offset.y, kDefaultZOffset));
    m_anim->SetPosition(position);
    AddComponent(m_anim, true);

    if (flags & DebrisAnimRule::kFlag_ZOffset) SetZOffset(rule->zOffset);
    if (flags & DebrisAnimRule::kFlag_FallLimit) m_fallSpeedLimit = rule->fallLimit;
    SetPosition(position);
}

void DebrisEffect::ApplyConstructionRule(const DebrisAnimRule* rule, const tbTexture* givenPalette) {
    if (!rule) return;
    const uint32 flags = rule->flags;
    auto facing = [&] {
        if (flags & DebrisAnimRule::kFlag_FaceLeftHalf) {
            if (Odd()) FaceLeft();
        }
        if (flags & DebrisAnimRule::kFlag_FlipHalf) {
            if (Odd()) FlipFacing();
        }
    };
    if (rule->paletteAfter >= 0) SetPalette(Palette(rule->paletteAfter));
    if (flags & DebrisAnimRule::kFlag_GivenPaletteUnlessOwn) {
        if (givenPalette != Palette(rule->palette)) SetPalette(givenPalette);
    }
    if (flags & DebrisAnimRule::kFlag_FacingFirst) facing();
    if (rule->frameModulo > 0) m_anim->SetFrame(int32(Rand() % uint32(rule->frameModulo)));
    if (rule->frame >= 0) m_anim->SetFrame(rule->frame);
    if (flags & DebrisAnimRule::kFlag_Spin) {
        m_spinTimer = kSpinPeriod;
        m_anim->SetAngle(f32(Rand() % 4) * kHalfPi);
    }
    if ((flags & DebrisAnimRule::kFlag_GivenPaletteAgain) && givenPalette) SetPalette(givenPalette);
    if (!(flags & DebrisAnimRule::kFlag_FacingFirst)) facing();
    if (flags & DebrisAnimRule::kFlag_YOffset) {
        const tbVector3 offset = m_anim->GetOffset();
        m_anim->SetOffset(tbVector3(offset.x, rule->yOffset, offset.z));
    }
}

DebrisEffect::~DebrisEffect() { m_trackerNode.Unlink(); }

bool DebrisEffect::FollowsOwnTransform() const { return m_anim->GetFollowTarget() == &GetTransform(); }

void DebrisEffect::Update(float dt) {
    if (m_pattern != kPattern_None) {
        tbActor::Update(dt);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!GetAnimRow(m_animIndex)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const f32 lastStep = GetDeltaTime();
    if (m_appearDelay > 0.0f) {
        m_anim->SetSpeed(0.0f);
        m_anim->SetVisible(m_animIndex == kAnim_CrownParticles);
        m_appearDelay -= dt;
        if (m_appearDelay <= 0.0f) {
            if (m_animIndex != kAnim_CrownParticles && m_animIndex != kAnim_Shard) m_anim->SetSpeed(1.0f);
            m_anim->SetVisible(true);
            m_appearDelay = 0.0f;
        }
    } else if (dt < m_holdTime) {
        m_holdTime -= dt;
    } else {
        if (m_blinkTimer > 0.0f) {
            m_blinkTimer -= dt;
            if (m_blinkTimer <= 0.0f) {
                m_blinkTimer = m_blinkPeriod;
                m_anim->ToggleVisible();
            }
        }
        if (m_spinTimer > 0.0f) {
            m_spinTimer -= dt;
            if (m_spinTimer <= 0.0f) {
                m_anim->SetAngle(m_anim->GetAngle() - kHalfPi);
                m_spinTimer = kSpinPeriod;
            }
        }
        m_life -= dt;
        if (m_life <= 0.0f) UpdateLife();

        const bool own = FollowsOwnTransform();
        tbVector3 position = own ? GetPosition() : m_anim->GetOffset();
        Move(&position, dt, lastStep);
        if (own) {
            SetPosition(position);
        } else {
            const tbVector3 offset = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(position.x, position.y, offset.z));
        }
        f32& bias = m_anim->GetRenderObject().m_drawDepth;
        bias += m_velocity.z * dt;
        if (bias < m_minDepthBias) bias = m_minDepthBias;
        if (m_gravity != 0.0f && m_velocity.y < m_fallSpeedLimit) m_velocity.y = m_fallSpeedLimit;
    }
    if (m_animIndex == kAnim_BikeWreck) {
        if (BikeCourseScroll* course = BikeCourseScroll::GetCurrent()) {
            SetPosition(GetPosition() + tbVector3(course->GetScrollSpeed() * lastStep, 0.0f, 0.0f));
        }
    }
    tbActor::Update(dt);
}

void DebrisEffect::UpdateLife() {
    if (!m_endSequence) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_anim->IsPlaying(m_endSequence)) {
        if (m_animIndex == kAnim_MagnetPulse) m_velocity = m_velocity * kMagnetDecay;
        if (m_animIndex == kAnim_HornPulse) m_velocity = m_velocity * kHornDecay;
    }
    if (m_anim->GetLoopsRemaining() != 0) {
        m_anim->PlaySequence(m_endSequence, 1, 1.0f, false);
    } else {
        SetFlag(kFlag_DestroyPending);
    }
}

void DebrisEffect::Move(tbVector3* position, float dt, float lastStep) {
    if (m_shakeTime > 0.0f) {
        m_shakeTime -= dt;
        const f32 a = kShakeReach * lastStep;
        position->x += Range(-a, a);
        position->y += Range(-a, a);
        return;
    }
    const f32 g = m_gravity * kGravityRate * dt * 0.5f;
    m_velocity.y += g;
    const bool glides = m_animIndex == kAnim_OrbGlide || m_animIndex == kAnim_OrbPath;
    const tbVector3 step = glides ? tbVector3() : m_velocity;
    if (m_animIndex == kAnim_OrbGlide) {
        m_glideTween.Update(lastStep);
        // A target that has gone leaves the piece where it is.
        if (const tbActor* target = m_glideTarget.Get()) {
            *position = m_velocity + (target->GetPosition() - m_velocity) * m_glideTween.m_value;
        }
    } else if (m_animIndex == kAnim_OrbPath) {
        m_glideTween.Update(lastStep);
        const tbVector3 end(m_fallSpeedLimit, m_floorHeight, 0.0f);
        *position = m_velocity + (end - m_velocity) * m_glideTween.m_value;
    }
    tbVector3 next = *position + step * dt;
    if (m_animIndex != kAnim_OrbPath && m_floorHeight != 0.0f && next.y < m_floorHeight) next.y = m_floorHeight;
    *position = next;
    m_velocity.y += g;
}

f32 DebrisEffect::GetDepthBias() const { return m_anim->GetRenderObject().m_drawDepth; }
void DebrisEffect::SetDepthBias(f32 bias) { m_anim->GetRenderObject().m_drawDepth = bias; }
f32 DebrisEffect::GetZOffset() const { return m_anim->GetOffset().z; }
void DebrisEffect::SetZOffset(f32 z) {
    const tbVector3 offset = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(offset.x, offset.y, z));
}
void DebrisEffect::SetPalette(const tbTexture* palette) { SetSpritePalette(m_anim, palette); }
const tbTexture* DebrisEffect::GetPalette() const { return m_anim->GetRenderObject().m_palette; }
void DebrisEffect::SetColour(uint32 colour) { m_anim->GetRenderObject().m_tint = colour; }
uint32 DebrisEffect::GetColour() const { return m_anim->GetRenderObject().m_tint; }

// --- Sparkle, drop and small burst presets ---------------------------------------------------

void DebrisEffect::SpawnBurst(tbEnv* env, const tbVector3& position, f32 zoffAdd, f32 depthAdd,
                              const tbTexture* palette, bool fast, bool noTimeScale) {
    Look look;
    look.Blink(kBlinkFast).Gravity(0.0f).Life(0.4f).ZOffsetAdd(zoffAdd).Depth(depthAdd + kBurstDepth);
    if (fast) look.Playback(2.0f).Life(4.0f / 15.0f);
    if (palette) look.WithPalette(palette);
    look.Unscaled(noTimeScale);
    ThrowPattern(env, position, kBurstPieces, look, SparkleFor(palette));
}

void DebrisEffect::SpawnSparkleLine(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                    const tbTexture* palette, bool noTimeScale) {
    Look look;
    look.Blink(kBlinkFast).Gravity(0.0f).Life(0.4f).ZOffsetAdd(zoffAdd).Depth(depthAdd + kBurstDepth);
    if (palette) look.WithPalette(palette);
    look.Unscaled(noTimeScale);
    // The column stands still in x; only the speeds follow the direction.
    for (const PatternPiece& row : kSparkleLinePieces) {
        Throw(env, position + tbVector3(row.ox, row.oy, 0.0f), tbVector3(row.vx * direction, row.vy, 0.0f),
              SparkleFor(palette), look);
    }
}

void DebrisEffect::SpawnDigBurst(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                 f32 depthAdd, bool blink) {
    Look look;
    if (blink) {
        look.Blink(kBlinkFast);
    } else {
        look.Playback(1.0f);
    }
    look.Gravity(-0.4f).Life(0.4f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd);
    ThrowPattern(env, position, kDigBurstPieces, look, SparkleFor(palette));
}

void DebrisEffect::SpawnDigBurst(tbEnv* env, const tbVector3& position, int32 paletteNumber) {
    SpawnDigBurst(env, position, Palette(paletteNumber));
}

void DebrisEffect::SpawnSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                f32 depthAdd) {
    Throw(env, position, tbVector3(), kAnim_SparklePalette,
          Look().Life(0.2f).Gravity(0.0f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd));
}

void DebrisEffect::SpawnSparkleDrop(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                    f32 depthAdd) {
    Throw(env, position, tbVector3(0.0f, -3.0f, 0.0f), kAnim_SparklePalette,
          Look().Life(0.2f).Gravity(-2.0f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd));
}

void DebrisEffect::SpawnSparkleRise(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                    f32 depthAdd) {
    Throw(env, position, tbVector3(0.0f, 1.5f, 0.0f), kAnim_SparklePalette,
          Look().Life(0.2f).Gravity(0.0f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd));
}

void DebrisEffect::SpawnSparkleFlash(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 life) {
    Throw(env, position, tbVector3(), kAnim_SparklePalette,
          Look().Playback(2.0f).Life(life).Gravity(0.0f).Blink(kBlinkFast).WithPalette(palette));
}

void DebrisEffect::SpawnRandomPiece(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                    f32 life, bool stencil, tbRenderPass* pass) {
    const tbVector3 offset(0.8f * R() * direction, 1.6f * R(), 0.0f);
    const tbVector3 speed(2.0f * direction, 1.0f + R(), 0.0f);
    Look look;
    look.Blink(kBlinkPeriod).Gravity(-0.2f).Life(life).Depth(depthAdd).Playback(1.0f);
    // A piece drawn in a pass of its own sits on that pass's plane.
    if (pass) {
        look.ZOffset(0.0f).Pass(pass);
    } else {
        look.ZOffsetAdd(zoffAdd);
    }
    DebrisEffect* piece = Throw(env, position + offset, speed, kAnim_Sparkle, look);
    if (stencil && piece) piece->GetAnim()->GetRenderObject().m_stencilMasked = 1;
}

void DebrisEffect::SpawnColouredSparkle(tbEnv* env, const tbVector3& position, f32 direction, uint32 colour) {
    const tbVector3 offset(0.8f * R() * direction, 1.6f * R(), 0.0f);
    const tbVector3 speed(2.0f * direction, 1.0f + R(), 0.0f);
    Throw(env, position + offset, speed, kAnim_Sparkle,
          Look().Blink(kBlinkPeriod).Gravity(-0.2f).Life(1.0f / 3.0f).ZOffset(-4.6f).Playback(1.0f).Colour(colour));
}

void DebrisEffect::SpawnSparkleDrift(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                     int32 paletteNumber, bool noTimeScale) {
    const tbVector3 speed(-direction, 1.6f + 0.2f * f32(Rand() % 11), 0.0f);
    Look look;
    look.Playback(0.75f).Life(0.5f).Gravity(0.0f).ZOffsetAdd(zoffAdd).Depth(depthAdd).Unscaled(noTimeScale);
    if (paletteNumber >= 0) look.WithPalette(Palette(paletteNumber));
    Throw(env, position, speed, kAnim_Sparkle, look);
}

void DebrisEffect::SpawnAngledSparkle(tbEnv* env, const tbVector3& position, f32 distance, f32 angle, uint32 colour,
                                      f32 zoffAdd, f32 depthAdd) {
    const tbVector3 d = Direction(angle);
    // The trail sits on one plane in front of its fighter, whatever depth it was asked at.
    const tbVector3 start(position.x + (distance + 1.0f) * d.x, position.y + (distance + 1.0f) * d.y, 4.0f);
    Throw(env, start, d * (3.5f + 3.0f * R()), kAnim_Sparkle,
          Look().Blink(kBlinkPeriod).Gravity(-0.2f).Life(13.0f / 30.0f).ZOffsetAdd(zoffAdd).Depth(depthAdd)
              .Playback(1.0f).Colour(colour));
}

void DebrisEffect::SpawnCardOrb(tbEnv* env, const tbVector3& position, const tbVector3& scale, f32 angle,
                                f32 depthAdd) {
    const tbVector3 d = Direction(angle);
    const tbVector3 start(position.x + (scale.x + 1.0f) * d.x, position.y + (scale.y + 1.0f) * d.y, position.z);
    Throw(env, start, d * (3.5f + 3.0f * R()), kAnim_CardOrb,
          Look().Blink(kBlinkPeriod).Gravity(-0.2f).Life(1.0f / 3.0f).ZOffset(0.0f).Depth(depthAdd).Playback(1.0f)
              .Pass(&passEffects));
}

void DebrisEffect::SpawnSparkleGrid(tbEnv* env, const tbVector3& position, f32 depthBase) {
    constexpr int32 kSide = 6;
    constexpr int32 kMiddle = 3;
    constexpr f32 kStep = 2.8f / 3.0f;
    for (int32 a = 0; a < kSide; ++a) {
        for (int32 b = 0; b < kSide; ++b) {
            // Counted from the middle, so that the middle piece sits exactly on the position.
            const tbVector3 offset(kStep * f32(a - kMiddle), kStep * f32(b - kMiddle), 0.0f);
            const f32 length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            const tbVector3 speed = length > 0.0f ? offset * (2.0f / length) : tbVector3();
            Throw(env, position + offset, speed, kAnim_Sparkle,
                  Look().Blink(kBlinkFast).Gravity(0.0f).Life(1.0f).ZOffset(0.0f).Depth(depthBase + kBurstDepth)
                      .Pass(&passEffects).Playback(Range(0.4f, 0.8f)));
        }
    }
}

void DebrisEffect::SpawnHighBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kHighBurstPieces, Look(), kAnim_BurstA);
}

void DebrisEffect::SpawnSmallBurst(tbEnv* env, const tbVector3& position, bool noTimeScale) {
    ThrowSmallBurst(env, position, kSmallBurstPieces, Look().Gravity(-2.0f).Life(7.0f / 30.0f).Unscaled(noTimeScale));
}

void DebrisEffect::SpawnPotionBurst(tbEnv* env, const tbVector3& position, bool noTimeScale) {
    ThrowSmallBurst(env, position, kPotionBurstPieces, Look().Gravity(-2.01f).Life(0.2f).Unscaled(noTimeScale));
}

void DebrisEffect::SpawnShardBurst(tbEnv* env, const tbVector3& position, f32 delay) {
    ThrowPattern(env, position, kShardBurstPieces, Look().Delay(delay), kAnim_Shard);
}

void DebrisEffect::SpawnSweatDrop(tbEnv* env, const tbVector3& position, f32 direction, bool noTimeScale) {
    const tbVector3 offset(Range(-0.6f, 0.6f), 0.2f * R(), 0.0f);
    const tbVector3 speed((4.0f + 2.5f * R()) * direction, 6.0f + 3.0f * R(), 0.0f);
    Throw(env, position + offset, speed, kAnim_SweatDrop, Look().Life(0.3f).Gravity(-0.4f).Unscaled(noTimeScale));
}

void DebrisEffect::SpawnSweatSplash(tbEnv* env, const tbVector3& position, f32 direction) {
    const uint32 count = Rand() % 2 + 1;
    for (uint32 i = 0; i < count; ++i) {
        const f32 y = 18.0f + 4.0f * R();
        const tbVector3 speed(-12.0f * direction, y, R() - 2.0f);
        Throw(env, position, speed, kAnim_SweatDrop, Look().Life(0.4f).Depth(-2.0f));
    }
}

void DebrisEffect::SpawnSweatPair(tbEnv* env, const tbVector3& position, f32 zoffAdd, f32 depthBase) {
    for (int32 i = 0; i < 2; ++i) {
        const f32 y = 16.0f + 4.0f * R();
        const tbVector3 speed(i == 0 ? 6.0f : -6.0f, y, R() - 2.0f);
        Throw(env, position, speed, kAnim_SweatDrop, Look().ZOffsetAdd(zoffAdd).Life(0.4f).Depth(depthBase - 2.0f));
    }
}

void DebrisEffect::SpawnAnvilStars(tbEnv* env, const tbVector3& position) {
    constexpr int32 kCount = 6;
    for (int32 i = 0; i < kCount; ++i) {
        const f32 ox = Range(-2.0f, 2.0f);
        const tbVector3 offset(ox, Range(-1.0f, 1.0f), 0.0f);
        const tbVector3 speed(0.4f * f32(i) / f32(kCount) - 0.2f, 0.5f * R(), 0.0f);
        Throw(env, position + offset, speed, kAnim_Stars,
              Look().Depth(-2.0f).ZOffset(-4.7f).Life(0.5f).Gravity(0.0f).Front());
    }
}

DebrisEffect* DebrisEffect::SpawnRisingPiece(tbEnv* env, const tbVector3& position, f32 depth) {
    return Throw(env, position, tbVector3(0.0f, 4.0f, 0.0f), kAnim_Heart,
                 Look().Blink(kBlinkFast).Gravity(0.0f).Life(2.0f / 3.0f).Depth(depth));
}

void DebrisEffect::SpawnDotBurst(tbEnv* env, const tbVector3& position) {
    const Look base = Look().Life(7.0f / 30.0f).Gravity(0.0f).Hold(0.15f).BlinkPeriod(kBlinkDot);
    // Along the axes, near and far, each way; the dots that fly right sit a hair higher.
    constexpr f32 kSteps[] = {1.0f, 2.0f, -1.0f, -2.0f};
    for (int32 axis = 0; axis < 2; ++axis) {
        for (f32 q : kSteps) {
            const tbVector3 along = axis == 0 ? tbVector3(1.0f, 0.0f, 0.0f) : tbVector3(0.0f, 1.0f, 0.0f);
            tbVector3 start = position + along * (0.4f * q);
            const tbVector3 speed = along * (24.0f * q);
            if (speed.x > 0.0f) start.y += 0.05f;
            Look look = base;
            look.Blink(0.016f);
            Throw(env, start, speed, kAnim_Dot, look);
        }
    }
    // Along the diagonals, the far ring hidden until its first blink.
    for (int32 k = 0; k < 2; ++k) {
        for (int32 j = 0; j < 4; ++j) {
            const tbVector3 d = Direction(f32(j) * kHalfPi + kPi * 0.25f);
            const tbVector3 start = position + d * (0.4f * f32(k) + 1.0f);
            Look look = base;
            look.Blink(0.032f);
            DebrisEffect* piece = Throw(env, start, d * (10.0f * f32(3 * k + 1)), kAnim_Dot, look);
            if (piece) piece->GetAnim()->SetVisible(false);
        }
    }
}

void DebrisEffect::SpawnOrbSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette,
                                   tbRenderPass* pass) {
    const f32 reach = 10.0f + 5.0f * R();
    const tbVector3 speed = UnitDirection() * reach;
    Throw(env, position, speed, kAnim_OrbSparkle,
          Look().Life(0.4f).Gravity(0.0f).Frame(int32(Rand() % 3)).Playback(0.0f).WithPalette(palette).Pass(pass));
}

void DebrisEffect::SpawnEssenceSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, bool outward) {
    const tbVector3 u = UnitDirection();
    tbVector3 speed = u * (2.0f + R());
    tbVector3 start = position + u * 1.2f;
    if (!outward) {
        speed = speed * -1.0f;
        start = position + u * 2.4f;
    }
    Throw(env, start, speed, kAnim_EssenceSparkle,
          Look().Life(0.4f).Gravity(0.0f).Frame(int32(Rand() % 3)).Playback(0.0f).Pass(&passEffects)
              .WithPalette(palette));
}

void DebrisEffect::SpawnEssenceCluster(tbEnv* env, const tbVector3& position, const tbTexture* palette) {
    const uint32 count = Rand() % 3 + 2;
    for (uint32 i = 0; i < count; ++i) {
        const tbVector3 start = position + UnitDirection() * 0.3f;
        Throw(env, start, tbVector3(), kAnim_EssenceSparkle,
              Look().Life(0.4f).Gravity(0.0f).Frame(int32(Rand() % 3)).Playback(0.0f).Pass(&passEffects)
                  .WithPalette(palette));
    }
}

void DebrisEffect::SpawnCardPoof(tbEnv* env, const tbVector3& position, f32 distance) {
    Throw(env, position + UnitDirection() * distance, tbVector3(), kAnim_TinyPoof,
          Look().Life(0.4f).Gravity(0.0f).Playback(1.0f).Pass(&passEffects));
}

void DebrisEffect::SpawnHudBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kHudBurstPieces,
                 Look().Pass(&passMenu).Blink(kBlinkFast).Gravity(0.0f).ZOffset(-5.0f).NoCull().Life(13.0f / 30.0f),
                 kAnim_Sparkle);
}

void DebrisEffect::SpawnOverlayBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kOverlayBurstPieces,
                 Look().Pass(&passTop).Blink(kBlinkFast).Gravity(0.0f).ZOffset(-5.0f).NoCull().Life(13.0f / 30.0f),
                 kAnim_Sparkle);
}

void DebrisEffect::SpawnHudSparkles(tbEnv* env, const tbVector3& position) {
    constexpr int32 kCount = 10;
    for (int32 i = 0; i < kCount; ++i) {
        const f32 ox = 0.75f * f32(i) / 5.0f + Range(-0.05f, 0.05f);
        const f32 oy = -0.1f + Range(-0.05f, 0.05f) + (i > 5 ? 0.3f : 0.0f);
        f32 vx = 2.0f + 3.0f * R();
        if (i % 2 == 0) vx = -vx;
        const tbVector3 speed(vx, 5.0f + 2.0f * R(), 0.0f);
        Throw(env, position + tbVector3(ox, oy, 0.0f), speed, kAnim_SparklePalette,
              Look().Pass(&passMenu).Blink(kBlinkPeriod + R() / 30.0f).Gravity(-0.4f).ZOffset(0.0f).NoCull()
                  .Life(7.0f / 12.0f));
    }
}

void DebrisEffect::SpawnResearchBurst(tbEnv* env, const tbVector3& position, tbRenderPass* pass) {
    constexpr int32 kCount = 24;
    const f32 base = BaseAngle();
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 d = Direction(f32(i) * kPi * 0.25f + base);
        tbVector3 offset = d * 0.4f;
        const f32 vx = 1.0f + 4.0f * R();
        tbVector3 speed(vx, 9.0f * R() - 1.0f, -1.5f);
        if (i > 12) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, kAnim_Research,
              Look().ZOffset(-5.0f).Depth(-1.0f).NoCull().Blink(kBlinkPeriod + R() / 30.0f).Gravity(-0.2f).Life(1.0f)
                  .Pass(pass));
    }
}

void DebrisEffect::SpawnResearchRing(tbEnv* env, const tbVector3& position, tbRenderPass* pass) {
    constexpr int32 kCount = 8;
    const f32 base = BaseAngle();
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 d = Direction(f32(i) * kPi * 0.25f + base);
        Throw(env, position + d * 0.4f, tbVector3(d.x, d.y, -1.5f), kAnim_Research,
              Look().ZOffset(-5.0f).Depth(-1.0f).NoCull().Blink(kBlinkPeriod + R() / 30.0f).Gravity(0.0f).Life(2.4f)
                  .Pass(pass));
    }
}

void DebrisEffect::SpawnResearchFlash(tbEnv* env, const tbVector3& position) {
    constexpr int32 kCount = 8;
    const f32 base = BaseAngle();
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 d = Direction(f32(i) * kPi * 0.25f + base);
        Throw(env, position + d * 0.4f, d * 3.0f, kAnim_Research,
              Look().ZOffset(-5.0f).NoCull().Blink(kBlinkPeriod + R() / 30.0f).Gravity(0.0f).Life(0.25f));
    }
    Throw(env, position, tbVector3(), kAnim_SparklePalette,
          Look().Life(0.2f).Gravity(0.0f).WithPalette(Palette(kPalette_Flash)));
}

void DebrisEffect::SpawnPaletteSparkles(tbEnv* env, const tbVector3& position, tbRenderPass* pass) {
    constexpr int32 kCount = 4;
    for (int32 i = 0; i < kCount; ++i) {
        const f32 near = 0.2f * R();
        const tbVector3 offset = UnitDirection() * near;
        const f32 reach = 10.0f + 2.0f * R();
        const tbVector3 speed = UnitDirection() * reach;
        Throw(env, position + offset, speed, kAnim_SparklePalette,
              Look().Life(7.0f / 30.0f).Gravity(0.0f).WithPalette(Palette(kPalette_Flash)).ZOffset(-5.0f).Depth(-2.0f)
                  .Pass(pass));
    }
}

namespace {

/// The warning sparks' shared look: still in the air, blinking fast, flipped either way.
void FinishWarningSpark(tbEnv* env, const tbVector3& at, const tbVector3& speed, tbRenderPass* pass) {
    const bool flip = Odd();
    const bool flipVertical = Odd();
    const f32 life = 0.25f + 0.25f * R();
    const f32 blink = f32(Rand() % 2 + 1) / 60.0f;
    const int32 frame = Odd() ? 1 : 0;
    auto* piece = Throw(env, at, speed, DebrisEffect::kAnim_WarningSpark,
                        Look().Gravity(0.0f).Depth(-2.0f).Life(life).Blink(blink).BlinkPeriod(kBlinkDot).Frame(frame)
                            .Playback(0.25f).Pass(pass));
    if (!piece) return;
    if (flip) piece->FlipFacing();
    if (flipVertical) piece->FlipVertical();
}

}  // namespace

void DebrisEffect::SpawnWarningSpark(tbEnv* env, const tbVector3& position) {
    const tbVector3 offset(1.6f * R() - 0.8f, 2.6f * R() - 0.8f, 0.0f);
    const f32 vx = Odd() ? 8.0f : -8.0f;
    const f32 vy = Rand() % 12 != 0 ? 19.0f : 13.0f + 2.0f * R();
    FinishWarningSpark(env, position + offset, tbVector3(vx, vy, 0.0f), nullptr);
}

void DebrisEffect::SpawnCardWarningSpark(tbEnv* env, const tbVector3& position) {
    const f32 vx = Odd() ? 4.0f : -4.0f;
    const f32 vy = 10.0f * R() - 5.0f;
    const f32 ox = 1.6f * R() - 0.8f;
    f32 oy = 0.2f + 0.4f * R();
    if (vy < 0.0f) oy = -oy;
    FinishWarningSpark(env, position + tbVector3(ox, oy, 0.0f), tbVector3(vx, vy, 0.0f), &passEffects);
}

void DebrisEffect::SpawnCardTrail(tbEnv* env, const tbVector3& position, f32 direction) {
    constexpr int32 kCount = 3;
    for (int32 i = 0; i < kCount; ++i) {
        tbVector3 at = position - tbVector3(1.4f * f32(i) * direction, 0.0f, 0.0f);
        Look look;
        look.Depth(-2.0f).Gravity(0.0f).Front();
        if (i == 1) at.y += 0.4f;
        if (i == 2) {
            at.y -= 1.6f;
            at.x += 0.2f * direction;
            look.Delay(0.2f);
        }
        Throw(env, at, tbVector3(2.0f * direction, -6.0f, 0.0f), kAnim_CardParticle, look);
    }
}

void DebrisEffect::SpawnCrowdCard(tbEnv* env, const tbVector3& position, f32 direction) {
    if (Rand() % 2 != 1) return;
    const tbVector3 offset(0.8f * R() - 0.4f, 0.8f * R() - 0.4f, 0.0f);
    const f32 vx = (2.0f + 4.0f * R()) * direction;
    const tbVector3 speed(vx, 12.0f + 12.0f * R(), 0.0f);
    Throw(env, position + offset, speed, kAnim_CardParticle, Look().Depth(-2.0f).Gravity(-1.5f).Front());
}

void DebrisEffect::SpawnHaloParticle(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(0.0f, 3.0f, 0.0f), kAnim_Halo,
          Look().Depth(-2.0f).Gravity(0.0f).Life(2.0f / 3.0f).ZOffset(4.0f).Front());
}

void DebrisEffect::SpawnThrownCard(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(-10.0f, 10.0f, 0.0f), kAnim_Card,
          Look().Depth(-2.0f).Gravity(-1.5f).Life(1.0f / 3.0f).ZOffset(-4.0f).Front());
}

// --- Kept requests of the families not built yet ---------------------------------------------

DebrisEffect::DebrisEffect(tbEnv* env, const tbVector3& position, Pattern pattern)
    : tbActor(env, nullptr), m_trackerNode(this), m_pattern(pattern) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("DebrisEffect: world debris is kept but not drawn yet\n");
    }
    if (pattern >= 0 && pattern < kPatternCount) ++s_spawnCounts[pattern];
    SetCullMode(0);
    SetPosition(position);
}

DebrisEffect* DebrisEffect::AddRequest(tbEnv* env, const tbVector3& point, Pattern pattern) {
    if (!env) return nullptr;
    auto* effect = new DebrisEffect(env, point, pattern);
    env->AddActor(effect);
    return effect;
}

DebrisEffect* DebrisEffect::SpawnBarrelSmoke(tbEnv* env, const tbVector3& point) {
    return AddRequest(env, point, kPattern_BarrelSmoke);
}

DebrisEffect* DebrisEffect::SpawnSpread(tbEnv* env, const tbVector3& point, int32 kind, int32 count, f32 speedMin,
                                        f32 speedMax, f32 depth) {
    DebrisEffect* effect = AddRequest(env, point, kPattern_Spread);
    if (!effect) return nullptr;
    effect->m_kind = kind;
    effect->m_count = count;
    effect->m_speedMin = speedMin;
    effect->m_speedMax = speedMax;
    effect->m_depth = depth;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnSpread(tbEnv* env, const tbVector3& point, f32 directionX, int32 count, f32 speedMin,
                                        f32 speedMax, f32 depth) {
    DebrisEffect* effect = SpawnSpread(env, point, 0, count, speedMin, speedMax, depth);
    if (effect) effect->m_directionX = directionX;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnGraveBurst(tbEnv* env, const tbVector3& point, f32 directionX) {
    constexpr int32 kPieces = 6;
    DebrisEffect* effect = AddRequest(env, point, kPattern_GraveBurst);
    if (!effect) return nullptr;
    effect->m_count = kPieces;
    effect->m_directionX = directionX;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnMoleWaterSpray(tbEnv* env, const tbVector3& point, f32 directionX, int32 count,
                                                f32 speedMin, f32 speedMax) {
    DebrisEffect* effect = AddRequest(env, point, kPattern_MoleWaterSpray);
    if (!effect) return nullptr;
    effect->m_directionX = directionX;
    effect->m_count = count;
    effect->m_speedMin = speedMin;
    effect->m_speedMax = speedMax;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnClodPieces(tbEnv* env, const tbVector3& point, f32 facingSign, bool inWater) {
    constexpr int32 kPieces = 2;
    DebrisEffect* effect = AddRequest(env, point, kPattern_ClodPieces);
    if (!effect) return nullptr;
    effect->m_count = kPieces;
    effect->m_directionX = facingSign;
    effect->m_inWater = inWater;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnFallingSpark(tbEnv* env, const tbVector3& point, f32 directionX, f32 speedY) {
    DebrisEffect* effect = AddRequest(env, point, kPattern_FallingSpark);
    if (!effect) return nullptr;
    effect->m_directionX = directionX;
    effect->m_speedY = speedY;
    return effect;
}

DebrisEffect* DebrisEffect::SpawnPiece(tbEnv* env, const tbVector3& point, int32 kind, f32 weight, f32 animRate,
                                       f32 frameTime, f32 life) {
    DebrisEffect* effect = AddRequest(env, point, kPattern_Piece);
    if (!effect) return nullptr;
    effect->m_kind = kind;
    effect->m_count = 1;
    effect->m_weight = weight;
    effect->m_animRate = animRate;
    effect->m_frameTime = frameTime;
    effect->m_requestLife = life;
    return effect;
}

uint32 DebrisEffect::GetSpawnCount(int32 pattern) {
    return (pattern >= 0 && pattern < kPatternCount) ? s_spawnCounts[pattern] : 0;
}
