#include "effects/DebrisEffect.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/BikeCourseScroll.h"
#include "effects/DebrisDepthSwitchComponent.h"
#include "effects/DebrisGemWatcherComponent.h"
#include "effects/DebrisOrbitComponent.h"
#include "effects/DebrisSwayComponent.h"
#include "effects/EffectHooks.h"
#include "effects/LightningFlashComponent.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

uint32 DebrisEffect::s_spawnCounts[kPatternCount] = {};

namespace {

/// Position plus offset, and scale: the sprite mirrors with the piece but keeps its own angle.
constexpr uint32 kDebrisEffectFollowFlags =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr f32 kDefaultZOffset = -1.0f;
constexpr f32 kDebrisEffectSpinPeriod = 0.1f;
/// Gravity is a change of speed per 1/60 s, applied in two halves around the move.
constexpr f32 kGravityRate = 60.0f;
constexpr f32 kDebrisEffectShakeReach = 10.0f;
constexpr f32 kMagnetDecay = 0.5f, kHornDecay = 0.25f;

constexpr f32 kDebrisEffectBlinkFast = 1.0f / 15.0f;
constexpr f32 kDebrisEffectBlinkPeriod = 0.05f;
constexpr f32 kBlinkDot = 1.0f / 60.0f;
/// The depth of the bursts that take a depth add sits this far in front of the add.
constexpr f32 kBurstDepth = -1.5f;

// Palettes the presets name.
constexpr int32 kPalette_Flash = 144;

uint32 Rand() { return tbRandom::Next(); }
f32 DebrisEffectR() { return tbRandom::UnitF(); }
f32 Range(f32 a, f32 b) { return a + (b - a) * DebrisEffectR(); }
bool Odd() { return (Rand() & 1u) != 0; }
tbVector3 Direction(f32 angle) { return tbVector3(std::sin(angle), std::cos(angle), 0.0f); }
tbVector3 UnitDirection() {
    tbVector3 u;
    tbRandom::UnitCircle(u);
    return u;
}

const tbTexture* DebrisEffectPalette(int32 index) {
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

/// A frame the preset names; a bundle with fewer frames keeps the one it shows.
void ShowFrame(tbAnimComponent* sprite, int32 frame) {
    if (frame >= 0 && frame < sprite->GetFrameCount()) sprite->SetFrame(frame);
}

/// The fields a preset sets on each of its pieces, applied in one order after construction.
struct DebrisEffectLook {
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

    DebrisEffectLook& Life(f32 v) {
        life = v;
        set |= kSet_Life;
        return *this;
    }
    DebrisEffectLook& Gravity(f32 v) {
        gravity = v;
        set |= kSet_Gravity;
        return *this;
    }
    DebrisEffectLook& Blink(f32 v) {
        blink = v;
        set |= kSet_Blink;
        return *this;
    }
    DebrisEffectLook& BlinkPeriod(f32 v) {
        blinkPeriod = v;
        set |= kSet_BlinkPeriod;
        return *this;
    }
    /// The z offset set to `v` (the default -1 otherwise) and then `add` added.
    DebrisEffectLook& ZOffset(f32 v) {
        zoff = v;
        set |= kSet_ZOffset;
        return *this;
    }
    DebrisEffectLook& ZOffsetAdd(f32 add) {
        zoffAdd = add;
        return *this;
    }
    DebrisEffectLook& Depth(f32 v) {
        depth = v;
        set |= kSet_Depth;
        return *this;
    }
    DebrisEffectLook& Playback(f32 v) {
        playback = v;
        set |= kSet_Playback;
        return *this;
    }
    DebrisEffectLook& Hold(f32 v) {
        hold = v;
        set |= kSet_Hold;
        return *this;
    }
    DebrisEffectLook& Delay(f32 v) {
        delay = v;
        set |= kSet_Delay;
        return *this;
    }
    /// Set on the sprite after loading; null clears it.
    DebrisEffectLook& WithPalette(const tbTexture* p) {
        palette = p;
        set |= kSet_Palette;
        return *this;
    }
    DebrisEffectLook& Colour(uint32 c) {
        colour = c;
        set |= kSet_Colour;
        return *this;
    }
    DebrisEffectLook& Frame(int32 f) {
        frame = f;
        set |= kSet_Frame;
        return *this;
    }
    DebrisEffectLook& Pass(tbRenderPass* p) {
        pass = p;
        return *this;
    }
    DebrisEffectLook& Front() {
        front = true;
        return *this;
    }
    DebrisEffectLook& NoCull() {
        cull0 = true;
        return *this;
    }
    DebrisEffectLook& Unscaled(bool on) {
        noTimeScale = on;
        return *this;
    }
    DebrisEffectLook& FaceLeft(bool on) {
        faceLeft = on;
        return *this;
    }
    /// Given to the piece's constructor, so the sprite loads with it unless its row names one.
    DebrisEffectLook& LoadPalette(const tbTexture* p) {
        loadPalette = p;
        return *this;
    }

    uint32 set = 0;
    f32 life = 0.0f, gravity = 0.0f, blink = 0.0f, blinkPeriod = 0.0f;
    f32 zoff = 0.0f, zoffAdd = 0.0f, depth = 0.0f, playback = 0.0f, hold = 0.0f, delay = 0.0f;
    const tbTexture* palette = nullptr;
    uint32 colour = 0xFFFFFFFFu;
    int32 frame = 0;
    tbRenderPass* pass = nullptr;
    const tbTexture* loadPalette = nullptr;
    bool front = false, cull0 = false, noTimeScale = false, faceLeft = false;
};

/// Builds one piece, applies the preset's fields, and adds it to the screen.
DebrisEffect* Throw(tbEnv* env, const tbVector3& at, const tbVector3& speed, int32 anim, const DebrisEffectLook& look) {
    if (!env) return nullptr;
    auto* piece = new DebrisEffect(env, at, speed, anim, look.loadPalette);
    tbAnimComponent* sprite = piece->GetAnim();
    if (look.set & DebrisEffectLook::kSet_Blink) piece->m_blinkTimer = look.blink;
    if (look.set & DebrisEffectLook::kSet_BlinkPeriod) piece->m_blinkPeriod = look.blinkPeriod;
    if (look.set & DebrisEffectLook::kSet_Gravity) piece->m_gravity = look.gravity;
    if (look.set & DebrisEffectLook::kSet_Life) piece->m_life = look.life;
    if (look.set & DebrisEffectLook::kSet_Hold) piece->m_holdTime = look.hold;
    if (look.set & DebrisEffectLook::kSet_Delay) piece->m_appearDelay = look.delay;
    if ((look.set & DebrisEffectLook::kSet_ZOffset) || look.zoffAdd != 0.0f) {
        const f32 base = (look.set & DebrisEffectLook::kSet_ZOffset) ? look.zoff : piece->GetZOffset();
        piece->SetZOffset(base + look.zoffAdd);
    }
    if (look.set & DebrisEffectLook::kSet_Depth) piece->SetDepthBias(look.depth);
    if (look.set & DebrisEffectLook::kSet_Playback) sprite->SetSpeed(look.playback);
    if (look.set & DebrisEffectLook::kSet_Frame) ShowFrame(sprite, look.frame);
    if (look.pass) sprite->SetRenderPass(look.pass);
    if (look.set & DebrisEffectLook::kSet_Palette) piece->SetPalette(look.palette);
    if (look.set & DebrisEffectLook::kSet_Colour) piece->SetColour(look.colour);
    if (look.cull0) piece->SetCullMode(tbActor::kCull_Never);
    if (look.faceLeft) piece->FaceLeft();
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
void ThrowPattern(tbEnv* env, const tbVector3& at, const PatternPiece (&rows)[N], const DebrisEffectLook& look,
                  int32 byPalette, f32 directionX = 1.0f) {
    for (const PatternPiece& row : rows) {
        const int32 anim = row.anim == kAnimByPalette ? byPalette : row.anim;
        Throw(env, at + tbVector3(row.ox * directionX, row.oy, 0.0f), tbVector3(row.vx * directionX, row.vy, row.vz),
              anim, DebrisEffectLook(look).FaceLeft(row.faceLeft));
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
/// A heavy landing: four pieces thrown out to both sides.
constexpr PatternPiece kLandingBurstPieces[] = {
    {16, 0.2f, 0.0f, 6.0f, 18.0f, 0.0f, false},
    {16, 0.4f, 0.1f, 6.0f, 20.0f, 0.0f, false},
    {16, -0.2f, 0.0f, -6.0f, 18.0f, 0.0f, true},
    {16, -0.4f, 0.1f, -6.0f, 20.0f, 0.0f, true},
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
void ThrowSmallBurst(tbEnv* env, const tbVector3& at, const PatternPiece (&rows)[N], const DebrisEffectLook& look) {
    const uint32 variant = Rand() % 4;
    for (size_t i = 0; i < N; ++i) {
        const uint32 slot = (variant + uint32(i)) % 4;
        const int32 anim = (slot == 1 || slot == 2) ? DebrisEffect::kAnim_BurstB : DebrisEffect::kAnim_BurstA;
        const PatternPiece& row = rows[i];
        Throw(env, at + tbVector3(row.ox, row.oy, 0.0f), tbVector3(row.vx, row.vy, row.vz), anim,
              DebrisEffectLook(look).FaceLeft(row.faceLeft));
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
        m_anim->SetFollowTarget(&GetTransform(), kDebrisEffectFollowFlags);
        AddComponent(m_anim, true);
        SetPosition(position);
        return;
    }
    const DebrisAnimRule* rule = DebrisAnimTable::GetRule(animIndex);
    const uint32 flags = rule ? rule->flags : 0;
    const tbTexture* loadPalette = (rule && rule->palette >= 0) ? DebrisEffectPalette(rule->palette) : palette;
    const char* path = row->bundle;
    if (flags & DebrisAnimRule::kFlag_SpeakerPath) path = BodySwap::GetVariantPathByName(path, 0);

    int32 loops = 1;
    f32 speed = rule ? rule->speed : 0.0f;
    if (flags & DebrisAnimRule::kFlag_Loops) {
        loops = -1;
        speed = 1.0f;
    }
    if (flags & DebrisAnimRule::kFlag_RandomSpeed) speed = 1.0f + DebrisEffectR();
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
    m_anim->SetFollowTarget(&GetTransform(), kDebrisEffectFollowFlags);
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
    if (rule->paletteAfter >= 0) SetPalette(DebrisEffectPalette(rule->paletteAfter));
    if (flags & DebrisAnimRule::kFlag_GivenPaletteUnlessOwn) {
        if (givenPalette != DebrisEffectPalette(rule->palette)) SetPalette(givenPalette);
    }
    if (flags & DebrisAnimRule::kFlag_FacingFirst) facing();
    if (rule->frameModulo > 0) m_anim->SetFrame(int32(Rand() % uint32(rule->frameModulo)));
    if (rule->frame >= 0) m_anim->SetFrame(rule->frame);
    if (flags & DebrisAnimRule::kFlag_Spin) {
        m_spinTimer = kDebrisEffectSpinPeriod;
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
    if (!GetAnimRow(m_animIndex)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_followsActor && !m_followed.Get()) {
        // The actor the sprite rode on has gone: so does the piece, without reading its transform.
        m_followsActor = false;
        m_anim->SetFollowTarget(&GetTransform(), kDebrisEffectFollowFlags);
        m_anim->SetVisible(false);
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
                m_spinTimer = kDebrisEffectSpinPeriod;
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
        const f32 a = kDebrisEffectShakeReach * lastStep;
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
    DebrisEffectLook look;
    look.Blink(kDebrisEffectBlinkFast).Gravity(0.0f).Life(0.4f).ZOffsetAdd(zoffAdd).Depth(depthAdd + kBurstDepth);
    if (fast) look.Playback(2.0f).Life(4.0f / 15.0f);
    if (palette) look.WithPalette(palette);
    look.Unscaled(noTimeScale);
    ThrowPattern(env, position, kBurstPieces, look, SparkleFor(palette));
}

void DebrisEffect::SpawnSparkleLine(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                    const tbTexture* palette, bool noTimeScale) {
    DebrisEffectLook look;
    look.Blink(kDebrisEffectBlinkFast).Gravity(0.0f).Life(0.4f).ZOffsetAdd(zoffAdd).Depth(depthAdd + kBurstDepth);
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
    DebrisEffectLook look;
    if (blink) {
        look.Blink(kDebrisEffectBlinkFast);
    } else {
        look.Playback(1.0f);
    }
    look.Gravity(-0.4f).Life(0.4f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd);
    ThrowPattern(env, position, kDigBurstPieces, look, SparkleFor(palette));
}

void DebrisEffect::SpawnDirtBurst(tbEnv* env, const tbVector3& position, int32 paletteIndex, bool hidden) {
    DebrisEffectLook look;
    look.Depth(-2.0f).Life(0.75f).Hold(1.0f / 30.0f).Front();
    if (const tbTexture* palette = DebrisEffectPalette(paletteIndex)) look.WithPalette(palette);
    for (int32 i = 0; i < 6; ++i) {
        const f32 share = f32(i) / 6.0f;
        const tbVector3 at(position.x + 3.2f * share - 1.2f, position.y, position.z);
        const tbVector3 speed(6.4f * share - 3.2f, (i % 2) ? 43.5f : 42.0f, 0.0f);
        DebrisEffect* piece = Throw(env, at, speed, kAnim_Dirt, look);
        if (piece && hidden) piece->SetFlag(kFlag_UnscaledTime);
    }
}

void DebrisEffect::SpawnWindPuffs(tbEnv* env, const tbVector3& point, f32 direction, f32 depthOffset,
                                  const tbTexture* palette, bool hidden) {
    DebrisEffectLook look;
    look.Life(0.4f).Hold(1.0f / 15.0f).Depth(depthOffset);
    if (palette) look.WithPalette(palette);
    const int32 anim = palette ? kAnim_SparklePalette : kAnim_Sparkle;
    for (f32 y : {1.1f, 0.35f, -0.4f, -1.15f}) {
        DebrisEffect* piece =
            Throw(env, point + tbVector3(0.0f, y, 0.0f), tbVector3(8.0f * direction, 0.0f, 0.0f), anim, look);
        if (piece && hidden) piece->SetFlag(kFlag_UnscaledTime);
    }
}

void DebrisEffect::SpawnDirtSpread(tbEnv* env, const tbVector3& position, f32 directionX, int32 count, f32 a, f32 b,
                                   f32 life, int32 paletteIndex, bool hidden) {
    DebrisEffectLook look;
    if (life > 0.0f) look.Life(life);
    if (const tbTexture* palette = DebrisEffectPalette(paletteIndex)) look.WithPalette(palette);
    for (int32 i = 0; i < count; ++i) {
        const f32 share = 12.0f * f32(i) / f32(count);
        const f32 vx = directionX != 0.0f ? (share + 8.0f) * directionX : share - 6.0f;
        const f32 vy = 2.0f * a + DebrisEffectR() * (b - a);
        DebrisEffect* piece = Throw(env, position, tbVector3(vx, vy, 0.0f), kAnim_Dirt, look);
        if (piece && hidden) piece->SetFlag(kFlag_UnscaledTime);
    }
}

void DebrisEffect::SpawnLandingBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kLandingBurstPieces, DebrisEffectLook().Playback(1.0f), 0);
}

void DebrisEffect::SpawnDigBurst(tbEnv* env, const tbVector3& position, int32 paletteNumber) {
    SpawnDigBurst(env, position, DebrisEffectPalette(paletteNumber));
}

void DebrisEffect::SpawnSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                f32 depthAdd) {
    Throw(env, position, tbVector3(), kAnim_SparklePalette,
          DebrisEffectLook().Life(0.2f).Gravity(0.0f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd));
}

void DebrisEffect::SpawnSparkleDrop(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                    f32 depthAdd) {
    Throw(env, position, tbVector3(0.0f, -3.0f, 0.0f), kAnim_SparklePalette,
          DebrisEffectLook().Life(0.2f).Gravity(-2.0f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd));
}

void DebrisEffect::SpawnSparkleRise(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd,
                                    f32 depthAdd) {
    Throw(env, position, tbVector3(0.0f, 1.5f, 0.0f), kAnim_SparklePalette,
          DebrisEffectLook().Life(0.2f).Gravity(0.0f).WithPalette(palette).ZOffsetAdd(zoffAdd).Depth(depthAdd));
}

void DebrisEffect::SpawnSparkleFlash(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 life) {
    Throw(
        env, position, tbVector3(), kAnim_SparklePalette,
        DebrisEffectLook().Playback(2.0f).Life(life).Gravity(0.0f).Blink(kDebrisEffectBlinkFast).WithPalette(palette));
}

void DebrisEffect::SpawnRandomPiece(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                    f32 life, bool stencil, tbRenderPass* pass) {
    const tbVector3 offset(0.8f * DebrisEffectR() * direction, 1.6f * DebrisEffectR(), 0.0f);
    const tbVector3 speed(2.0f * direction, 1.0f + DebrisEffectR(), 0.0f);
    DebrisEffectLook look;
    look.Blink(kDebrisEffectBlinkPeriod).Gravity(-0.2f).Life(life).Depth(depthAdd).Playback(1.0f);
    // A piece drawn in a pass of its own sits on that pass's plane.
    if (pass) {
        look.ZOffset(0.0f).Pass(pass);
    } else {
        look.ZOffsetAdd(zoffAdd);
    }
    DebrisEffect* piece = Throw(env, position + offset, speed, kAnim_Sparkle, look);
    if (stencil && piece) piece->GetAnim()->GetRenderObject().m_stencilMasked = 1;
}

void DebrisEffect::SpawnColouredRing(tbEnv* env, const tbVector3& position, uint32 colour, f32 speed,
                                     bool noTimeScale) {
    constexpr int32 kRingPieces = 13;
    for (int32 i = 0; i < kRingPieces; ++i) {
        const f32 angle = 6.2831853f * f32(i) / f32(kRingPieces);
        Throw(env, position, tbVector3(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f), kAnim_Sparkle,
              DebrisEffectLook().Gravity(0.0f).Life(0.5f).ZOffset(-4.6f).Colour(colour).Unscaled(noTimeScale));
    }
}

void DebrisEffect::SpawnColouredSparkle(tbEnv* env, const tbVector3& position, f32 direction, uint32 colour) {
    const tbVector3 offset(0.8f * DebrisEffectR() * direction, 1.6f * DebrisEffectR(), 0.0f);
    const tbVector3 speed(2.0f * direction, 1.0f + DebrisEffectR(), 0.0f);
    Throw(env, position + offset, speed, kAnim_Sparkle,
          DebrisEffectLook()
              .Blink(kDebrisEffectBlinkPeriod)
              .Gravity(-0.2f)
              .Life(1.0f / 3.0f)
              .ZOffset(-4.6f)
              .Playback(1.0f)
              .Colour(colour));
}

void DebrisEffect::SpawnSparkleDrift(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                     int32 paletteNumber, bool noTimeScale) {
    const tbVector3 speed(-direction, 1.6f + 0.2f * f32(Rand() % 11), 0.0f);
    DebrisEffectLook look;
    look.Playback(0.75f).Life(0.5f).Gravity(0.0f).ZOffsetAdd(zoffAdd).Depth(depthAdd).Unscaled(noTimeScale);
    if (paletteNumber >= 0) look.WithPalette(DebrisEffectPalette(paletteNumber));
    Throw(env, position, speed, kAnim_Sparkle, look);
}

void DebrisEffect::SpawnDirectedPiece(tbEnv* env, const tbVector3& position, f32 distance, f32 angle, uint32 colour,
                                      f32 zoffAdd, f32 depthAdd) {
    const tbVector3 d = Direction(angle);
    // The trail sits on one plane in front of its fighter, whatever depth it was asked at.
    const tbVector3 start(position.x + (distance + 1.0f) * d.x, position.y + (distance + 1.0f) * d.y, 4.0f);
    Throw(env, start, d * (3.5f + 3.0f * DebrisEffectR()), kAnim_Sparkle,
          DebrisEffectLook()
              .Blink(kDebrisEffectBlinkPeriod)
              .Gravity(-0.2f)
              .Life(13.0f / 30.0f)
              .ZOffsetAdd(zoffAdd)
              .Depth(depthAdd)
              .Playback(1.0f)
              .Colour(colour));
}

void DebrisEffect::SpawnCardOrb(tbEnv* env, const tbVector3& position, const tbVector3& scale, f32 angle,
                                f32 depthAdd) {
    const tbVector3 d = Direction(angle);
    const tbVector3 start(position.x + (scale.x + 1.0f) * d.x, position.y + (scale.y + 1.0f) * d.y, position.z);
    Throw(env, start, d * (3.5f + 3.0f * DebrisEffectR()), kAnim_CardOrb,
          DebrisEffectLook()
              .Blink(kDebrisEffectBlinkPeriod)
              .Gravity(-0.2f)
              .Life(1.0f / 3.0f)
              .ZOffset(0.0f)
              .Depth(depthAdd)
              .Playback(1.0f)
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
                  DebrisEffectLook()
                      .Blink(kDebrisEffectBlinkFast)
                      .Gravity(0.0f)
                      .Life(1.0f)
                      .ZOffset(0.0f)
                      .Depth(depthBase + kBurstDepth)
                      .Pass(&passEffects)
                      .Playback(Range(0.4f, 0.8f)));
        }
    }
}

void DebrisEffect::SpawnHighBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kHighBurstPieces, DebrisEffectLook(), kAnim_BurstA);
}

void DebrisEffect::SpawnSmallBurst(tbEnv* env, const tbVector3& position, bool noTimeScale) {
    ThrowSmallBurst(env, position, kSmallBurstPieces,
                    DebrisEffectLook().Gravity(-2.0f).Life(7.0f / 30.0f).Unscaled(noTimeScale));
}

void DebrisEffect::SpawnPotionBurst(tbEnv* env, const tbVector3& position, bool noTimeScale) {
    ThrowSmallBurst(env, position, kPotionBurstPieces,
                    DebrisEffectLook().Gravity(-2.01f).Life(0.2f).Unscaled(noTimeScale));
}

void DebrisEffect::SpawnShardBurst(tbEnv* env, const tbVector3& position, f32 delay) {
    ThrowPattern(env, position, kShardBurstPieces, DebrisEffectLook().Delay(delay), kAnim_Shard);
}

void DebrisEffect::SpawnSweatDrop(tbEnv* env, const tbVector3& position, f32 direction, bool noTimeScale) {
    const tbVector3 offset(Range(-0.6f, 0.6f), 0.2f * DebrisEffectR(), 0.0f);
    const tbVector3 speed((4.0f + 2.5f * DebrisEffectR()) * direction, 6.0f + 3.0f * DebrisEffectR(), 0.0f);
    Throw(env, position + offset, speed, kAnim_SweatDrop,
          DebrisEffectLook().Life(0.3f).Gravity(-0.4f).Unscaled(noTimeScale));
}

void DebrisEffect::SpawnSweatSplash(tbEnv* env, const tbVector3& position, f32 direction) {
    const uint32 count = Rand() % 2 + 1;
    for (uint32 i = 0; i < count; ++i) {
        const f32 y = 18.0f + 4.0f * DebrisEffectR();
        const tbVector3 speed(-12.0f * direction, y, DebrisEffectR() - 2.0f);
        Throw(env, position, speed, kAnim_SweatDrop, DebrisEffectLook().Life(0.4f).Depth(-2.0f));
    }
}

void DebrisEffect::SpawnSweatPair(tbEnv* env, const tbVector3& position, f32 zoffAdd, f32 depthBase) {
    for (int32 i = 0; i < 2; ++i) {
        const f32 y = 16.0f + 4.0f * DebrisEffectR();
        const tbVector3 speed(i == 0 ? 6.0f : -6.0f, y, DebrisEffectR() - 2.0f);
        Throw(env, position, speed, kAnim_SweatDrop,
              DebrisEffectLook().ZOffsetAdd(zoffAdd).Life(0.4f).Depth(depthBase - 2.0f));
    }
}

void DebrisEffect::SpawnAnvilStars(tbEnv* env, const tbVector3& position) {
    constexpr int32 kCount = 6;
    for (int32 i = 0; i < kCount; ++i) {
        const f32 ox = Range(-2.0f, 2.0f);
        const tbVector3 offset(ox, Range(-1.0f, 1.0f), 0.0f);
        const tbVector3 speed(0.4f * f32(i) / f32(kCount) - 0.2f, 0.5f * DebrisEffectR(), 0.0f);
        Throw(env, position + offset, speed, kAnim_Stars,
              DebrisEffectLook().Depth(-2.0f).ZOffset(-4.7f).Life(0.5f).Gravity(0.0f).Front());
    }
}

DebrisEffect* DebrisEffect::SpawnRisingPiece(tbEnv* env, const tbVector3& position, f32 depth) {
    return Throw(env, position, tbVector3(0.0f, 4.0f, 0.0f), kAnim_Heart,
                 DebrisEffectLook().Blink(kDebrisEffectBlinkFast).Gravity(0.0f).Life(2.0f / 3.0f).Depth(depth));
}

DebrisEffect* DebrisEffect::SpawnTossedPiece(tbEnv* env, const tbVector3& position, f32 direction, int32 kind) {
    constexpr f32 kTossSpeed = 10.0f;
    if (kind < 0 || kind >= kAnimCount) return nullptr;
    const f32 side = direction < 0.0f ? -1.0f : 1.0f;
    return Throw(env, position, tbVector3(kTossSpeed * side, kTossSpeed, 0.0f), kind,
                 DebrisEffectLook().Front().FaceLeft(side < 0.0f));
}

DebrisEffect* DebrisEffect::SpawnHaloSpark(tbEnv* env, const tbVector3& point) {
    return Throw(env, point, tbVector3(0.0f, 3.0f, 0.0f), kAnim_Halo, DebrisEffectLook().Gravity(0.0f));
}

void DebrisEffect::SpawnKickUp(tbEnv* env, const tbVector3& position, f32 direction) {
    const int32 puffs = DebrisEffectR() < 0.5f ? 1 : 2;
    for (int32 i = 0; i < puffs; ++i)
        Throw(env, position, tbVector3(-12.0f * direction, Range(18.0f, 22.0f), 0.0f), kAnim_TinyPoof,
              DebrisEffectLook());
}

void DebrisEffect::SpawnPuffBurst(tbEnv* env, const tbVector3& position) {
    constexpr int32 kPuffs = 15;
    for (int32 i = 0; i < kPuffs; ++i) {
        const tbVector3 offset(Range(-1.84f, 1.84f), Range(-1.84f, 2.8f), 0.0f);
        Throw(env, position + offset, tbVector3(), kAnim_GoopPoof,
              DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).Delay(0.05f * f32(i)).Life(Range(0.5f, 1.0f)));
    }
}

