#include "player/HealthHUD.h"

#include <cmath>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "framework/MenuSound.h"
#include "scene/tbActor.h"

namespace {

struct HealthHUDKindRow {
    const char* sequence;
    f32 spacing;
};

constexpr HealthHUDKindRow kHealthHUDKinds[] = {
    {"PlayerHealth", 0.9f},
    {"BossHealth", 0.9f},
    {"playerHealthCoop", 0.8f},
    {"playerHealthCoop2", 0.8f},
    {"playerHealthDevedid", 0.9f},
    {"playerHealthZova", 1.0f},
    {"playerHealthZovaFancy", 1.0f},
    {"playerHealthZovaNGPlus", 1.7f},
    {"playerHealthZovaFancyNGPlus", 1.7f},
    {"healthP2", 0.9f},
    {"healthP1", 0.9f},
    {"healthP4", 0.9f},
    {"healthP3", 0.9f},
    {"healthP5", 0.9f},
    {"healthP6", 0.9f},
    {"healthP7", 0.9f},
    {"healthP8", 0.9f},
    {"bossHealthGold", 0.9f},
};
static_assert(sizeof(kHealthHUDKinds) / sizeof(kHealthHUDKinds[0]) == HealthHUD::kKindCount, "a row per bubble kind");

/// Frames of a bonus bubble follow the plain ones.
constexpr int32 kBonusFrameOffset = 3;
constexpr f32 kHiddenZ = -10000.0f;
/// A health this small still shows as one half bubble.
constexpr f32 kSliverHealth = 0.5f;

int32 HealthHUDClampKind(int32 kind) { return (kind >= 0 && kind < HealthHUD::kKindCount) ? kind : 0; }

/// Bubbles in use for a largest health: two points a bubble, an odd one rounding up, ten at most.
int32 BubblesFor(int32 maxHealth) {
    if (maxHealth <= 0) return 0;
    const int32 capped = maxHealth > HealthHUD::kMaxHealth ? HealthHUD::kMaxHealth : maxHealth;
    return (capped + 1) / 2;
}

}  // namespace

const char* HealthHUD::GetSequenceName(int32 kind) { return kHealthHUDKinds[HealthHUDClampKind(kind)].sequence; }

f32 HealthHUD::GetSpacing(int32 kind) { return kHealthHUDKinds[HealthHUDClampKind(kind)].spacing; }

bool HealthHUD::CanDrawFrom(const char* path, const char* who) {
    if (!path || !tbFileReader::IsAvailable(path)) return false;
    tbAnimComponent probe(nullptr);
    probe.SetAnimResource(path);
    const tbAnbFormat* bundle = probe.GetBundle();
    if (bundle && bundle->GetBundle().GetU32(tbAnbFormat::kSingleTextureField) != 0) return true;
    tbLog("%s: \"%s\" is not drawn from one texture; the bubbles and gems stay undrawn\n", who, path);
    return false;
}

HealthHUD::HealthHUD(tbAnimInstanced* renderer, const tbVector3& at, int32 maxHealth, int32 kind, tbActor* followed,
                     bool full)
    : m_renderer(renderer), m_kind(HealthHUDClampKind(kind)), m_position(at) {
    if (maxHealth % 2 != 0) tbLog("HealthHUD: an odd largest health of %d shows its last bubble half\n", maxHealth);
    const int32 capped = maxHealth > kMaxHealth ? kMaxHealth : (maxHealth < 0 ? 0 : maxHealth);
    m_followed.Set(followed);
    m_shown = (followed || full) ? f32(capped) : 0.0f;
    m_count = BubblesFor(capped);
    m_target = capped;
    m_fixedTarget = f32(capped);
    if (m_renderer) m_sequence = m_renderer->GetSequenceIndex(GetSequenceName(m_kind));
    const int32 frame = (followed || full) ? kFrame_Full : kFrame_Empty;
    for (int32 i = 0; i < kMaxBubbles; ++i) {
        m_bubbles[i].frame = frame;
        m_bubbles[i].visible = i < m_count ? 1 : 0;
    }
    IssueInstances();
    Relayout(at.x, at.y, at.z, false, false);
}

HealthHUD::~HealthHUD() = default;

const CombatCore* HealthHUD::Followed() const {
    const tbActor* actor = m_followed.Get();
    return actor ? static_cast<const CombatCore*>(actor->FindComponent(gkEnvCombatCore::GetStaticTypeId())) : nullptr;
}

void HealthHUD::IssueInstances() {
    if (!m_renderer) return;
    for (Bubble& b : m_bubbles) {
        if (b.instance < 0) b.instance = m_renderer->AddInstance();
    }
}

void HealthHUD::PlaceBubble(int32 bubble) {
    const Bubble& b = m_bubbles[bubble];
    if (!m_renderer || b.instance < 0) return;
    const f32 z = b.visible ? b.position.z : kHiddenZ;
    m_renderer->SetInstance(b.instance, m_sequence, b.frame, tbVector3(b.position.x, b.position.y, z), 0);
}

void HealthHUD::SetFollowed(tbActor* followed) {
    m_followed.Set(followed);
    m_lastTick = int32(m_shown);
}

void HealthHUD::SetMaxHealth(int32 maxHealth) {
    const int32 capped = maxHealth > kMaxHealth ? kMaxHealth : (maxHealth < 0 ? 0 : maxHealth);
    if (!m_followed.Get()) {
        m_shown = f32(capped);
        m_fixedTarget = f32(capped);
    }
    if (capped != 0) m_count = BubblesFor(capped);
    for (int32 i = 0; i < kMaxBubbles; ++i) {
        m_bubbles[i].visible = i < m_count ? 1 : 0;
        PlaceBubble(i);
    }
}