void DebrisEffect::SpawnPuffSpray(tbEnv* env, const tbVector3& position) {
    constexpr int32 kPuffs = 20;
    for (int32 i = 0; i < kPuffs; ++i) {
        const tbVector3 offset(Range(-1.2f, 1.2f), Range(-1.28f, 2.4f), 0.0f);
        const tbVector3 speed(Range(-6.0f, 6.0f), Range(2.0f, 10.0f), 0.0f);
        Throw(env, position + offset, speed, kAnim_GoopPoof, DebrisEffectLook().Depth(-2.0f).Delay(0.025f * f32(i)));
    }
}

void DebrisEffect::SpawnDotBurst(tbEnv* env, const tbVector3& position) {
    const DebrisEffectLook base =
        DebrisEffectLook().Life(7.0f / 30.0f).Gravity(0.0f).Hold(0.15f).BlinkPeriod(kBlinkDot);
    // Along the axes, near and far, each way; the dots that fly right sit a hair higher.
    constexpr f32 kSteps[] = {1.0f, 2.0f, -1.0f, -2.0f};
    for (int32 axis = 0; axis < 2; ++axis) {
        for (f32 q : kSteps) {
            const tbVector3 along = axis == 0 ? tbVector3(1.0f, 0.0f, 0.0f) : tbVector3(0.0f, 1.0f, 0.0f);
            tbVector3 start = position + along * (0.4f * q);
            const tbVector3 speed = along * (24.0f * q);
            if (speed.x > 0.0f) start.y += 0.05f;
            DebrisEffectLook look = base;
            look.Blink(0.016f);
            Throw(env, start, speed, kAnim_Dot, look);
        }
    }
    // Along the diagonals, the far ring hidden until its first blink.
    for (int32 k = 0; k < 2; ++k) {
        for (int32 j = 0; j < 4; ++j) {
            const tbVector3 d = Direction(f32(j) * kHalfPi + kPi * 0.25f);
            const tbVector3 start = position + d * (0.4f * f32(k) + 1.0f);
            DebrisEffectLook look = base;
            look.Blink(0.032f);
            DebrisEffect* piece = Throw(env, start, d * (10.0f * f32(3 * k + 1)), kAnim_Dot, look);
            if (piece) piece->GetAnim()->SetVisible(false);
        }
    }
}

void DebrisEffect::SpawnOrbSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette,
                                   tbRenderPass* pass) {
    const f32 reach = 10.0f + 5.0f * DebrisEffectR();
    const tbVector3 speed = UnitDirection() * reach;
    Throw(env, position, speed, kAnim_OrbSparkle,
          DebrisEffectLook()
              .Life(0.4f)
              .Gravity(0.0f)
              .Frame(int32(Rand() % 3))
              .Playback(0.0f)
              .WithPalette(palette)
              .Pass(pass));
}

void DebrisEffect::SpawnEssenceSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, bool outward) {
    const tbVector3 u = UnitDirection();
    tbVector3 speed = u * (2.0f + DebrisEffectR());
    tbVector3 start = position + u * 1.2f;
    if (!outward) {
        speed = speed * -1.0f;
        start = position + u * 2.4f;
    }
    Throw(env, start, speed, kAnim_EssenceSparkle,
          DebrisEffectLook()
              .Life(0.4f)
              .Gravity(0.0f)
              .Frame(int32(Rand() % 3))
              .Playback(0.0f)
              .Pass(&passEffects)
              .WithPalette(palette));
}

void DebrisEffect::SpawnEssenceCluster(tbEnv* env, const tbVector3& position, const tbTexture* palette) {
    const uint32 count = Rand() % 3 + 2;
    for (uint32 i = 0; i < count; ++i) {
        const tbVector3 start = position + UnitDirection() * 0.3f;
        Throw(env, start, tbVector3(), kAnim_EssenceSparkle,
              DebrisEffectLook()
                  .Life(0.4f)
                  .Gravity(0.0f)
                  .Frame(int32(Rand() % 3))
                  .Playback(0.0f)
                  .Pass(&passEffects)
                  .WithPalette(palette));
    }
}

void DebrisEffect::SpawnCardPoof(tbEnv* env, const tbVector3& position, f32 distance) {
    Throw(env, position + UnitDirection() * distance, tbVector3(), kAnim_TinyPoof,
          DebrisEffectLook().Life(0.4f).Gravity(0.0f).Playback(1.0f).Pass(&passEffects));
}

void DebrisEffect::SpawnHudBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kHudBurstPieces,
                 DebrisEffectLook()
                     .Pass(&passMenu)
                     .Blink(kDebrisEffectBlinkFast)
                     .Gravity(0.0f)
                     .ZOffset(-5.0f)
                     .NoCull()
                     .Life(13.0f / 30.0f),
                 kAnim_Sparkle);
}

void DebrisEffect::SpawnOverlayBurst(tbEnv* env, const tbVector3& position) {
    ThrowPattern(env, position, kOverlayBurstPieces,
                 DebrisEffectLook()
                     .Pass(&passTop)
                     .Blink(kDebrisEffectBlinkFast)
                     .Gravity(0.0f)
                     .ZOffset(-5.0f)
                     .NoCull()
                     .Life(13.0f / 30.0f),
                 kAnim_Sparkle);
}

void DebrisEffect::SpawnHudSparkles(tbEnv* env, const tbVector3& position) {
    constexpr int32 kCount = 10;
    for (int32 i = 0; i < kCount; ++i) {
        const f32 ox = 0.75f * f32(i) / 5.0f + Range(-0.05f, 0.05f);
        const f32 oy = -0.1f + Range(-0.05f, 0.05f) + (i > 5 ? 0.3f : 0.0f);
        f32 vx = 2.0f + 3.0f * DebrisEffectR();
        if (i % 2 == 0) vx = -vx;
        const tbVector3 speed(vx, 5.0f + 2.0f * DebrisEffectR(), 0.0f);
        Throw(env, position + tbVector3(ox, oy, 0.0f), speed, kAnim_SparklePalette,
              DebrisEffectLook()
                  .Pass(&passMenu)
                  .Blink(kDebrisEffectBlinkPeriod + DebrisEffectR() / 30.0f)
                  .Gravity(-0.4f)
                  .ZOffset(0.0f)
                  .NoCull()
                  .Life(7.0f / 12.0f));
    }
}

void DebrisEffect::SpawnResearchBurst(tbEnv* env, const tbVector3& position, tbRenderPass* pass) {
    constexpr int32 kCount = 24;
    const f32 base = BaseAngle();
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 d = Direction(f32(i) * kPi * 0.25f + base);
        tbVector3 offset = d * 0.4f;
        const f32 vx = 1.0f + 4.0f * DebrisEffectR();
        tbVector3 speed(vx, 9.0f * DebrisEffectR() - 1.0f, -1.5f);
        if (i > 12) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, kAnim_Research,
              DebrisEffectLook()
                  .ZOffset(-5.0f)
                  .Depth(-1.0f)
                  .NoCull()
                  .Blink(kDebrisEffectBlinkPeriod + DebrisEffectR() / 30.0f)
                  .Gravity(-0.2f)
                  .Life(1.0f)
                  .Pass(pass));
    }
}

void DebrisEffect::SpawnResearchRing(tbEnv* env, const tbVector3& position, tbRenderPass* pass) {
    constexpr int32 kCount = 8;
    const f32 base = BaseAngle();
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 d = Direction(f32(i) * kPi * 0.25f + base);
        Throw(env, position + d * 0.4f, tbVector3(d.x, d.y, -1.5f), kAnim_Research,
              DebrisEffectLook()
                  .ZOffset(-5.0f)
                  .Depth(-1.0f)
                  .NoCull()
                  .Blink(kDebrisEffectBlinkPeriod + DebrisEffectR() / 30.0f)
                  .Gravity(0.0f)
                  .Life(2.4f)
                  .Pass(pass));
    }
}

void DebrisEffect::SpawnResearchFlash(tbEnv* env, const tbVector3& position) {
    constexpr int32 kCount = 8;
    const f32 base = BaseAngle();
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 d = Direction(f32(i) * kPi * 0.25f + base);
        Throw(env, position + d * 0.4f, d * 3.0f, kAnim_Research,
              DebrisEffectLook()
                  .ZOffset(-5.0f)
                  .NoCull()
                  .Blink(kDebrisEffectBlinkPeriod + DebrisEffectR() / 30.0f)
                  .Gravity(0.0f)
                  .Life(0.25f));
    }
    Throw(env, position, tbVector3(), kAnim_SparklePalette,
          DebrisEffectLook().Life(0.2f).Gravity(0.0f).WithPalette(DebrisEffectPalette(kPalette_Flash)));
}

void DebrisEffect::SpawnPaletteSparkles(tbEnv* env, const tbVector3& position, tbRenderPass* pass) {
    constexpr int32 kCount = 4;
    for (int32 i = 0; i < kCount; ++i) {
        const f32 near = 0.2f * DebrisEffectR();
        const tbVector3 offset = UnitDirection() * near;
        const f32 reach = 10.0f + 2.0f * DebrisEffectR();
        const tbVector3 speed = UnitDirection() * reach;
        Throw(env, position + offset, speed, kAnim_SparklePalette,
              DebrisEffectLook()
                  .Life(7.0f / 30.0f)
                  .Gravity(0.0f)
                  .WithPalette(DebrisEffectPalette(kPalette_Flash))
                  .ZOffset(-5.0f)
                  .Depth(-2.0f)
                  .Pass(pass));
    }
}

namespace {

/// The warning sparks' shared look: still in the air, blinking fast, flipped either way.
void FinishWarningSpark(tbEnv* env, const tbVector3& at, const tbVector3& speed, tbRenderPass* pass) {
    const bool flip = Odd();
    const bool flipVertical = Odd();
    const f32 life = 0.25f + 0.25f * DebrisEffectR();
    const f32 blink = f32(Rand() % 2 + 1) / 60.0f;
    const int32 frame = Odd() ? 1 : 0;
    auto* piece = Throw(env, at, speed, DebrisEffect::kAnim_WarningSpark,
                        DebrisEffectLook()
                            .Gravity(0.0f)
                            .Depth(-2.0f)
                            .Life(life)
                            .Blink(blink)
                            .BlinkPeriod(kBlinkDot)
                            .Frame(frame)
                            .Playback(0.25f)
                            .Pass(pass));
    if (!piece) return;
    if (flip) piece->FlipFacing();
    if (flipVertical) piece->FlipVertical();
}

}  // namespace

void DebrisEffect::SpawnWarningSpark(tbEnv* env, const tbVector3& position) {
    const tbVector3 offset(1.6f * DebrisEffectR() - 0.8f, 2.6f * DebrisEffectR() - 0.8f, 0.0f);
    const f32 vx = Odd() ? 8.0f : -8.0f;
    const f32 vy = Rand() % 12 != 0 ? 19.0f : 13.0f + 2.0f * DebrisEffectR();
    FinishWarningSpark(env, position + offset, tbVector3(vx, vy, 0.0f), nullptr);
}

void DebrisEffect::SpawnCardWarningSpark(tbEnv* env, const tbVector3& position) {
    const f32 vx = Odd() ? 4.0f : -4.0f;
    const f32 vy = 10.0f * DebrisEffectR() - 5.0f;
    const f32 ox = 1.6f * DebrisEffectR() - 0.8f;
    f32 oy = 0.2f + 0.4f * DebrisEffectR();
    if (vy < 0.0f) oy = -oy;
    FinishWarningSpark(env, position + tbVector3(ox, oy, 0.0f), tbVector3(vx, vy, 0.0f), &passEffects);
}

void DebrisEffect::SpawnCardTrail(tbEnv* env, const tbVector3& position, f32 direction) {
    constexpr int32 kCount = 3;
    for (int32 i = 0; i < kCount; ++i) {
        tbVector3 at = position - tbVector3(1.4f * f32(i) * direction, 0.0f, 0.0f);
        DebrisEffectLook look;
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
    const tbVector3 offset(0.8f * DebrisEffectR() - 0.4f, 0.8f * DebrisEffectR() - 0.4f, 0.0f);
    const f32 vx = (2.0f + 4.0f * DebrisEffectR()) * direction;
    const tbVector3 speed(vx, 12.0f + 12.0f * DebrisEffectR(), 0.0f);
    Throw(env, position + offset, speed, kAnim_CardParticle, DebrisEffectLook().Depth(-2.0f).Gravity(-1.5f).Front());
}

void DebrisEffect::SpawnHaloParticle(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(0.0f, 3.0f, 0.0f), kAnim_Halo,
          DebrisEffectLook().Depth(-2.0f).Gravity(0.0f).Life(2.0f / 3.0f).ZOffset(4.0f).Front());
}

void DebrisEffect::SpawnThrownCard(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(-10.0f, 10.0f, 0.0f), kAnim_Card,
          DebrisEffectLook().Depth(-2.0f).Gravity(-1.5f).Life(1.0f / 3.0f).ZOffset(-4.0f).Front());
}

// --- World debris presets --------------------------------------------------------------------