void HealthHUD::SetBubblesVisible(bool visible) {
    for (int32 i = 0; i < m_count; ++i) {
        m_bubbles[i].visible = visible ? 1 : 0;
        PlaceBubble(i);
    }
}

void HealthHUD::SnapToFollowed() {
    if (const CombatCore* core = Followed()) m_shown = core->GetHealth();
}

void HealthHUD::SetBonusCount(int32 count, bool updateNow) {
    m_bonus = count < 0 ? 0 : count;
    if (updateNow) Update(0.0f);
}

void HealthHUD::PopLastBubble(f32 seconds) {
    if (m_count <= 0) return;
    Bubble& b = m_bubbles[m_count - 1];
    b.blinkTime = seconds;
    b.blinkTimer = kBlinkStep;
}

void HealthHUD::SetKind(int32 kind) {
    kind = HealthHUDClampKind(kind);
    if (m_bonus == 0 && kind != 0) Update(0.0f);
    if (kind == m_kind) return;
    m_kind = kind;
    if (m_renderer) m_sequence = m_renderer->GetSequenceIndex(GetSequenceName(m_kind));
    Relayout(m_position.x, m_position.y, m_position.z, false, false);
}

void HealthHUD::Relayout(f32 x, f32 y, f32 z, bool centred, bool pixelSnap) {
    m_position = tbVector3(x, y, z);
    const f32 spacing = GetSpacing(m_kind);
    f32 startX = x;
    if (centred) startX = x - spacing * f32(m_count) * 0.5f + spacing * 0.5f;
    // Pixel snapping needs the display's width beside the main target's, which the render
    // device does not report: rows are placed unsnapped.
    (void)pixelSnap;
    for (int32 i = 0; i < kMaxBubbles; ++i) {
        m_bubbles[i].position = tbVector3(startX + spacing * f32(i % kMaxBubbles), y, z);
        PlaceBubble(i);
    }
}

int32 HealthHUD::FrameOf(int32 i, int32 n, int32 k) const {
    int32 frame;
    if (IsBossKind(m_kind) && m_count <= k) {
        // A boss with more health than the row holds shows its second layer over the first.
        const int32 c = m_count;
        const bool odd = (n % 2) != 0;
        if (i < k) {
            frame = i >= k - c ? ((i == k - c && odd) ? kFrame_Layer2Half : kFrame_Layer2Full) : kFrame_Full;
        } else if (i == k && c < k) {
            frame = odd ? kFrame_Layer2Half : kFrame_Layer2Full;
        } else {
            frame = kFrame_Empty;
        }
    } else if (i > k || n == 0) {
        frame = kFrame_Empty;
    } else if (i < k) {
        frame = kFrame_Full;
    } else {
        frame = (n % 2) != 0 ? kFrame_Half : kFrame_Full;
    }
    if (m_bonus > 0 && i >= m_count - m_bonus / 2) frame += kBonusFrameOffset;
    return frame;
}

void HealthHUD::Update(float dt) {
    const CombatCore* core = Followed();
    if (IsBossKind(m_kind) && !core) return;
    int32 target;
    if (core) {
        const f32 h = core->GetHealth();
        if (h <= 0.0f) {
            target = 0;
        } else if (h <= kSliverHealth) {
            target = 1;
        } else {
            target = m_kind == kKind_Boss ? int32(h + 0.5f) : int32(h);
        }
    } else {
        target = int32(m_fixedTarget);
    }
    m_target = target;
    const f32 step = m_rate * 60.0f * dt;
    if (f32(target) > m_shown) {
        m_shown = m_shown + step < f32(target) ? m_shown + step : f32(target);
        if (IsBossKind(m_kind)) {
            const int32 rounded = int32(std::lround(m_shown));
            if (rounded - m_lastTick >= 2) {
                m_lastTick = rounded;
                ++m_fillTicks;
                MenuSound::Play(m_sound, kFillTickSound, MenuSound::kScene_Game);
            }
        }
    } else if (f32(target) < m_shown) {
        m_shown = m_shown - step > f32(target) ? m_shown - step : f32(target);
    }
    const int32 n = int32(m_shown);
    const int32 k = int32(m_shown * 0.5f - 0.5f);
    bool anyChange = false;
    for (int32 i = 0; i < kMaxBubbles; ++i) {
        Bubble& b = m_bubbles[i];
        bool changed = false;
        const int32 frame = FrameOf(i, n, k);
        if (frame != b.frame) {
            b.frame = frame;
            changed = true;
        }
        if (b.blinkTime > 0.0f) {
            b.blinkTime -= dt;
            b.blinkTimer -= dt;
            if (b.blinkTimer <= 0.0f) {
                b.blinkTimer = kBlinkStep;
                b.visible = b.visible ? 0 : 1;
                changed = true;
            }
            if (b.blinkTime <= 0.0f) {
                b.blinkTime = 0.0f;
                b.visible = i < m_count ? 1 : 0;
                changed = true;
            }
        }
        if (changed) PlaceBubble(i);
        anyChange = anyChange || changed;
    }
    if (anyChange && m_renderer) m_renderer->Update(0.0f);
    UpdateComponents(dt);
}

tbVector3 HealthHUD::GetFirstBubblePosition() const { return m_bubbles[0].position; }

tbVector3 HealthHUD::GetLastBubblePosition() const { return m_bubbles[m_count > 0 ? m_count - 1 : 0].position; }

tbVector3 HealthHUD::GetLastPlainBubblePosition() const {
    const int32 last = m_count - m_bonus / 2 - 1;
    return m_bubbles[last > 0 ? last : 0].position;
}