namespace {

constexpr f32 kPieceScatterLife = 5.2f, kPieceScatterLifeRange = 1.3f;
constexpr f32 kGlassLife = 1.2f, kGlassLifeRange = 0.3f;

// Palettes the world presets name.
constexpr int32 kPalette_Slime = 347;
constexpr int32 kPalette_SidePiece = 90;

/// The actor's own scale, which mirrors the sprite with the piece.
void SetActorScale(DebrisEffect* piece, const tbVector3& scale) {
    if (piece) piece->GetTransform().SetScale(scale);
}
void Mirror(DebrisEffect* piece) { SetActorScale(piece, tbVector3(-1.0f, 1.0f, 1.0f)); }

/// Lit by lightning flashes like the other things of the level.
void AddFlash(DebrisEffect* piece) {
    if (!piece) return;
    auto* flash = new LightningFlashComponent();
    flash->SetTargets(piece, piece->GetAnim());
    piece->AddComponent(flash, true);
}

f32 ScatterLife() { return kPieceScatterLife + kPieceScatterLifeRange * DebrisEffectR(); }
f32 GlassLife() { return kGlassLife + kGlassLifeRange * DebrisEffectR(); }

/// A pair (or more) of pieces thrown from a point: each offset and speed is its base plus its
/// spread times a random draw, the second piece mirrored.
struct DebrisPair {
    int32 anim;
    f32 offsetX, offsetXSpread, offsetY, offsetYSpread;
    f32 speedX, speedXSpread, speedY, speedYSpread, speedZ;
    f32 depth;
    int32 count;
};

/// A dirt fan's shape: speeds x spread evenly over `width` from `base` along the throw's
/// direction, or centred on 0 (from -`half`) for no direction; every piece shows `anim`.
struct DebrisFan {
    f32 base, width, half;
    int32 anim;
};
constexpr DebrisFan kShortFan = {8.0f, 4.0f, 2.0f, 0};
constexpr DebrisFan kWideFan = {8.0f, 12.0f, 6.0f, 0};

/// How one fan is thrown: `count` pieces along `direction` (-1, 1 or 0), speed y from
/// 2 x minY up to minY + maxY.
struct FanThrow {
    f32 direction;
    uint8 count;
    f32 minY, maxY;
};

void ThrowFan(tbEnv* env, const tbVector3& position, const FanThrow& at, const DebrisFan& fan,
              const DebrisEffectLook& look) {
    if (at.count == 0) return;
    const f32 step = fan.width / f32(at.count);
    for (int32 i = 0; i < int32(at.count); ++i) {
        const f32 vx = at.direction != 0.0f ? (fan.base + step * f32(i)) * at.direction : step * f32(i) - fan.half;
        const f32 vy = at.minY + Range(at.minY, at.maxY);
        Throw(env, position, tbVector3(vx, vy, 0.0f), fan.anim, look);
    }
}

/// Pieces that rise from a box and fall on one side, as window shards and crates do.
void ThrowBoxScatter(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction, int32 count,
                     int32 anim) {
    for (int32 i = 0; i < count; ++i) {
        const tbVector3 offset(Range(-extent.x, extent.x), Range(-extent.y, extent.y), 0.0f);
        const tbVector3 speed((3.0f + 11.0f * DebrisEffectR()) * direction, 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        Throw(env, position + offset, speed, anim, DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
    }
}

/// Four drips of a lantern or a blob, every other one to the left.
void ThrowDrips(tbEnv* env, const tbVector3& position, int32 anim, const tbTexture* palette, bool setPalette) {
    for (int32 i = 0; i < 4; ++i) {
        tbVector3 offset(0.1f + 0.4f * DebrisEffectR(), 0.5f * DebrisEffectR() - 1.0f, 0.0f);
        tbVector3 speed(0.5f + 5.5f * DebrisEffectR(), 20.0f * DebrisEffectR() - 4.0f, DebrisEffectR() - 4.0f);
        if (i % 2 == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        DebrisEffectLook look = DebrisEffectLook().Gravity(-1.1f).Depth(-2.0f);
        if (setPalette) look.WithPalette(palette);
        Throw(env, position + offset, speed, anim, look);
    }
}

/// The magma and snow pairs: piece 1 of each pair flies the other way.
void ThrowPair(tbEnv* env, const tbVector3& position, const DebrisPair& pair, f32 zoff = 0.0f) {
    for (int32 i = 0; i < pair.count; ++i) {
        tbVector3 offset(pair.offsetX + pair.offsetXSpread * DebrisEffectR(),
                         pair.offsetY + pair.offsetYSpread * DebrisEffectR(), 0.0f);
        tbVector3 speed(pair.speedX + pair.speedXSpread * DebrisEffectR(),
                        pair.speedY + pair.speedYSpread * DebrisEffectR(), DebrisEffectR() + pair.speedZ);
        if (i == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        DebrisEffectLook look = DebrisEffectLook().Depth(pair.depth);
        if (zoff != 0.0f) look.ZOffset(zoff);
        Throw(env, position + offset, speed, pair.anim, look);
    }
}

/// One shower of 30 pieces of `anim`: each speed is its base plus its spread times a random
/// draw (z: plus a draw), every piece at `depth`.
struct DebrisShower {
    int32 anim;
    f32 speedX, speedXSpread, speedY, speedYSpread, speedZ;
    f32 depth;
};
constexpr DebrisShower kMagmaShowers[] = {{17, 0.5f, 9.5f, 12.0f, 24.0f, -4.0f, -2.0f},
                                          {16, 1.0f, 19.0f, 16.0f, 44.0f, -2.0f, -1.0f}};

/// A shower: every even piece to the left.
void ThrowShower(tbEnv* env, const tbVector3& position, const DebrisShower& shower) {
    for (int32 i = 0; i < 30; ++i) {
        tbVector3 offset(0.16f + 1.92f * DebrisEffectR(), 4.0f * DebrisEffectR() - 2.4f, 0.0f);
        tbVector3 speed(shower.speedX + shower.speedXSpread * DebrisEffectR(),
                        shower.speedY + shower.speedYSpread * DebrisEffectR(), DebrisEffectR() + shower.speedZ);
        if (i % 2 == 0) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, shower.anim, DebrisEffectLook().Depth(shower.depth));
    }
}

/// A card or chunk burst: `count` pieces of `anim`, those past index `mirrorAbove` flying left,
/// offset up to `offsetReach` from the point, under `gravity`.
struct DebrisChunks {
    int32 anim, count, mirrorAbove;
    f32 offsetReach, gravity;
};
constexpr DebrisChunks kMeteorChunks = {115, 6, 2, 0.4f, -0.6f};
constexpr DebrisChunks kRockChunks = {119, 10, 4, 1.9f, -1.0f};

/// A burst: the later pieces fly left and mirror, each shows frame i mod 3.
void ThrowChunks(tbEnv* env, const tbVector3& position, const DebrisChunks& chunks, tbRenderPass* pass) {
    for (int32 i = 0; i < chunks.count; ++i) {
        tbVector3 offset(0.1f + chunks.offsetReach * DebrisEffectR(), 0.1f + chunks.offsetReach * DebrisEffectR(),
                         0.0f);
        tbVector3 speed(2.0f + 6.0f * DebrisEffectR(), 12.0f + 4.0f * DebrisEffectR(), 0.0f);
        const bool left = i > chunks.mirrorAbove;
        if (left) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        DebrisEffect* piece = Throw(env, position + offset, speed, chunks.anim,
                                    DebrisEffectLook().Pass(pass).Gravity(chunks.gravity).Depth(-2.0f).Frame(i % 3));
        if (left) Mirror(piece);
    }
}

/// Glass offsets: odd pieces on the left, all below the point.
tbVector3 GlassSprayOffset(int32 i) {
    f32 x = 6.4f * DebrisEffectR() - 3.2f;
    if (i % 2 == 1) x = -x;
    return tbVector3(x, 9.6f * DebrisEffectR() - 9.6f, 0.0f);
}

/// Where each armour piece sat on its wearer: x, y and its depth.
struct ArmorPiece {
    f32 x, y, z;
};
constexpr ArmorPiece kArmorPieces[] = {
    {-2.8f, 2.4f, -1.0f},  {-3.5f, -0.3f, -1.0f}, {3.0f, 2.4f, -1.5f},    {3.3f, -0.5f, -1.5f},  {0.0f, 0.8f, 1.0f},
    {-1.8f, -1.6f, -0.5f}, {1.4f, -1.4f, -0.5f},  {-2.3f, -2.5f, -0.25f}, {1.6f, -2.5f, -0.25f},
};
constexpr f32 kArmorSpread = 3.6f, kArmorMiddleSpeed = 1.5f, kArmorRise = 25.0f, kArmorZ = 2.0f;

}  // namespace

void DebrisEffect::SpawnShortSpread(tbEnv* env, const tbVector3& position, f32 direction, uint8 count, f32 minY,
                                    f32 maxY) {
    ThrowFan(env, position, {direction, count, minY, maxY}, kShortFan, DebrisEffectLook().Depth(-2.0f));
}

void DebrisEffect::SpawnSpread(tbEnv* env, const DebrisSpreadDef& def) {
    ++s_spawnCounts[kPattern_Spread];
    DebrisEffectLook look = DebrisEffectLook().Depth(-2.0f);
    if (def.life > 0.0f) look.Life(def.life);
    ThrowFan(env, def.position, {def.direction, def.count, def.minY, def.maxY}, kWideFan, look);
}

void DebrisEffect::SpawnDigPileSpray(tbEnv* env, const tbVector3& position, f32 direction, uint8 count) {
    if (count == 0) return;
    const f32 step = 20.0f / f32(count);
    for (int32 i = 0; i < 12; ++i) {
        const f32 vx = direction != 0.0f ? (8.0f + step * f32(i)) * direction : step * f32(i) - 20.0f;
        const f32 vy = Range(24.0f, 42.0f);
        if (i % 2 == 0) Throw(env, position, tbVector3(vx, vy, 0.0f), 0, DebrisEffectLook().Depth(-2.0f));
        const f32 sweatX = vx + Range(-3.0f, 3.0f);
        Throw(env, position, tbVector3(sweatX, Range(24.0f, 42.0f), 0.0f), kAnim_SweatDrop,
              DebrisEffectLook().Depth(-2.0f));
    }
}

void DebrisEffect::SpawnMoleDirtSpray(tbEnv* env, const tbVector3& position, int32 paletteNumber, bool noTimeScale) {
    constexpr int32 kCount = 6;
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 offset(3.2f * f32(i) / f32(kCount) - 1.2f, 0.0f, 0.0f);
        const tbVector3 speed(6.4f * f32(i) / f32(kCount) - 3.2f, 42.0f + 1.5f * f32(i % 2), 0.0f);
        Throw(env, position + offset, speed, 137,
              DebrisEffectLook()
                  .WithPalette(DebrisEffectPalette(paletteNumber))
                  .Depth(-2.0f)
                  .ZOffset(-2.0f)
                  .Life(0.75f)
                  .Hold(1.0f / 30.0f)
                  .Unscaled(noTimeScale)
                  .Front()
                  .LoadPalette(DebrisEffectPalette(paletteNumber)));
    }
}

void DebrisEffect::SpawnRingBurst(tbEnv* env, const tbVector3& position) { SpawnBurst(env, position); }

void DebrisEffect::SpawnDissipate(tbEnv* env, const tbVector3& position) { SpawnPuffBurst(env, position); }

void DebrisEffect::SpawnDirtSpray(tbEnv* env, const tbVector3& position, f32 direction, int32 paletteNumber) {
    constexpr uint8 kDirtSprayPieces = 6;
    SpawnMoleDirtSpread(env, position, direction, kDirtSprayPieces, 6.0f, 10.0f, 0.0f, paletteNumber, false);
}

void DebrisEffect::SpawnMoleDirtSpread(tbEnv* env, const tbVector3& position, f32 direction, uint8 count, f32 minY,
                                       f32 maxY, f32 life, int32 paletteNumber, bool noTimeScale) {
    DebrisEffectLook look =
        DebrisEffectLook().WithPalette(DebrisEffectPalette(paletteNumber)).Depth(-2.0f).Unscaled(noTimeScale);
    if (life > 0.0f) look.Life(life);
    if (count == 0) return;
    const f32 step = 12.0f / f32(count);
    for (int32 i = 0; i < int32(count); ++i) {
        const f32 vx = direction != 0.0f ? (8.0f + step * f32(i)) * direction : step * f32(i) - 6.0f;
        const f32 vy = minY + Range(minY, maxY);
        Throw(env, position, tbVector3(vx, vy, 0.0f), 137,
              DebrisEffectLook(look).LoadPalette(DebrisEffectPalette(paletteNumber)));
    }
}

void DebrisEffect::SpawnGraveBones(tbEnv* env, const tbVector3& position, f32 direction) {
    uint32 budget = Rand() % 4 + 1;
    for (int32 i = 0; i < 6; ++i) {
        const f32 vx = direction != 0.0f ? (8.0f + 2.0f * f32(i)) * direction : 2.0f * f32(i) - 6.0f;
        f32 vy = 19.0f + 2.0f * DebrisEffectR();
        int32 anim = 1;
        f32 depth = -2.0f;
        if (budget > 0 && Rand() % 10 >= 6) {
            anim = 2;
            vy += 2.0f;
            depth = 0.0f;
            --budget;
        }
        Throw(env, position, tbVector3(vx, vy, 0.0f), anim, DebrisEffectLook().Depth(depth));
    }
}

void DebrisEffect::SpawnDigClodHalves(tbEnv* env, const tbVector3& position, f32 direction) {
    for (int32 anim : {3, 4}) {
        Throw(env, position, tbVector3(), anim,
              DebrisEffectLook().Blink(0.016f).Life(0.7f).Gravity(0.0f).FaceLeft(direction < 0.0f));
    }
}

void DebrisEffect::SpawnPlatterPieces(tbEnv* env, const tbVector3& position, bool second, bool big) {
    const tbVector3 plate = big ? tbVector3(-22.5f, 37.5f, 0.0f) : tbVector3(-9.0f, 25.0f, 0.0f);
    AddFlash(Throw(env, position, tbVector3(plate.x, plate.y, Range(-6.0f, -3.0f)), second ? 8 : 7,
                   DebrisEffectLook().Depth(-0.5f)));
    AddFlash(Throw(env, position, tbVector3(-plate.x, plate.y, Range(-6.0f, -3.0f)), second ? 6 : 5,
                   DebrisEffectLook().Depth(-0.5f)));
}

void DebrisEffect::SpawnChestLock(tbEnv* env, const tbVector3& position, f32 direction, int32 animIndex) {
    Throw(env, position, tbVector3((8.0f + 2.0f * DebrisEffectR()) * direction, 20.0f, -2.0f), animIndex,
          DebrisEffectLook().Depth(-1.0f));
}

// The splashes' and bursts' pairs, as their spawns throw them.
constexpr DebrisPair kOilSplashPairs[] = {{17, 0.1f, 0.4f, -1.0f, 0.5f, 0.5f, 3.5f, 12.0f, 4.0f, -4.0f, -2.0f, 2},
                                          {16, 0.6f, 0.4f, -0.5f, 0.75f, 5.0f, 7.0f, 16.0f, 4.0f, -2.0f, -1.0f, 2}};
constexpr DebrisPair kCauldronSplashPairs[] = {
    {16, 0.05f, 0.15f, -0.5f, 0.25f, 0.5f, 1.5f, 12.0f, 4.0f, -4.0f, -2.0f, 2}};
constexpr DebrisPair kScatterPairs[] = {{16, 0.2f, 0.4f, -0.5f, 0.75f, 4.0f, 6.0f, 15.0f, 4.0f, -2.0f, -1.0f, 4}};
constexpr DebrisPair kMagmaLowSplashPairs[] = {{16, 0.2f, 0.4f, 0.5f, 0.25f, 4.0f, 6.0f, 2.0f, 2.0f, -2.0f, -1.0f, 4}};
constexpr DebrisPair kSnowBurstPairs[] = {{26, 0.1f, 0.3f, -1.0f, 0.5f, 0.75f, 4.25f, 15.0f, 5.0f, -2.0f, -3.0f, 2},
                                          {25, 0.5f, 0.4f, -0.5f, 0.75f, 6.0f, 6.0f, 18.0f, 6.0f, -2.0f, -2.0f, 2}};
constexpr DebrisPair kSnowCrumblePairs[] = {{26, 0.1f, 0.3f, -1.0f, 0.5f, 1.0f, 1.0f, 18.0f, 4.0f, -2.0f, -3.0f, 2},
                                            {25, 0.6f, 0.3f, -0.5f, 0.75f, 3.0f, 1.0f, 8.0f, 4.0f, -2.0f, -2.0f, 2}};

void DebrisEffect::SpawnOilSplash(tbEnv* env, const tbVector3& position) {
    for (const DebrisPair& pair : kOilSplashPairs) ThrowPair(env, position, pair);
}

void DebrisEffect::SpawnCauldronSplash(tbEnv* env, const tbVector3& position) {
    for (const DebrisPair& pair : kCauldronSplashPairs) ThrowPair(env, position, pair);
}

void DebrisEffect::SpawnScatter(tbEnv* env, const tbVector3& position, f32 zoff) {
    for (const DebrisPair& pair : kScatterPairs) ThrowPair(env, position, pair, zoff);
}

void DebrisEffect::SpawnMagmaSideSplash(tbEnv* env, const tbVector3& position, f32 direction, f32 zoff) {
    for (int32 i = 0; i < 4; ++i) {
        const tbVector3 offset((0.4f + 0.8f * DebrisEffectR()) * -direction, 0.5f * f32(i) - 1.0f, 0.0f);
        const tbVector3 speed((4.0f + 6.0f * DebrisEffectR()) * direction, f32(i) + 3.0f + 12.0f * DebrisEffectR(),
                              DebrisEffectR() - 2.0f);
        DebrisEffectLook look = DebrisEffectLook().Depth(-1.0f);
        if (zoff != 0.0f) look.ZOffset(zoff);
        Throw(env, position + offset, speed, 16, look);
    }
}

void DebrisEffect::SpawnMagmaLowSplash(tbEnv* env, const tbVector3& position, f32 zoff) {
    for (const DebrisPair& pair : kMagmaLowSplashPairs) ThrowPair(env, position, pair, zoff);
}

void DebrisEffect::SpawnMagmaShower(tbEnv* env, const tbVector3& position) {
    for (const DebrisShower& shower : kMagmaShowers) ThrowShower(env, position, shower);
}

void DebrisEffect::SpawnMagmaHop(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 4; ++i) {
        const tbVector3 offset(0.2f * f32(i) - 0.5f, DebrisEffectR() - 0.6f, 0.0f);
        const tbVector3 speed(offset.x < 0.0f ? -6.0f : 6.0f, 18.0f + 2.0f * f32(i % 2), DebrisEffectR() - 2.0f);
        Throw(env, position + offset, speed, 16, DebrisEffectLook().Life(0.3f).Depth(-1.0f));
    }
}

void DebrisEffect::SpawnBarrelCovers(tbEnv* env, f32 x, f32 y, f32 z) {
    constexpr PatternPiece kCovers[] = {
        {47, 0.2f, -0.2f, 10.0f, 16.0f, -4.0f, false},
        {48, 0.2f, 0.2f, 10.0f, 32.0f, -4.0f, false},
        {49, -0.2f, -0.2f, -10.0f, 16.0f, -4.0f, false},
        {47, -0.2f, 0.2f, -10.0f, 32.0f, -4.0f, false},
    };
    ThrowPattern(env, tbVector3(x, y, z), kCovers, DebrisEffectLook().Depth(-2.0f).ZOffset(-5.0f), 0);
}

void DebrisEffect::SpawnBarrelCover(tbEnv* env, f32 x, f32 y, f32 z) {
    const f32 vx = 4.0f - f32(Rand() % 8);
    Throw(env, tbVector3(x, y, z), tbVector3(vx, 30.0f, 0.0f), 49, DebrisEffectLook().Depth(-2.0f).ZOffset(-5.0f));
}

void DebrisEffect::SpawnSnowBurst(tbEnv* env, const tbVector3& position) {
    for (const DebrisPair& pair : kSnowBurstPairs) ThrowPair(env, position, pair);
}

void DebrisEffect::SpawnSnowCrumble(tbEnv* env, const tbVector3& position) {
    for (const DebrisPair& pair : kSnowCrumblePairs) ThrowPair(env, position, pair);
}

void DebrisEffect::SpawnSidePiece(tbEnv* env, const tbVector3& position, int32 animIndex, f32 direction,
                                  bool noTimeScale, const tbTexture* palette) {
    DebrisEffectLook look =
        DebrisEffectLook().Blink(kDebrisEffectBlinkFast).Gravity(-0.3f).Life(2.0f / 3.0f).Unscaled(noTimeScale);
    if (palette) look.WithPalette(palette);
    Throw(env, position, tbVector3(3.0f * direction, 8.0f, 0.0f), animIndex,
          DebrisEffectLook(look).FaceLeft(direction < 0.0f).LoadPalette(DebrisEffectPalette(kPalette_SidePiece)));
}

void DebrisEffect::SpawnSkullPieces(tbEnv* env, const tbVector3& position, uint32 colour, bool alternate,
                                    const tbTexture* palette) {
    for (int32 i = 0; i < 3; ++i) {
        tbVector3 offset(0.1f + 0.3f * DebrisEffectR(), 0.5f * DebrisEffectR() - 0.7f, 0.0f);
        const f32 vx = 3.0f + f32(Rand() % 4);
        const f32 vy = 17.0f + f32(Rand() % 4);
        tbVector3 speed(vx, vy, 3.0f * DebrisEffectR() - 6.0f);
        if (i == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, alternate ? 82 : 33,
              DebrisEffectLook().Colour(colour).Depth(-0.5f).LoadPalette(palette));
    }
}

void DebrisEffect::SpawnSkiffParts(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 10; ++i) {
        const tbVector3 offset(9.6f * DebrisEffectR() - 4.8f, 4.8f * DebrisEffectR() - 2.4f, 0.0f);
        const tbVector3 speed(36.0f * DebrisEffectR() - 18.0f, 24.0f * DebrisEffectR() - 2.0f, 0.0f);
        Throw(env, position + offset, speed, 38, DebrisEffectLook().Gravity(-2.0f).Life(0.75f).Frame(i % 7));
    }
}

void DebrisEffect::SpawnBikeWreck(tbEnv* env, const tbVector3& position, const tbVector3& speed) {
    DebrisEffectLook look;
    if (speed == tbVector3()) look.Gravity(0.0f);
    Throw(env, position, speed, kAnim_BikeWreck, look);
}

void DebrisEffect::SpawnEnemyBikeWreck(tbEnv* env, const tbVector3& position, const tbVector3& speed) {
    Throw(env, position, speed, 42, DebrisEffectLook());
}

void DebrisEffect::SpawnBikePost(tbEnv* env, const tbVector3& position, const tbVector3& speed) {
    Throw(env, position, speed, 43, DebrisEffectLook().Gravity(-1.0f));
}

void DebrisEffect::SpawnBarrelSmoke(tbEnv* env, const tbVector3& position) {
    ++s_spawnCounts[kPattern_BarrelSmoke];
    const f32 side = Range(-1.0f, 1.0f);
    const tbVector3 offset(side, 2.5f * DebrisEffectR() - 1.0f, 0.0f);
    const f32 drift = 3.0f * DebrisEffectR();
    const tbVector3 speed(side < 0.0f ? -drift : drift, 1.0f + 4.0f * DebrisEffectR(), 0.0f);
    DebrisEffect* piece =
        Throw(env, position + offset, speed, 44, DebrisEffectLook().Life(0.9f).Gravity(0.0f).Playback(1.0f));
    if (side < 0.0f) Mirror(piece);
}

void DebrisEffect::SpawnFramePieces(tbEnv* env, const tbVector3& position, bool light) {
    auto piece = [&](int32 anim) {
        const tbVector3 offset(3.0f * DebrisEffectR() - 1.5f, 2.0f * DebrisEffectR() - 1.0f, 0.0f);
        const tbVector3 speed(14.0f * DebrisEffectR() - 7.0f, 32.0f * DebrisEffectR() - 2.0f, 0.0f);
        Throw(env, position + offset, speed, anim, DebrisEffectLook().Gravity(-2.0f).Life(1.5f));
    };
    for (int32 i = 0; i < 6; ++i) piece(light ? 50 : 52);
    for (int32 i = 0; i < 2; ++i) piece(light ? 51 : 53);
}

void DebrisEffect::SpawnStillPiece(tbEnv* env, const tbVector3& position, const tbVector3& speed, int32 animIndex) {
    DebrisEffect* piece =
        Throw(env, position, speed, animIndex, DebrisEffectLook().Gravity(0.0f).Life(11.0f / 30.0f).Playback(1.0f));
    if (piece) piece->GetAnim()->SetOffset(tbVector3());
}

void DebrisEffect::SpawnSlimeSpray(tbEnv* env, const tbVector3& position, bool left) {
    for (int32 i = 0; i < 5; ++i) {
        const f32 reach = 0.5f + DebrisEffectR();
        const tbVector3 offset = UnitDirection() * reach;
        tbVector3 speed(2.0f + 3.0f * DebrisEffectR(), 7.0f * DebrisEffectR() - 2.0f, 0.0f);
        if (left) speed.x = -speed.x;
        Throw(env, position + offset, speed, 59, DebrisEffectLook().Life(0.8f).Gravity(-0.3f).FaceLeft(left));
    }
}

void DebrisEffect::SpawnSlimeSplash(tbEnv* env, const tbVector3& position, const tbVector3& surface) {
    const DebrisEffectLook look =
        surface.y == 0.0f ? DebrisEffectLook().Gravity(-0.2f).Life(0.3f) : DebrisEffectLook().Gravity(-0.4f).Life(0.5f);
    for (int32 i = 0; i < 4; ++i) {
        tbVector3 speed, offset;
        if (surface.y > 0.0f) {
            speed.y = 7.0f + 2.0f * DebrisEffectR();
            offset.y = 0.8f * DebrisEffectR() - 1.2f;
            if (i < 2) {
                speed.x = 4.0f * DebrisEffectR() - 7.0f;
                offset.x = 1.6f * DebrisEffectR() - 1.6f;
            } else {
                speed.x = 3.0f + 4.0f * DebrisEffectR();
                offset.x = 1.6f * DebrisEffectR();
            }
        } else {
            const f32 g = 1.7f * DebrisEffectR();
            speed = tbVector3(4.0f + 2.0f * DebrisEffectR() + 8.0f * (1.0f - g / 1.7f), 4.0f + g / 1.7f, 0.0f);
            offset = tbVector3(0.6f * DebrisEffectR() - 0.8f, g, 0.0f);
            if (surface.x < 0.0f) {
                speed.x = -speed.x;
                offset.x = -offset.x;
            }
            if (i < 2) {
                speed.y = -speed.y;
                offset.y = -offset.y;
            }
            offset.y += 0.2f;
        }
        Throw(env, position + offset, speed, 59,
              DebrisEffectLook(look)
                  .WithPalette(DebrisEffectPalette(kPalette_Slime))
                  .FaceLeft(speed.x < 0.0f)
                  .LoadPalette(DebrisEffectPalette(kPalette_Slime)));
    }
}

void DebrisEffect::SpawnSlimePair(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 2; ++i) {
        const f32 side = i == 0 ? -1.0f : 1.0f;
        const tbVector3 offset(0.2f * side, 0.75f * DebrisEffectR() - 0.25f, 0.0f);
        const tbVector3 speed((3.0f + 3.0f * DebrisEffectR()) * side, 5.0f + DebrisEffectR(), 0.0f);
        Throw(env, position + offset, speed, 59,
              DebrisEffectLook()
                  .WithPalette(DebrisEffectPalette(kPalette_Slime))
                  .Life(0.6f)
                  .Gravity(-0.4f)
                  .FaceLeft(speed.x < 0.0f)
                  .LoadPalette(DebrisEffectPalette(kPalette_Slime)));
    }
}

void DebrisEffect::SpawnGooDissipate(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(), 60, DebrisEffectLook().Life(0.4f).Gravity(0.0f));
}

DebrisEffect* DebrisEffect::SpawnFallingRat(tbEnv* env, const tbVector3& position, f32 direction, bool flash,
                                            f32 speedX) {
    const f32 vx = direction < 0.0f ? -speedX : speedX;
    DebrisEffect* piece =
        Throw(env, position, tbVector3(vx, 0.0f, 0.0f), 62, DebrisEffectLook().Life(4.0f).Gravity(-0.4f));
    if (direction < 0.0f) Mirror(piece);
    if (flash) AddFlash(piece);
    return piece;
}

void DebrisEffect::SpawnHealingSkull(tbEnv* env, const tbVector3& position, f32 direction, f32 facing,
                                     const tbTexture* palette, bool held) {
    DebrisEffect* piece = Throw(env, position, tbVector3(10.0f * direction, 8.0f, 0.0f), held ? 64 : 63,
                                DebrisEffectLook().WithPalette(palette).Life(4.0f).Gravity(-1.0f).LoadPalette(palette));
    if (piece && facing < 0.0f) piece->FlipFacing();
    AddFlash(piece);
}

void DebrisEffect::SpawnLanternDrips(tbEnv* env, const tbVector3& position) {
    ThrowDrips(env, position, 66, nullptr, false);
}
void DebrisEffect::SpawnChestDrips(tbEnv* env, const tbVector3& position) {
    ThrowDrips(env, position, 66, nullptr, false);
}
void DebrisEffect::SpawnLanternSweat(tbEnv* env, const tbVector3& position) {
    ThrowDrips(env, position, kAnim_SweatDrop, nullptr, false);
}

void DebrisEffect::SpawnGlassShower(tbEnv* env, const tbVector3& position, f32 direction) {
    const struct {
        int32 anim;
        f32 ox, oxr, vx, vxr;
    } groups[] = {{69, 1.2f, 0.4f, 5.0f, 25.0f}, {70, 1.6f, 0.8f, 5.0f, 15.0f}, {71, 1.6f, 0.8f, 5.0f, 15.0f}};
    for (const auto& g : groups) {
        for (int32 i = 0; i < 4; ++i) {
            tbVector3 offset(g.ox + g.oxr * DebrisEffectR(), -3.2f, 0.0f);
            const tbVector3 speed((g.vx + g.vxr * DebrisEffectR()) * direction, 32.0f * DebrisEffectR() - 8.0f, 0.0f);
            if (i % 2 == 1) offset.x = -offset.x;
            Throw(env, position + offset, speed, g.anim,
                  DebrisEffectLook().Gravity(-1.1f).Depth(-2.0f).Life(GlassLife()));
        }
    }
}

void DebrisEffect::SpawnGlassSpray(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 8; ++i) {
        const tbVector3 offset = GlassSprayOffset(i < 6 ? i : i - 6);
        const tbVector3 speed(-(5.0f + 3.0f * DebrisEffectR()), 24.0f * DebrisEffectR() - 8.0f, 0.0f);
        Throw(env, position + offset, speed, i < 6 ? 86 : 87,
              DebrisEffectLook().Gravity(-1.1f).Depth(-2.0f).Life(GlassLife()));
    }
}

void DebrisEffect::SpawnGlassBurst(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 16; ++i) {
        const bool small = i < 8;
        const tbVector3 offset = GlassSprayOffset(i % 8);
        const tbVector3 speed(-(5.0f + (small ? 25.0f : 15.0f) * DebrisEffectR()), 32.0f * DebrisEffectR() - 8.0f,
                              0.0f);
        Throw(env, position + offset, speed, small ? 86 : 87,
              DebrisEffectLook().Gravity(-1.1f).Depth(-2.0f).Life(GlassLife()));
    }
}

void DebrisEffect::SpawnArmorPieces(tbEnv* env, const tbVector3& position, f32 direction) {
    int32 k = 0;
    for (const ArmorPiece& a : kArmorPieces) {
        const tbVector3 offset(direction * a.x, a.y, 0.0f);
        const f32 vx = a.x == 0.0f ? direction * kArmorMiddleSpeed : direction * a.x * kArmorSpread;
        Throw(env, position + offset, tbVector3(vx, kArmorRise, 0.0f), 72,
              DebrisEffectLook()
                  .Frame(k)
                  .Playback(0.0f)
                  .ZOffset(a.z + kArmorZ)
                  .Gravity(-2.4f)
                  .Depth(-0.5f)
                  .FaceLeft(direction < 0.0f));
        ++k;
    }
}

void DebrisEffect::SpawnHoleDebris(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 15; ++i) {
        f32 ox = 4.48f * DebrisEffectR() - 2.24f;
        if (i % 2 == 1) ox = -ox;
        const tbVector3 offset(ox, -1.12f - 1.44f * DebrisEffectR(), 0.0f);
        const tbVector3 speed(-(5.0f + 25.0f * DebrisEffectR()), 40.0f * DebrisEffectR(), 0.0f);
        Throw(env, position + offset, speed, 73, DebrisEffectLook().Gravity(-1.1f).Depth(-2.0f).Life(GlassLife()));
    }
}

void DebrisEffect::SpawnDoorPieces(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 15; ++i) {
        f32 ox = 1.28f * DebrisEffectR() - 1.28f;
        if (i > 7) ox = -ox;
        ox -= 1.0f;
        f32 oy = 6.4f * DebrisEffectR();
        if (i % 2 == 1) oy = -oy;
        const tbVector3 speed(-(5.0f + 25.0f * DebrisEffectR()), 25.0f * DebrisEffectR() - 5.0f, 0.0f);
        Throw(env, position + tbVector3(ox, oy, 0.0f), speed, 111,
              DebrisEffectLook().Gravity(-1.1f).Depth(-2.0f).Life(GlassLife()));
    }
}

void DebrisEffect::SpawnPillarPieces(tbEnv* env, const tbVector3& position, const tbVector3& scale) {
    for (int32 anim : {74, 75, 76, 77}) {
        const tbVector3 speed(6.0f * DebrisEffectR() - 3.0f, 4.0f + 8.0f * DebrisEffectR(), 0.0f);
        DebrisEffect* piece =
            Throw(env, position, speed, anim,
                  DebrisEffectLook().Gravity(-0.6f).Depth(-2.0f).NoCull().Life(15.2f + 0.3f * DebrisEffectR()));
        SetActorScale(piece, scale);
        if (piece) piece->m_shakeTime = 0.4f + 0.4f * DebrisEffectR();
    }
}

void DebrisEffect::SpawnCeilingDebris(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 10; ++i) {
        f32 ox = 6.4f * f32(i) - 32.0f;
        if (i % 2 == 1) ox = -ox;
        const tbVector3 offset(ox, 84.0f + 4.8f * DebrisEffectR(), 0.0f);
        const tbVector3 speed(3.0f - 6.0f * DebrisEffectR(), 4.0f * DebrisEffectR() - 2.0f, 0.0f);
        Throw(env, position + offset, speed, 78,
              DebrisEffectLook().Gravity(-0.5f).Depth(-2.0f).NoCull().Life(21.2f + 0.3f * DebrisEffectR()));
    }
}

void DebrisEffect::SpawnChestParticles(tbEnv* env, const tbVector3& position, f32 direction) {
    for (int32 i = 0; i < 6; ++i) {
        f32 ox = 3.2f * DebrisEffectR() - 1.6f;
        if (i % 2 == 1) ox = -ox;
        const tbVector3 offset(ox, 0.4f + 1.2f * DebrisEffectR(), 0.0f);
        const tbVector3 speed((3.0f + 11.0f * DebrisEffectR()) * direction, 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        Throw(env, position + offset, speed, 79, DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
    }
}

void DebrisEffect::SpawnTipJarBurst(tbEnv* env, f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < 10; ++i) {
        const tbVector3 offset(3.2f * DebrisEffectR() - 1.6f, 0.4f + 1.2f * DebrisEffectR(), 0.0f);
        const tbVector3 speed(28.0f * DebrisEffectR() - 14.0f, 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        Throw(env, tbVector3(x, y, z) + offset, speed, 84,
              DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
    }
}

void DebrisEffect::SpawnTipJarCap(tbEnv* env, f32 x, f32 y, f32 z) {
    Throw(env, tbVector3(x, y, z), tbVector3(6.0f, 12.0f, 0.0f), 85,
          DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
}

void DebrisEffect::SpawnGoopPoofs(tbEnv* env, f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < 15; ++i) {
        const tbVector3 offset(3.68f * DebrisEffectR() - 1.84f, 4.64f * DebrisEffectR() - 1.84f, 0.0f);
        Throw(env, tbVector3(x, y, z) + offset, tbVector3(), 88,
              DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).Delay(0.05f * f32(i)).Life(0.5f + 0.5f * DebrisEffectR()));
    }
}

void DebrisEffect::SpawnGoopSpray(tbEnv* env, f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < 20; ++i) {
        const tbVector3 offset(2.4f * DebrisEffectR() - 1.2f, 3.68f * DebrisEffectR() - 1.28f, 0.0f);
        const tbVector3 speed(12.0f * DebrisEffectR() - 6.0f, 2.0f + 8.0f * DebrisEffectR(), 0.0f);
        Throw(env, tbVector3(x, y, z) + offset, speed, 88,
              DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).Delay(0.025f * f32(i)).Life(0.5f + 0.5f * DebrisEffectR()));
    }
}

void DebrisEffect::SpawnWindowShards(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction) {
    ThrowBoxScatter(env, position, extent, direction, 12, 89);
}
void DebrisEffect::SpawnBoxParticles(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction) {
    ThrowBoxScatter(env, position, extent, direction, 12, 104);
}
void DebrisEffect::SpawnAirshipPieces(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction) {
    ThrowBoxScatter(env, position, extent, direction, 4, 105);
}

void DebrisEffect::SpawnRubble(tbEnv* env, const tbVector3& position, f32 factor) {
    // Chunks of a wall, two thrown each way.
    for (int32 i = 0; i < 4; ++i) {
        const f32 direction = (i % 2 == 0) ? 1.0f : -1.0f;
        const tbVector3 speed((3.0f + 5.0f * DebrisEffectR()) * direction * factor,
                              (6.0f + 8.0f * DebrisEffectR()) * factor, 0.0f);
        Throw(env, position, speed, 37, DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
    }
}

void DebrisEffect::SpawnSixScatter(tbEnv* env, const tbVector3& position) {
    const tbVector3 extent(3.2f, 4.8f, 0.0f);
    ThrowBoxScatter(env, position, extent, 1.0f, 3, 70);
    ThrowBoxScatter(env, position, extent, -1.0f, 3, 70);
}

void DebrisEffect::SpawnEightScatter(tbEnv* env, const tbVector3& position) {
    const tbVector3 extent(3.2f, 3.2f, 0.0f);
    ThrowBoxScatter(env, position, extent, 1.0f, 4, 70);
    ThrowBoxScatter(env, position, extent, -1.0f, 4, 70);
}

void DebrisEffect::SpawnGraveDust(tbEnv* env, const tbVector3& position, f32 direction) {
    for (int32 i = 0; i < 4; ++i) {
        const tbVector3 offset(0.0f, 0.15f * f32(i), 0.0f);
        const f32 vy = 7.0f + f32(Rand() % 3) + 0.5f * f32(i);
        const tbVector3 speed(6.0f * direction + 0.25f * f32(i), vy, 0.0f);
        Throw(env, position + offset, speed, 1, DebrisEffectLook().ZOffset(0.9f).Gravity(-0.4f).Life(0.5f));
    }
}

void DebrisEffect::SpawnKnifeBottom(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(8.0f * DebrisEffectR() - 4.0f, 12.0f * DebrisEffectR(), 0.0f), 90,
          DebrisEffectLook().ZOffset(10.0f).Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
}

void DebrisEffect::SpawnGooDrip(tbEnv* env, const tbVector3& position) {
    Throw(env, position, tbVector3(), 92, DebrisEffectLook().Life(0.4f).Gravity(0.0f));
}

void DebrisEffect::SpawnFlashingPiece(tbEnv* env, const tbVector3& position, int32 animIndex, bool front) {
    DebrisEffectLook look = DebrisEffectLook().Life(0.3f).Gravity(0.0f);
    if (front) look.Front();
    AddFlash(Throw(env, position, tbVector3(), animIndex, look));
}

void DebrisEffect::SpawnGooBlob(tbEnv* env, const tbVector3& position, const tbTexture* palette) {
    Throw(env, position, tbVector3(), 96, DebrisEffectLook().WithPalette(palette).Life(0.4f).Gravity(0.0f));
}

void DebrisEffect::SpawnGooDrips(tbEnv* env, const tbVector3& position, const tbTexture* palette) {
    ThrowDrips(env, position, 97, palette, true);
}
void DebrisEffect::SpawnGooDripsB(tbEnv* env, const tbVector3& position, const tbTexture* palette) {
    ThrowDrips(env, position, 97, palette, true);
}

void DebrisEffect::SpawnMudSplash(tbEnv* env, const tbVector3& position, f32 direction) {
    const uint32 count = direction == 0.0f ? 4u : Rand() % 2 + 1;
    for (uint32 i = 0; i < count; ++i) {
        tbVector3 offset(0.2f + 0.4f * DebrisEffectR(), 0.75f * DebrisEffectR() - 0.5f, 0.0f);
        tbVector3 speed(4.0f + 2.0f * DebrisEffectR(), 15.0f + 4.0f * DebrisEffectR(), DebrisEffectR() - 2.0f);
        if (direction != 0.0f) {
            speed.x = (4.0f + 2.0f * DebrisEffectR()) * direction;
            offset.x = (0.2f + 0.6f * DebrisEffectR()) * direction;
            offset.y += 0.4f;
        } else if (i == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, 100, DebrisEffectLook().Life(0.4f).Gravity(-1.6f).Depth(-1.0f));
    }
}

void DebrisEffect::SpawnLanternBreak(tbEnv* env, const tbVector3& position) {
    const DebrisEffectLook base = DebrisEffectLook().Gravity(-1.0f);
    Throw(env, position, tbVector3(6.0f * DebrisEffectR() - 3.0f, 4.0f + 6.0f * DebrisEffectR(), 0.0f), 98,
          DebrisEffectLook(base).Frame(0).Life(ScatterLife()));
    Throw(env, position, tbVector3(6.0f * DebrisEffectR() - 3.0f, 6.0f * DebrisEffectR() - 2.0f, 0.0f), 98,
          DebrisEffectLook(base).Frame(2).Life(ScatterLife()));
    for (int32 k = 0; k < 2; ++k) {
        f32 vx = 3.0f * DebrisEffectR();
        if (k == 0) vx = -vx;
        const tbVector3 speed(vx, 4.0f + 2.0f * DebrisEffectR(), 0.0f);
        DebrisEffect* bar = Throw(env, position + tbVector3(1.6f * f32(k) - 0.8f, 0.0f, 0.0f), speed, 98,
                                  DebrisEffectLook(base).Life(ScatterLife()));
        if (bar && bar->GetAnim()->HasSequence("bar")) {
            bar->GetAnim()->PlaySequence("bar", -1, k == 0 ? -1.0f : 1.0f, true);
        }
    }
}

void DebrisEffect::SpawnStoneBurst(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 10; ++i) {
        tbVector3 offset(3.2f * DebrisEffectR() - 1.6f, 0.8f * DebrisEffectR(), 0.0f);
        tbVector3 speed(5.0f + 7.0f * DebrisEffectR(), 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        if (i % 2 == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, 103,
              DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()).Delay(0.05f * f32(i)));
    }
}

void DebrisEffect::SpawnSplashDrops(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 5; ++i) {
        Throw(env, position, tbVector3(1.6f * f32(i) - 4.0f, 28.0f + 8.0f * DebrisEffectR(), 0.0f), 106,
              DebrisEffectLook().Depth(-2.0f));
    }
}

void DebrisEffect::SpawnSplashPieces(tbEnv* env, const tbVector3& position, f32 direction) {
    for (int32 i = 0; i < 4; ++i) {
        Throw(env, position, tbVector3(-direction * (2.0f + 1.5f * f32(i)), 6.0f + 4.0f * DebrisEffectR(), 0.0f), 106,
              DebrisEffectLook().Depth(-2.0f));
    }
}

void DebrisEffect::SpawnTintedSpeck(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 life) {
    Throw(env, position, tbVector3(), kAnim_SparklePalette,
          DebrisEffectLook().Life(life).Gravity(0.0f).WithPalette(palette).Playback(1.0f));
}

DebrisEffect* DebrisEffect::SpawnFallingPiece(tbEnv* env, const tbVector3& position, const tbTexture* palette) {
    return Throw(env, position, tbVector3(0.0f, -3.0f, 0.0f), kAnim_SparklePalette,
                 DebrisEffectLook().Gravity(0.0f).Life(1.0f).WithPalette(palette).Playback(1.0f));
}

void DebrisEffect::SpawnPour(tbEnv* env, const tbVector3& position, f32 direction) {
    ++s_spawnCounts[kPattern_Pour];
    for (int32 i = 0; i < 3; ++i) {
        Throw(env, position, tbVector3(direction * (3.0f + 1.5f * f32(i)), 4.0f - 2.0f * f32(i), 0.0f), 106,
              DebrisEffectLook().Depth(-2.0f));
    }
}

void DebrisEffect::SpawnDoorShower(tbEnv* env, const tbVector3& position, const tbVector3& extent, int32 count) {
    for (int32 i = 0; i < count; ++i) {
        tbVector3 offset(Range(0.0f, extent.x), Range(-extent.y, extent.y), 0.0f);
        tbVector3 speed(3.0f + 11.0f * DebrisEffectR(), 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        if (i > count / 2) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, 110, DebrisEffectLook().Gravity(-1.5f).Depth(-2.0f).Life(ScatterLife()));
    }
}

void DebrisEffect::SpawnPickupPieces(tbEnv* env, const tbVector3& position, int32 count, int32 animIndex) {
    for (int32 i = 0; i < count; ++i) {
        tbVector3 offset(DebrisEffectR(), 2.0f * DebrisEffectR() - 1.0f, 0.0f);
        tbVector3 speed(3.0f + 11.0f * DebrisEffectR(), 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        if (i % 2 == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        Throw(env, position + offset, speed, animIndex, DebrisEffectLook().Gravity(-1.5f).ZOffset(-2.0f).Depth(-2.0f));
    }
}

void DebrisEffect::SpawnMirrorPieces(tbEnv* env, const tbVector3& position, int32 count) {
    SpawnPickupPieces(env, position, count, 130);
}

void DebrisEffect::SpawnHeadPieces(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 19; ++i) {
        DebrisEffect* piece =
            Throw(env, position, tbVector3(), 112, DebrisEffectLook().Gravity(-1.5f).ZOffset(-6.0f).Depth(-2.0f));
        if (!piece) continue;
        tbAnimComponent* sprite = piece->GetAnim();
        ShowFrame(sprite, i);
        const tbVector3 centre = sprite->GetNodePosition("center");
        piece->m_velocity = tbVector3(5.0f * centre.x, 5.0f * centre.y + 8.0f, -1.5f);
    }
}

void DebrisEffect::SpawnCrownPieces(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 5; ++i) {
        const f32 fromMiddle = f32(2 - i);
        const tbVector3 speed(-8.0f * fromMiddle, 11.0f + 2.0f * DebrisEffectR() + (i == 2 ? 4.0f : 0.0f), -2.0f);
        Throw(env, position, speed, kAnim_CrownParticles,
              DebrisEffectLook()
                  .Frame(i)
                  .ZOffset(0.2f * std::fabs(fromMiddle) - 5.0f)
                  .Depth(0.0f)
                  .Gravity(-1.5f)
                  .Delay(1.6f));
    }
}

void DebrisEffect::SpawnGemParticles(tbEnv* env, const tbVector3& position, const tbVector3& speed) {
    const bool burst = speed == tbVector3();
    const int32 count = burst ? 4 : 1;
    for (int32 i = 0; i < count; ++i) {
        tbVector3 offset(Range(-0.2f, 0.2f) + 0.4f * f32(i) - 0.8f, Range(-0.2f, 0.2f), 0.0f);
        tbVector3 v = speed;
        if (burst) {
            v = tbVector3(3.0f * f32(i) - 6.0f, 12.0f + 10.0f * DebrisEffectR(), 0.0f);
            if (Odd()) {
                v.z = -1.6f;
                offset.z = 0.5f;
            }
        }
        Throw(env, position + offset, v, 114, DebrisEffectLook().Depth(-2.0f));
    }
}

void DebrisEffect::SpawnMeteorChunks(tbEnv* env, const tbVector3& position) {
    ThrowChunks(env, position, kMeteorChunks, &passEffects);
}

void DebrisEffect::SpawnRockPieces(tbEnv* env, const tbVector3& position) {
    ThrowChunks(env, position, kRockChunks, &passEffects);
}

void DebrisEffect::SpawnWallPieces(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 4; ++i) {
        tbVector3 offset(0.3f + 0.4f * DebrisEffectR(), 0.3f + 0.4f * DebrisEffectR(), 0.0f);
        tbVector3 speed(3.0f + 6.0f * DebrisEffectR(), 11.0f + 4.0f * DebrisEffectR(), 0.0f);
        if (i % 2 == 0) {
            offset.y += 1.2f;
            speed.y += 3.0f;
        }
        const bool left = i > 1;
        if (left) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        DebrisEffect* piece =
            Throw(env, position + offset, speed, 120, DebrisEffectLook().Pass(&passWorld).Gravity(-0.8f).Depth(-1.0f));
        if (left) Mirror(piece);
    }
}

void DebrisEffect::SpawnWallRain(tbEnv* env, bool few) {
    if (!env) return;
    const tbGameCamera* camera = env->GetGameCamera();
    if (!camera) {
        TellOnce("wall rain without a game camera throws nothing");
        return;
    }
    tbShape view;
    camera->GetViewBounds(view);
    const f32 left = view.GetMin().x, top = view.GetMax().y;
    const uint32 count = few ? Rand() % 3 + 2 : 8u;
    constexpr f32 kBlock = 1.6f;
    for (uint32 i = 0; i < count; ++i) {
        const f32 x =
            few ? left + kBlock * f32(Rand() % 24 + 1) + 1.0f : left + kBlock * (f32(i) * f32(Rand() % 3 + 1) + 1.5f);
        const f32 y = top + kBlock * f32(Rand() % 3 + 2);
        const tbVector3 offset(0.1f + 2.9f * DebrisEffectR(), 0.1f + 2.9f * DebrisEffectR(), 0.0f);
        const bool mirror = Odd();
        DebrisEffect* piece = Throw(env, tbVector3(x, y, 0.0f) + offset, tbVector3(0.0f, -4.0f, 0.0f), 120,
                                    DebrisEffectLook().Pass(&passWorld).Gravity(-1.0f).Depth(-2.0f));
        if (mirror) Mirror(piece);
    }
}

void DebrisEffect::SpawnFairySkull(tbEnv* env, const tbVector3& position) {
    AddFlash(Throw(env, position, tbVector3(6.0f * DebrisEffectR() - 3.0f, 10.0f, 0.0f), 122,
                   DebrisEffectLook().Depth(-2.0f).Gravity(-0.5f).Life(3.0f).ZOffset(-1.0f).Front()));
}

void DebrisEffect::SpawnPropellerPack(tbEnv* env, const tbVector3& position, const tbVector3& second) {
    const f32 s = Odd() ? 1.0f : -1.0f;
    const DebrisEffectLook look =
        DebrisEffectLook().Pass(&passWorld).Gravity(-0.5f).Blink(kDebrisEffectBlinkFast).Depth(-2.0f);
    Throw(env, second, tbVector3((5.0f + 3.0f * DebrisEffectR()) * s, 14.0f + 6.0f * DebrisEffectR(), 0.0f), 132, look);
    Throw(env, position, tbVector3((5.0f + 3.0f * DebrisEffectR()) * -s, 14.0f + 6.0f * DebrisEffectR(), 0.0f), 133,
          look);
}

void DebrisEffect::SpawnThrownBook(tbEnv* env, const tbVector3& position, f32 direction, int32 paletteNumber,
                                   bool noTimeScale) {
    const tbVector3 speed((8.0f + 2.0f * DebrisEffectR()) * direction, 28.0f + 4.0f * DebrisEffectR(), 0.0f);
    DebrisEffect* piece = Throw(env, position, speed, 139,
                                DebrisEffectLook()
                                    .WithPalette(DebrisEffectPalette(paletteNumber))
                                    .Life(3.0f)
                                    .Gravity(-1.25f)
                                    .Unscaled(noTimeScale)
                                    .Front());
    if (!piece) return;
    tbAnimComponent* sprite = piece->GetAnim();
    if (sprite->HasSequence("idle")) sprite->PlaySequence("idle", -1, 1.0f, true);
    sprite->SetSpeed(direction < 0.0f ? -1.0f : 1.0f);
}

void DebrisEffect::SpawnThrownLocket(tbEnv* env, const tbVector3& position, f32 direction, bool noTimeScale) {
    const tbVector3 speed((6.0f + DebrisEffectR()) * direction, 12.0f + 2.0f * DebrisEffectR(), 0.0f);
    DebrisEffect* piece =
        Throw(env, position, speed, 144, DebrisEffectLook().Life(5.0f).Gravity(-0.9f).Unscaled(noTimeScale).Front());
    if (piece) piece->GetAnim()->SetSpeed(direction < 0.0f ? -1.0f : 1.0f);
}

void DebrisEffect::SpawnEyeParticles(tbEnv* env, f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < 20; ++i) {
        tbVector3 offset(6.0f * DebrisEffectR() - 3.0f, 6.0f * DebrisEffectR() - 3.0f, 0.0f);
        tbVector3 speed(2.0f + 18.0f * DebrisEffectR(), 60.0f * DebrisEffectR() - 20.0f, 0.0f);
        if (i > 9) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        DebrisEffect* piece = Throw(env, tbVector3(x, y, z) + offset, speed, 141,
                                    DebrisEffectLook().Gravity(-0.8f).Depth(-2.0f).Frame(i % 4));
        if (i > 4) Mirror(piece);
    }
}

void DebrisEffect::SpawnBottle(tbEnv* env, f32 x, f32 y, f32 z) {
    DebrisEffect* piece = Throw(env, tbVector3(x, y, z), tbVector3(6.0f, 12.0f, 0.0f), 143,
                                DebrisEffectLook().Gravity(-0.8f).Life(0.65f).ZOffset(8.0f).Depth(-2.0f));
    if (piece) piece->GetAnim()->Update(0.0f);
}

void DebrisEffect::SpawnWoodChips(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 10; ++i) {
        tbVector3 offset(DebrisEffectR(), 2.0f * DebrisEffectR() - 1.0f, 0.0f);
        tbVector3 speed(3.0f + 11.0f * DebrisEffectR(), 8.0f + 14.0f * DebrisEffectR(), 0.0f);
        if (i % 2 == 1) {
            offset.x = -offset.x;
            speed.x = -speed.x;
        }
        DebrisEffectLook look = DebrisEffectLook().Gravity(-1.5f).ZOffset(-2.0f).Depth(-2.0f);
        if (i > 5) look.Hold(0.1f * f32(i + 1));
        Throw(env, position + offset, speed, 145, look);
    }
}

// --- Presets with attached behaviour ---------------------------------------------------------

namespace {

constexpr int32 kImplodeCount = 13;
constexpr int32 kImplodeRing = 8;
constexpr f32 kChainLinkSpacing = 0.8f;
constexpr uint32 kChainShortCount = 10;
constexpr uint32 kChainMaxCount = 255;
constexpr int32 kAnim_ChainLink = 20, kAnim_BattleChainLink = 21;
constexpr int32 kAnim_SpinningSkull = 83, kAnim_MagmaSmall = 16, kAnim_RisingParticle = 79;
constexpr int32 kAnim_TractorChain = 135, kAnim_EyeRipple = 140;
constexpr int32 kFrogMirrorPalette = 683;
constexpr const char* kFrogBundle = "playerZova/frogObject.anb";
constexpr int32 kDarkPoof = 25;
/// Ripples sit in front of the water they spread on.
constexpr f32 kRippleZOffset = 7.12f;

/// The implodes' per-piece settings beyond the shared layout.
struct ImplodeLook {
    int32 anim;
    f32 blinkPeriod;
    f32 life;
    f32 radius;
};

/// Nine pieces on a ring and four at spread random angles, each with an orbit that `orbit`
/// finishes; `look` finishes the piece.
template <typename PieceFn, typename OrbitFn>
void ThrowImplode(tbEnv* env, const tbVector3& position, const ImplodeLook& implode, PieceFn look, OrbitFn orbit) {
    if (!env) return;
    uint32 k = Rand() % 24;
    for (int32 i = 0; i < kImplodeCount; ++i) {
        DebrisEffectLook base = DebrisEffectLook()
                                    .Blink(i % 2 == 0 ? 0.016f : 0.064f)
                                    .BlinkPeriod(implode.blinkPeriod)
                                    .Life(implode.life)
                                    .Gravity(0.0f);
        look(i, base);
        DebrisEffect* piece = Throw(env, position + tbVector3(0.1f, 0.1f, 0.0f), tbVector3(), implode.anim, base);
        f32 angle;
        if (i <= kImplodeRing) {
            angle = f32(i) * kPi * 0.25f;
        } else {
            angle = f32(k) * kPi / 12.0f;
            k += Rand() % 4 + 4;
        }
        auto* ring = new DebrisOrbitComponent(piece, position, implode.radius, angle);
        orbit(i, ring);
        piece->AddComponent(ring, true);
    }
}

}  // namespace

void DebrisEffect::FollowActor(tbActor* actor) {
    m_followed.Set(actor);
    m_followsActor = actor != nullptr;
    m_anim->SetFollowTarget(actor ? &actor->GetTransform() : &GetTransform(), kDebrisEffectFollowFlags);
}

void DebrisEffect::SpawnMagmaImplode(tbEnv* env, const tbVector3& position) {
    ThrowImplode(
        env, position, {kAnim_MagmaSmall, 1.0f / 30.0f, 0.45f, 4.0f}, [](int32, DebrisEffectLook&) {},
        [](int32, DebrisOrbitComponent* orbit) {
            orbit->m_angularSpeed = 0.0f;
            orbit->m_shrinkRate = 9.0f + f32(Rand() % 2);
        });
}

void DebrisEffect::SpawnSparkleImplode(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 radius) {
    ThrowImplode(
        env, position, {kAnim_SparklePalette, 1.0f / 30.0f, 0.75f, radius},
        [&](int32 i, DebrisEffectLook& look) {
            look.Playback(1.0f);
            if (palette && i <= kImplodeRing) look.WithPalette(palette);
        },
        [](int32 i, DebrisOrbitComponent* orbit) {
            orbit->m_angularSpeed = 0.0f;
            orbit->m_shrinkRate = i <= kImplodeRing ? 0.0f : 12.0f + f32(Rand() % 4);
        });
}

void DebrisEffect::SpawnColouredImplode(tbEnv* env, const tbVector3& position, uint32 colour, f32 radius,
                                        bool noTimeScale) {
    ThrowImplode(
        env, position, {kAnim_Sparkle, 0.05f, 1.0f, radius},
        [&](int32, DebrisEffectLook& look) { look.Colour(colour).Playback(0.75f).Unscaled(noTimeScale); },
        [](int32 i, DebrisOrbitComponent* orbit) {
            if (i <= kImplodeRing) {
                orbit->m_angularSpeed = 0.0f;
                orbit->m_shrinkRate = 3.0f;
            } else {
                orbit->m_angularSpeed = 4.0f;
                orbit->m_shrinkRate = 12.0f + f32(Rand() % 4);
            }
        });
}

void DebrisEffect::SpawnSixPieces(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 radius,
                                  f32 angularSpeed, f32 life) {
    if (!env) return;
    for (int32 i = 0; i < 6; ++i) {
        tbVector3 start = position + tbVector3(0.1f, 0.1f, 0.0f);
        if (i % 2 == 0) start.y += 0.1f;
        if (i > 1) start.x -= 0.2f;
        tbVector3 speed(i > 1 ? -5.0f : 5.0f, i % 2 == 0 ? 6.0f : 10.0f, 0.0f);
        DebrisEffectLook look = DebrisEffectLook().Gravity(-0.4f).Life(life).Playback(0.0f).Frame(i % 3);
        if (palette) look.WithPalette(palette);
        DebrisEffect* piece = Throw(env, start, speed, kAnim_SparklePalette, look);
        const f32 angle = f32(i % 3) * 3.0f * kPi / 20.0f + (i > 2 ? kPi : 0.0f);
        auto* orbit = new DebrisOrbitComponent(piece, position, radius, angle);
        orbit->m_angularSpeed = angularSpeed;
        piece->AddComponent(orbit, true);
    }
}

void DebrisEffect::SpawnOrbitRing(tbEnv* env, const tbVector3& position, int32 animIndex, const tbTexture* palette,
                                  f32 radius, f32 angularSpeed, f32 life) {
    if (!env) return;
    for (int32 i = 0; i < 10; ++i) {
        auto* piece = new DebrisEffect(env, position, tbVector3(), animIndex, nullptr);
        piece->m_life = life;
        if (palette) piece->SetPalette(palette);
        piece->SetCullMode(tbActor::kCull_OnAreaChange);
        auto* orbit = new DebrisOrbitComponent(piece, position, radius, f32(i % 10) * kPi / 5.0f);
        orbit->m_angularSpeed = angularSpeed;
        orbit->m_startRadius = radius;
        orbit->m_endRadius = 0.0f;
        orbit->m_radiusTween.Start(kTweenCurve_InSine, life);
        // Placed on the ring before the first frame draws it.
        orbit->Update(0.0f);
        piece->Update(0.0f);
        piece->AddComponent(orbit, true);
        env->AddActor(piece);
    }
}

namespace {

/// A glide piece starting anywhere within +-extent (x and y) of the point.
DebrisEffect* ThrowGlide(tbEnv* env, const tbVector3& position, const tbVector3& extent, int32 anim,
                         const tbTexture* palette, bool noTimeScale) {
    if (!env) return nullptr;
    const tbVector3 start = position + tbVector3(Range(-extent.x, extent.x), Range(-extent.y, extent.y), 0.0f);
    DebrisEffectLook look =
        DebrisEffectLook().Life(0.5f).Gravity(0.0f).Frame(int32(Rand() % 3)).Playback(0.0f).Unscaled(noTimeScale);
    if (palette) look.WithPalette(palette);
    DebrisEffect* piece = Throw(env, start, start, anim, look);
    piece->m_glideTween.Start(kTweenCurve_Linear, 0.3f);
    return piece;
}

}  // namespace

DebrisEffect* DebrisEffect::SpawnHomingSparkle(tbEnv* env, const tbVector3& position, f32 extentX, f32 extentY,
                                               tbActor* target, const tbTexture* palette) {
    DebrisEffect* piece = ThrowGlide(env, position, tbVector3(extentX, extentY, 0.0f), kAnim_OrbGlide, palette, true);
    if (piece) piece->SetGlideTarget(target);
    return piece;
}

DebrisEffect* DebrisEffect::SpawnGlideSparkle(tbEnv* env, const tbVector3& position, f32 extentX, f32 extentY, f32 endX,
                                              f32 endY, const tbTexture* palette) {
    DebrisEffect* piece = ThrowGlide(env, position, tbVector3(extentX, extentY, 0.0f), kAnim_OrbPath, palette, false);
    if (!piece) return nullptr;
    piece->m_fallSpeedLimit = endX;
    piece->m_floorHeight = endY;
    return piece;
}

void DebrisEffect::SpawnChainLinks(tbEnv* env, const tbVector3& a, const tbVector3& b, f32 zoff, f32 life,
                                   int32 animIndex) {
    const bool alongX = std::fabs(a.y - b.y) < std::fabs(a.x - b.x);
    const f32 m = alongX ? std::fabs(a.x - b.x) : std::fabs(a.y - b.y);
    // A long chain is counted in whole links and saturates instead of wrapping.
    const f32 links = std::floor(m) / kChainLinkSpacing;
    const uint32 c = links >= f32(kChainMaxCount) ? kChainMaxCount : uint32(links);
    const uint32 n = c > kChainShortCount ? c : kChainShortCount;
    int32 anim = animIndex;
    if (anim == 0)
        anim = (g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env && g_currentEnv->IsModeBattle())
                   ? kAnim_BattleChainLink
                   : kAnim_ChainLink;
    for (uint32 i = 0; i < n; ++i) {
        // Every link is placed from the second point afresh: the links lie along the chain,
        // not each one offset from the last.
        tbVector3 start = b;
        tbVector3 speed;
        if (c > kChainShortCount) {
            speed = tbVector3(Range(-4.0f, 4.0f), 12.0f + 2.0f * DebrisEffectR(), 0.0f);
            if (alongX) {
                start.x += (a.x - b.x) * f32(i) / f32(n) + Range(-0.1f, 0.1f);
                start.y += 2.2f;
            } else {
                start.x += 0.2f;
                start.y += (a.y - b.y) * f32(i) / f32(n) + Range(-0.1f, 0.1f);
            }
        } else {
            start.x = a.x + Range(-2.6f, 2.6f);
            start.y = a.y + Range(-2.6f, 2.6f);
            tbVector3 d = tbVector3(start.x - a.x, start.y - a.y, 0.0f);
            const f32 len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len > 0.0f) d = d * (4.0f / len);
            speed = tbVector3(d.x, d.y, 0.0f);
        }
        if (i % 2 == 0) {
            speed.z = Range(-6.0f, -3.0f);
            start.z -= 2.5f;
        } else {
            speed.z = 1.0f + DebrisEffectR();
        }
        DebrisEffectLook look =
            DebrisEffectLook().Blink(kDebrisEffectBlinkFast).Life(life > 0.0f ? life : 2.25f).Gravity(-10.0f);
        if (zoff != 0.0f) look.ZOffset(zoff);
        Throw(env, start, speed, anim, look);
    }
}

DebrisEffect* DebrisEffect::SpawnSpinningSkull(tbEnv* env, const tbVector3& position, f32 speedX, f32 speedY,
                                               f32 facing, f32 zOffset, f32 thresholdX) {
    DebrisEffect* piece = Throw(env, position, tbVector3(speedX, speedY, 0.0f), kAnim_SpinningSkull,
                                DebrisEffectLook().Life(1.0f).Gravity(-0.5f));
    if (!piece) return nullptr;
    if (facing < 0.0f) piece->FlipFacing();
    piece->AddComponent(new DebrisDepthSwitchComponent(piece, zOffset, thresholdX), true);
    return piece;
}

DebrisEffect* DebrisEffect::SpawnFallingSkull(tbEnv* env, const tbVector3& position) {
    DebrisEffect* piece = Throw(env, position, tbVector3(0.0f, -10.0f, 0.0f), kAnim_SpinningSkull,
                                DebrisEffectLook().Life(4.0f).Gravity(0.0f).Depth(-4.0f));
    if (!piece) return nullptr;
    if (Odd()) piece->FlipFacing();
    tbAnimComponent* sprite = piece->GetAnim();
    if (Rand() % 14 == 0) {
        sprite->SetSpeed(Odd() ? 0.25f : -0.25f);
    } else if (Rand() % 14 == 0) {
        if (Odd()) sprite->SetSpeed(-1.0f);
    } else {
        sprite->SetSpeed(0.0f);
    }
    ShowFrame(sprite, int32(Rand() % 4));
    piece->AddComponent(new DebrisSwayComponent(piece), true);
    return piece;
}

DebrisEffect* DebrisEffect::SpawnBoostPulse(tbEnv* env, const tbVector3& position, bool noTimeScale,
                                            int32 playerIndex) {
    DebrisEffect* piece =
        Throw(env, position, tbVector3(), kAnim_BoostPulse,
              DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).ZOffset(-4.6f).Life(0.2f).Unscaled(noTimeScale));
    if (!piece) return nullptr;
    piece->m_ownerPlayer = playerIndex;
    if (g_currentEnv) g_currentEnv->GetRegistry(gkEnv::kRegistry_Debris).PushBack(&piece->GetTrackerNode());
    return piece;
}

DebrisEffect* DebrisEffect::SpawnGemPulse(tbEnv* env, const tbVector3& position, const tbTexture* palette,
                                          int32 playerIndex, int32 value) {
    DebrisEffect* piece =
        Throw(env, position, tbVector3(), kAnim_GemPulse,
              DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).ZOffset(-4.6f).WithPalette(palette).Life(1.5f));
    if (!piece) return nullptr;
    piece->m_ownerPlayer = playerIndex;
    piece->AddComponent(new DebrisGemWatcherComponent(piece, value), true);
    return piece;
}

void DebrisEffect::SpawnSparkleRing(tbEnv* env, const tbVector3& position) {
    if (!env) return;
    (void)Rand();
    constexpr int32 kCount = 20;
    for (int32 k = 0; k < kCount; ++k) {
        const f32 angle = f32(k) * 2.0f * kPi / f32(kCount);
        const tbVector3 d(std::sin(angle), std::cos(angle), 0.0f);
        const tbVector3 speed = d * (3.0f + 2.0f * DebrisEffectR());
        const tbVector3 offset = d * (1.0f + 3.0f * DebrisEffectR());
        Throw(env, position + offset, tbVector3(speed.x, speed.y, -1.5f), kAnim_Sparkle,
              DebrisEffectLook()
                  .ZOffset(-5.0f)
                  .Depth(-1.0f)
                  .Blink(0.05f + DebrisEffectR() / 30.0f)
                  .Gravity(0.0f)
                  .Life(1.0f)
                  .Unscaled(true)
                  .NoCull());
    }
}

namespace {

/// Six pulses fanning out to both sides (down, level and up on each), each turned to its
/// direction, running their pulse sequence and dissipating at the end of their life.
void ThrowPulseFan(tbEnv* env, const tbVector3& position, f32 spread, f32 speed, f32 life) {
    for (int32 i = 0; i < 6; ++i) {
        const int32 a = i % 3;
        const bool left = i >= 3;
        const f32 side = left ? -1.0f : 1.0f;
        const f32 lift = a == 2 ? 1.0f : (a == 0 ? -1.0f : 0.0f);
        const tbVector3 offset(spread * side, spread * lift, 0.0f);
        tbVector3 d(side, 1.3f * lift, 0.0f);
        d = d * (speed / std::sqrt(d.x * d.x + d.y * d.y));
        DebrisEffect* piece = Throw(env, position + offset, d, DebrisEffect::kAnim_HornPulse,
                                    DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).Life(life));
        if (!piece) return;
        if (a == 0) {
            SetActorScale(piece, tbVector3(left ? -1.0f : 1.0f, -1.0f, 1.0f));
        } else if (left) {
            SetActorScale(piece, tbVector3(-1.0f, 1.0f, 1.0f));
        }
        tbAnimComponent* sprite = piece->GetAnim();
        const char* sequence = a == 1 ? "pulse1" : "pulse2";
        if (sprite->HasSequence(sequence)) sprite->PlaySequence(sequence, -1, 1.0f, false);
        piece->m_endSequence = a == 1 ? "pulse1Dissipate" : "pulse2Dissipate";
    }
}

}  // namespace

void DebrisEffect::SpawnHornPulses(tbEnv* env, const tbVector3& position) {
    ThrowPulseFan(env, position, 2.0f, 25.0f, 0.2f);
}

// A musician's beat: the same fan from the instrument, starting closer and lasting longer, so
// that it reads as the sound spreading over the stage.
void DebrisEffect::SpawnSoundPulses(tbEnv* env, const tbVector3& position) {
    ThrowPulseFan(env, position + tbVector3(0.0f, 2.0f, 0.0f), 1.2f, 18.0f, 0.35f);
}

void DebrisEffect::SpawnMagnetPulses(tbEnv* env, const tbVector3& position, tbActor* follow, f32 offsetX,
                                     bool noTimeScale) {
    if (!env) return;
    for (int32 i = 0; i < 4; ++i) {
        const bool odd = i % 2 == 1;
        const f32 ox = odd ? offsetX : -offsetX;
        DebrisEffect* piece =
            Throw(env, position + tbVector3(ox, 0.0f, 0.0f), tbVector3(odd ? 19.0f : -19.0f, 0.0f, 0.0f),
                  kAnim_MagnetPulse, DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).Life(0.3f).Unscaled(noTimeScale));
        tbAnimComponent* sprite = piece->GetAnim();
        if (!odd) sprite->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        if (i >= 2) {
            if (sprite->HasSequence("pulseBlue")) sprite->PlaySequence("pulseBlue", -1, 1.0f, false);
            piece->m_appearDelay = 0.1f;
            piece->m_endSequence = "pulseDissipateBlue";
        } else {
            piece->m_endSequence = "pulseDissipate";
        }
        if (follow) {
            piece->FollowActor(follow);
            const tbVector3 offset = sprite->GetOffset();
            sprite->SetOffset(tbVector3(ox, 0.0f, offset.z));
        }
    }
}

void DebrisEffect::SpawnRisingParticles(tbEnv* env, const tbVector3& position) {
    for (int32 i = 0; i < 30; ++i) {
        f32 ox = 9.6f * DebrisEffectR() - 4.8f;
        if (i % 2 == 1) ox = -ox;
        const tbVector3 offset(ox, 1.2f * DebrisEffectR() - 2.8f, 0.0f);
        DebrisEffect* piece = Throw(
            env, position + offset, tbVector3(0.0f, 8.0f + 14.0f * DebrisEffectR(), 0.0f), kAnim_RisingParticle,
            DebrisEffectLook().Gravity(0.0f).Depth(-2.0f).Life(0.5f + 0.3f * DebrisEffectR()).Delay(0.1f * f32(i)));
        if (piece) piece->m_endSequence = "dissipate";
    }
}

namespace {

/// How a preset scatters its eye ripples: `count` of them over x within +-reachX and y from
/// lowY to highY, appearing one after another over `spread` seconds.
struct RippleScatter {
    int32 count;
    f32 reachX, lowY, highY, spread;
};
constexpr RippleScatter kRipplePool = {12, 2.0f, -2.0f, 3.0f, 0.8f};
constexpr RippleScatter kRippleTrio = {3, 1.0f, -1.0f, 1.0f, 0.3f};

void ThrowRipples(tbEnv* env, const tbVector3& at, const RippleScatter& scatter, bool high) {
    for (int32 i = 0; i < scatter.count; ++i) {
        const tbVector3 offset(Range(-scatter.reachX, scatter.reachX), Range(scatter.lowY, scatter.highY), -0.1f);
        const bool left = Odd();
        DebrisEffectLook look = DebrisEffectLook()
                                    .Gravity(0.0f)
                                    .Delay(f32(i) / f32(scatter.count) * scatter.spread + 0.01f)
                                    .Life(0.01f)
                                    .FaceLeft(left);
        if (high) look.ZOffset(kRippleZOffset);
        DebrisEffect* piece = Throw(env, at + offset, tbVector3(), kAnim_EyeRipple, look);
        if (piece) piece->m_endSequence = "rippleEffect";
    }
}

}  // namespace

void DebrisEffect::SpawnRipples(tbEnv* env, f32 x, f32 y, f32 z) {
    ThrowRipples(env, tbVector3(x, y, z), kRipplePool, true);
}

void DebrisEffect::SpawnRippleTrio(tbEnv* env, f32 x, f32 y, f32 z, bool high) {
    ThrowRipples(env, tbVector3(x, y, z), kRippleTrio, high);
}

DebrisEffect* DebrisEffect::SpawnFrog(tbEnv* env, const tbVector3& position, f32 direction, tbActor* floorMirror) {
    const tbVector3 speed((6.0f + 4.0f * DebrisEffectR()) * direction, 5.0f + 11.0f * DebrisEffectR(), 0.0f);
    DebrisEffect* piece = Throw(env, position, speed, kAnim_Frog, DebrisEffectLook().Life(1.0f).Gravity(-1.0f).Front());
    if (!piece) return nullptr;
    tbAnimComponent* sprite = piece->GetAnim();
    if (sprite->HasSequence("frog")) sprite->PlaySequence("frog", -1, 1.0f, true);
    sprite->SetSpeed(direction < 0.0f ? -1.0f : 1.0f);
    AddFlash(piece);
    if (floorMirror) {
        if (auto hook = EffectHooks::Get().addFloorReflection) {
            hook(piece, sprite, floorMirror, kFrogBundle, kFrogMirrorPalette);
        } else {
            TellOnce("no floor mirror hook: the frog is not reflected");
        }
    }
    return piece;
}

DebrisEffect* DebrisEffect::SpawnTractorChain(tbEnv* env, tbActor* follow, f32 x, f32 y, bool forward) {
    if (!env || !follow) return nullptr;
    const tbVector3 at = follow->GetPosition();
    DebrisEffect* piece = Throw(env, at, tbVector3(), kAnim_TractorChain, DebrisEffectLook().Life(0.4f).Gravity(0.0f));
    piece->FollowActor(follow);
    tbAnimComponent* sprite = piece->GetAnim();
    const tbVector3 offset = sprite->GetOffset();
    sprite->SetOffset(tbVector3(x - at.x, y - at.y, offset.z));
    const char* sequence = "tractorBeamChainDissipate";
    if (sprite->HasSequence(sequence)) sprite->PlaySequence(sequence, 1, forward ? 1.0f : -2.0f, true);
    if (!forward) {
        // Runs backwards from its last frame at double speed.
        sprite->Update(0.0f);
        ShowFrame(sprite, sprite->GetFrameCount() - 1);
        sprite->Update(0.0f);
    }
    return piece;
}

DebrisEffect* DebrisEffect::SpawnPipePiece(tbEnv* env, f32 x, f32 y, f32 z, const char* sequence, int32 frame,
                                           f32 zoffAdd, f32 direction, f32 scaleX) {
    if (!env) return nullptr;
    const f32 vx = direction == 0.0f ? Range(-10.0f, 10.0f) : (3.0f + 9.0f * DebrisEffectR()) * direction;
    const tbVector3 speed(vx, 22.0f * DebrisEffectR() - 2.0f, 0.0f);
    auto* piece = new DebrisEffect(env, tbVector3(x, y, z), speed, kAnim_PipePiece, nullptr);
    tbAnimComponent* sprite = piece->GetAnim();
    if (sequence && sprite->HasSequence(sequence)) sprite->PlaySequence(sequence, -1, 0.0f, true);
    ShowFrame(sprite, frame);
    SetActorScale(piece, tbVector3(scaleX, 1.0f, 1.0f));
    piece->m_gravity = -0.8f;
    piece->m_holdTime = Range(0.0f, 0.1f);
    piece->SetZOffset(-4.0f + zoffAdd);
    sprite->Update(0.0f);
    env->AddActor(piece);
    piece->SetDepthBias(-2.0f);
    tbVector3 centre = sprite->GetFrameCenter() * kPixelsToUnits;
    centre.x *= scaleX;
    const tbVector3 c = piece->GetPosition() + centre;
    for (int32 p = 0; p < 3; ++p) {
        for (int32 q = 0; q < 3; ++q) {
            const tbVector3 at =
                c + tbVector3(f32(p - 1) * 2.4f + Range(-0.5f, 0.5f), f32(q - 1) * 1.6f + Range(-0.5f, 0.5f), 0.0f);
            auto* poof = new AnimEffect(env, at, kDarkPoof, false);
            poof->SetDelay(Range(0.0f, 0.3f));
            poof->Update(0.0f);
            env->AddActor(poof);
        }
    }
    return piece;
}

// --- Counted single pieces ---------------------------------------------------------------------

void DebrisEffect::SpawnFallingSpark(tbEnv* env, const tbVector3& point, f32 directionX, f32 speedY) {
    if (!env) return;
    ++s_spawnCounts[kPattern_FallingSpark];
    // A sparkle that drifts a little to its side as it falls and is gone within half a second.
    constexpr f32 kDrift = 2.0f, kLife = 0.5f;
    Throw(env, point, tbVector3(directionX * kDrift, speedY, 0.0f), kAnim_Sparkle,
          DebrisEffectLook().Life(kLife).Depth(-2.0f));
}

DebrisEffect* DebrisEffect::SpawnPiece(tbEnv* env, const tbVector3& point, int32 kind, const PieceDef& def) {
    if (!env || !GetAnimRow(kind)) return nullptr;
    ++s_spawnCounts[kPattern_Piece];
    auto* piece = new DebrisEffect(env, point, tbVector3(), kind, nullptr);
    piece->m_gravity *= def.weight;
    piece->m_holdTime = def.frameTime;
    piece->m_life = def.life;
    piece->GetAnim()->SetSpeed(def.animRate);
    env->AddActor(piece);
    return piece;
}

uint32 DebrisEffect::GetSpawnCount(int32 pattern) {
    return (pattern >= 0 && pattern < kPatternCount) ? s_spawnCounts[pattern] : 0;
}
