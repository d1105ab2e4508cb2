#include "anim/tbAnimComponent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimFrame.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimFrameSetCache.h"
#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

namespace {

constexpr uint32 kNodeBool = 4;
constexpr uint32 kNodePoint = 5;
constexpr uint32 kNodePointValue = 6;
constexpr uint32 kNodePropertyRect = 7;
constexpr uint32 kNodeString = 8;
constexpr uint32 kStringLengthField = 16;
constexpr uint32 kStringTextField = 24;
constexpr uint32 kNodeXField = 16;
constexpr uint32 kNodeYField = 20;
constexpr uint32 kNodeValueField = 28;
constexpr uint32 kRectExtentXField = 28;
constexpr uint32 kRectExtentYField = 32;
constexpr uint32 kRectAngleField = 36;

tbSceneNode FindInList(const tbSceneNode& list, uint32 hash) {
    if (!list.IsValid()) return tbSceneNode();
    return list.FindChildByKey(hash);
}

}  // namespace

tbAnimComponent::tbAnimComponent(tbRenderPass* pass) : m_pass(pass) { Reset(); }

tbAnimComponent::~tbAnimComponent() {
    ReleaseCurrentFrame();
    if (m_frameSet) m_frameSet->ReleaseIfExclusive();
    tbAnimFrameSetCache::Release(m_frameSet);
    m_frameSet = nullptr;
    tbAnimBundleCache::Release(m_bundle);
    m_bundle = nullptr;
    if (m_renderObject.IsLinked() && m_pass) m_pass->RemoveRenderObject(&m_renderObject);
}

void tbAnimComponent::ReleaseCurrentFrame() {
    if (m_currentFrame) m_currentFrame->Release();
    m_currentFrame = nullptr;
    // The frame's texture may be on its way out: the sprite must not draw it again, nor a copy
    // of it that belongs to the old frames.
    m_renderObject.m_texture = nullptr;
    m_textureOverride = nullptr;
}

void tbAnimComponent::SetTextureOverride(tbTexture* texture) {
    m_textureOverride = texture;
    m_renderObject.m_texture = texture ? texture : (m_currentFrame ? m_currentFrame->GetTexture() : nullptr);
}

void tbAnimComponent::Reset() {
    if (m_renderObject.IsLinked() && m_pass) m_pass->RemoveRenderObject(&m_renderObject);
    m_registered = 0;
    tbAnimBundleCache::Release(m_bundle);
    m_bundle = nullptr;
    m_frameIndex = 0;
    m_sequenceTime = m_playTime = m_frameTime = 0.0f;
    m_loopCounter = 0;
    m_loopsRemaining = 0;
    m_speed = 1.0f;
    m_sequence = tbSceneNode();
    // Dropping the frame without its use would keep a streamed texture alive for good.
    ReleaseCurrentFrame();
    m_overridePalette = nullptr;
    m_visible = 1;
    m_frameChanged = 0;
    m_lateAdvance = 1;
}

void tbAnimComponent::SetAnimResource(const char* path, const tbTexture* palette, bool streamed,
                                      bool forcePaletteLookup) {
    if (m_frameSet && m_currentFrame) ReleaseCurrentFrame();

    tbAnbFormat* bundle = tbAnimBundleCache::Get(path);
    tbAnimBundleCache::Release(m_bundle);
    m_bundle = bundle;

    tbAnimFrameSet::Options options;
    options.palette = palette;
    options.flags = streamed ? tbAnimFrameSet::kFlag_Streamed : 0;
    options.forcePaletteLookup = forcePaletteLookup ? 1 : 0;
    tbAnimFrameSet* set = bundle ? tbAnimFrameSetCache::Get(path, options) : nullptr;
    tbAnimFrameSetCache::Release(m_frameSet);
    m_frameSet = set;
    m_renderObject.m_vertexBuffer = nullptr;
    m_renderObject.m_vertexCount = 0;

    const tbTexture* setPalette = m_frameSet ? m_frameSet->GetPalette() : nullptr;
    m_renderObject.m_palette = setPalette;
    m_overridePalette = setPalette;

    strncpy(m_path, path, kMaxPathLength);
    m_path[kMaxPathLength] = '\0';

    if (tbAnimPaletteOverrideHook && m_frameSet && m_bundle) {
        const tbTexture* shared = nullptr;
        const int32 defaultPalette = (int32)m_bundle->GetBundle().GetU32(tbAnbFormat::kDefaultPaletteField);
        const tbTexture* chosen = tbAnimPaletteOverrideHook(tbAnimFrameSetCache::AddReference(m_frameSet),
                                                            defaultPalette, setPalette, &shared);
        if (chosen) {
            m_renderObject.m_palette = chosen;
            if (!setPalette && shared) m_overridePalette = chosen;
        }
    }

    m_sequence = tbSceneNode();
    if (m_frameSet) m_frameSet->DecodeIfExclusive();
}

void tbAnimComponent::LockFrames() {
    if (m_frameSet) m_frameSet->DecodeAllFrames();
}

void tbAnimComponent::UnlockFrames() {
    if (m_frameSet) m_frameSet->EvictUnusedFrames();
}

// ---------------------------------------------------------------------------------------------
// Playing

void tbAnimComponent::PlayNode(const tbSceneNode& sequence, int32 loops, f32 speed, bool restart) {
    if (!restart && sequence.IsValid() && m_sequence.IsValid() && sequence.GetAddress() == m_sequence.GetAddress()) {
        return;
    }
    m_sequence = sequence;
    m_frameIndex = 0;
    m_sequenceTime = m_playTime = m_frameTime = 0.0f;
    m_loopCounter = 0;
    m_loopsRemaining = loops;
    m_speed = speed;
    m_frameChanged = 1;
}

void tbAnimComponent::PlaySequence(const char* name, int32 loops, f32 speed, bool restart) {
    PlaySequenceByHash(tbHash::HashString(name), loops, speed, restart);
}

void tbAnimComponent::PlaySequenceByHash(uint32 hash, int32 loops, f32 speed, bool restart) {
    PlayNode(m_bundle ? m_bundle->FindSequence(hash) : tbSceneNode(), loops, speed, restart);
}

void tbAnimComponent::PlaySequenceByIndex(uint32 index, int32 loops, f32 speed, bool restart) {
    if (!m_bundle) return;
    // Bundles come from outside data: one with too few sequences plays nothing, as a missing
    // name does, rather than stop the game.
    if (index >= m_bundle->GetSequenceCount()) {
        tbLog("tbAnimComponent: \"%s\" has %u sequences, none of index %u\n", m_path, m_bundle->GetSequenceCount(),
              index);
        PlayNode(tbSceneNode(), loops, speed, restart);
        return;
    }
    PlayNode(m_bundle->GetSequence(index), loops, speed, restart);
}

void tbAnimComponent::SetSequenceByName(const char* name) { SetSequenceByHash(tbHash::HashString(name)); }

void tbAnimComponent::SetSequenceByHash(uint32 hash) {
    m_sequence = m_bundle ? m_bundle->FindSequence(hash) : tbSceneNode();
    // The switch keeps the frame; a shorter sequence shows its last one.
    const int32 count = GetFrameCount();
    if (count > 0 && m_frameIndex >= count) m_frameIndex = count - 1;
}

void tbAnimComponent::Restart(int32 loops, f32 speed) {
    m_frameIndex = 0;
    m_sequenceTime = m_playTime = m_frameTime = 0.0f;
    m_loopCounter = 0;
    m_loopsRemaining = loops;
    m_speed = speed;
}

void tbAnimComponent::SetFrame(int32 index) {
    // A frame past the sequence's end (outside data with fewer frames) shows its last one.
    const int32 count = GetFrameCount();
    if (m_sequence.IsValid() && count > 0 && (index < 0 || index >= count)) index = index < 0 ? 0 : count - 1;
    m_frameIndex = index;
    m_playTime = 0.0f;
    m_frameChanged = 1;
}

void tbAnimComponent::SetFrameTimeLeft(f32 t) {
    if (!m_sequence.IsValid()) return;
    m_frameTime = EntryDuration(m_frameIndex) - t;
}

// ---------------------------------------------------------------------------------------------
// Visibility and pass

void tbAnimComponent::SetVisible(bool visible) {
    if ((visible ? 1 : 0) == m_visible) return;
    if (visible) {
        m_visible = 1;
        if (!m_registered && m_pass) m_pass->AddRenderObject(&m_renderObject);
        m_registered = 1;
    } else {
        if (m_registered && m_pass) m_pass->RemoveRenderObject(&m_renderObject);
        m_registered = 0;
        m_visible = 0;
    }
}

void tbAnimComponent::EnsureRegistered() {
    if (m_visible && !m_registered && m_pass) {
        m_pass->AddRenderObject(&m_renderObject);
        m_registered = 1;
    }
}

void tbAnimComponent::SetRenderPass(tbRenderPass* pass) {
    if (m_registered && m_pass) m_pass->RemoveRenderObject(&m_renderObject);
    m_pass = pass;
    m_registered = 0;
}

void tbAnimComponent::SetAlpha(f32 alpha) {
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    m_renderObject.m_tint = (m_renderObject.m_tint & 0x00FFFFFFu) | ((uint32)(int32)(alpha * 255.0f) << 24);
}

void tbAnimComponent::SyncTransform() {
    tbTransformFollowerComponent::Update(0.0f);
    if (m_scale.x < 0.0f) {
        m_renderObject.m_flags |= tbRenderObject::kFlag_Mirrored;
    } else {
        m_renderObject.m_flags &= ~(uint32)tbRenderObject::kFlag_Mirrored;
    }
}

// ---------------------------------------------------------------------------------------------
// Update and the frame advance

void tbAnimComponent::BuildMatrix() {
    f32* m = m_renderObject.m_transform.m;
    m[3] = m_position.x;
    m[7] = m_position.y;
    m[11] = m_position.z;
    m[2] = m[6] = m[8] = m[9] = 0.0f;
    m[10] = m_scale.z;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    if (m_angle == 0.0f) {
        m[0] = m_scale.x;
        m[1] = 0.0f;
        m[4] = 0.0f;
        m[5] = m_scale.y;
    } else {
        const f32 s = std::sin(m_angle * 0.5f), c = std::cos(m_angle * 0.5f);
        const f32 cosA = 1.0f - 2.0f * s * s, sinA = 2.0f * s * c;
        m[0] = m_scale.x * cosA;
        m[1] = -m_scale.y * sinA;
        m[4] = m_scale.x * sinA;
        m[5] = m_scale.y * cosA;
    }
}

void tbAnimComponent::Update(float dt) {
    EnsureRegistered();
    tbTransformFollowerComponent::Update(dt);
    BuildMatrix();
    if (m_pass == &passWorld) m_renderObject.m_transform.m[11] += m_renderObject.m_depthOffset;
    if (m_scale.x < 0.0f) {
        m_renderObject.m_flags |= tbRenderObject::kFlag_Mirrored;
    } else {
        m_renderObject.m_flags &= ~(uint32)tbRenderObject::kFlag_Mirrored;
    }
    if (!m_sequence.IsValid()) return;

    const int32 frameCount = GetFrameCount();
    if (m_frameSet && (m_frameSet->GetFlags() & tbAnimFrameSet::kFlag_KeepSequenceDecoded) &&
        !(m_frameSet->GetFlags() & tbAnimFrameSet::kFlag_DecodeOnUse)) {
        for (int32 i = 0; i < frameCount; ++i) {
            tbAnimFrame* frame = m_frameSet->GetFrameRecord(EntryFrame(i), false);
            if (!frame) continue;
            frame->Decode();
            frame->SetEvictable(false);
        }
    }

    const f32 step = m_speed * dt;
    m_frameTime += step;
    m_playTime += step;
    m_sequenceTime += step;

    if (!m_lateAdvance) AdvanceFrames();
    if (frameCount == 0 || !m_frameSet) return;

    // A frame asked for past a shorter sequence (a bundle from outside data with fewer frames
    // than its caller counts on) shows the sequence's last frame instead of stopping the game.
    if (m_frameIndex >= frameCount) m_frameIndex = frameCount - 1;
    if (m_frameIndex < 0) m_frameIndex = 0;
    const uint32 n = EntryFrame(m_frameIndex);
    m_renderObject.m_frameNumber = n;
    tbAnimFrame* record = m_frameSet->GetFrameRecord(n, m_frameSet->HasOverrideFrames() && m_overridePalette);
    const bool changed = record != m_currentFrame;
    if (changed && record) {
        if (m_currentFrame) m_currentFrame->Release();
        record->AddUse();
        m_renderObject.m_bounds[tbRenderObject::kBounds_CentreX] = record->GetCentreX() * m_scale.x;
        m_renderObject.m_bounds[tbRenderObject::kBounds_CentreY] = record->GetCentreY() * -m_scale.y;
        m_renderObject.m_bounds[tbRenderObject::kBounds_HalfWidth] = record->GetWidth() * 0.5f * std::fabs(m_scale.x);
        m_renderObject.m_bounds[tbRenderObject::kBounds_HalfHeight] = record->GetHeight() * 0.5f * std::fabs(m_scale.y);
        m_currentFrame = record;
    }
    if (m_currentFrame) {
        m_renderObject.m_vertexBuffer = m_frameSet->GetVertexBuffer();
        m_renderObject.m_firstVertex = m_currentFrame->GetFirstVertex();
        m_renderObject.m_vertexCount = m_currentFrame->GetVertexCount();
        // A streamed frame may have been re-made since it was chosen.
        if (m_textureOverride) {
            m_renderObject.m_texture = m_textureOverride;
        } else if (changed || !m_renderObject.m_texture) {
            m_renderObject.m_texture = m_currentFrame->GetTexture();
        }
    }

    if (m_lateAdvance) AdvanceFrames();
}

void tbAnimComponent::NoteDataFault(const char* what, int32 value) const {
    char text[96];
    std::snprintf(text, sizeof(text), what, value);
    tbLogOnceKey(tbHash::HashString(m_path) ^ tbHash::HashString(text), "tbAnimComponent: \"%s\" %s\n", m_path, text);
}

f32 tbAnimComponent::EntryDuration(int32 index) const {
    if (!m_sequence.IsValid() || index < 0 || index >= GetFrameCount()) return 0.0f;
    return m_sequence.GetChild((uint32)index).GetF32(tbAnbFormat::kEntryDurationField);
}

uint32 tbAnimComponent::EntryFrame(int32 index) const {
    if (index < 0 || index >= GetFrameCount()) {
        NoteDataFault("has no frame %i in the sequence asked for", index);
        return 0;
    }
    return m_sequence.GetChild((uint32)index).GetU32(tbAnbFormat::kEntryFrameField);
}

bool tbAnimComponent::Advance(Cursor* c, f32 direction) const {
    if (c->loopsRemaining == 0) return false;
    const int32 count = GetFrameCount();
    if (count == 0) return false;
    const bool forward = direction >= 0.0f;
    bool changed = false;
    // Frames of no length are passed at once; a whole lap of them consumes no time, so the
    // walk stops after one lap instead of spinning for ever.
    int32 zeroRun = 0;
    while (c->loopsRemaining != 0) {
        // A stored duration below zero (or not a number) lasts no time: it must not give time back.
        f32 d = EntryDuration(c->frameIndex);
        if (!(d > 0.0f)) d = 0.0f;
        if (!(forward ? c->frameTime >= d : c->frameTime <= -d)) break;
        if (d <= 0.0f) {
            if (++zeroRun > count) break;
        } else {
            zeroRun = 0;
        }
        if (forward) {
            c->frameTime -= d;
            ++c->frameIndex;
        } else {
            c->frameTime += d;
            --c->frameIndex;
        }
        changed = true;
        if (c->frameIndex < 0 || c->frameIndex >= count) {
            if (c->loopsRemaining > 0) --c->loopsRemaining;
            if (c->loopsRemaining != 0) {
                c->frameIndex = forward ? 0 : count - 1;
                c->playTime = c->frameTime;
                if (c->loopCounter < INT32_MAX) ++c->loopCounter;
                SkipWholeLaps(c, forward);
            } else {
                c->frameIndex = forward ? count - 1 : 0;
            }
        }
    }
    return changed;
}

void tbAnimComponent::SkipWholeLaps(Cursor* c, bool forward) const {
    // Frame by frame, a lap of very short frames (or a frame time far beyond one lap) would
    // keep the walk going for ever; whole laps are the same as taking their time at once.
    f64 lap = 0.0;
    for (int32 i = 0; i < GetFrameCount(); ++i) {
        const f32 d = EntryDuration(i);
        if (d > 0.0f) lap += d;
    }
    const f64 t = forward ? c->frameTime : -f64(c->frameTime);
    if (!(lap > 0.0) || !std::isfinite(lap) || !(t >= lap)) return;
    f64 laps = std::floor(t / lap);
    f64 rest = std::fmod(t, lap);
    if (c->loopsRemaining > 0 && laps > f64(c->loopsRemaining - 1)) {
        // The last lap is walked frame by frame, so that the walk stops on its last frame.
        laps = f64(c->loopsRemaining - 1);
        rest = t - laps * lap;
    }
    if (laps < 1.0) return;
    if (c->loopsRemaining > 0) c->loopsRemaining -= int32(laps);
    const f64 counter = f64(c->loopCounter) + laps;
    c->loopCounter = counter >= f64(INT32_MAX) ? INT32_MAX : int32(counter);
    c->frameTime = f32(forward ? rest : -rest);
    c->playTime = c->frameTime;
}

void tbAnimComponent::AdvanceFrames() {
    m_frameChanged = 0;
    if (m_loopsRemaining == 0) return;
    Cursor c = {m_frameIndex, m_frameTime, m_playTime, m_loopCounter, m_loopsRemaining};
    m_frameChanged = Advance(&c, m_speed) ? 1 : 0;
    m_frameIndex = c.frameIndex;
    m_frameTime = c.frameTime;
    m_playTime = c.playTime;
    m_loopCounter = c.loopCounter;
    m_loopsRemaining = c.loopsRemaining;
}

int32 tbAnimComponent::PeekFrameAfter(f32 dt) const {
    if (m_loopsRemaining == 0) return m_frameIndex;
    Cursor c = {m_frameIndex, m_frameTime + m_speed * dt, m_playTime, m_loopCounter, m_loopsRemaining};
    Advance(&c, m_speed);
    return c.frameIndex;
}

bool tbAnimComponent::WillFinishWithin(f32 t) const {
    if (!m_sequence.IsValid()) return false;
    if (m_loopsRemaining == 0) return true;
    Cursor c = {m_frameIndex, m_frameTime + t, m_playTime, m_loopCounter, m_loopsRemaining};
    Advance(&c, m_speed);
    return c.loopsRemaining == 0;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool tbAnimComponent::IsPlaying(const char* name) const { return IsPlayingHash(tbHash::HashString(name)); }

bool tbAnimComponent::IsPlayingHash(uint32 hash) const {
    return m_sequence.IsValid() && m_sequence.GetU32(tbAnbFormat::kSequenceHashField) == hash;
}

bool tbAnimComponent::HasFinished(const char* name) const { return m_loopsRemaining == 0 && IsPlaying(name); }

bool tbAnimComponent::HasSequence(const char* name) const {
    return m_bundle && m_bundle->FindSequence(tbHash::HashString(name)).IsValid();
}

int32 tbAnimComponent::GetSequenceIndex(const char* name) const {
    if (!m_bundle) return -1;
    const uint32 count = m_bundle->GetSequenceCount();
    const uint8* keys = m_bundle->GetBundle().GetPtr(tbAnbFormat::kSequenceKeysField, 8 + 4 * count);
    if (!keys) return -1;
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < count; ++i) {
        if (tbBytes::ReadU32(keys + 8 + 4 * i) == hash) return (int32)i;
    }
    return -1;
}

int32 tbAnimComponent::GetSequenceCount() const { return m_bundle ? (int32)m_bundle->GetSequenceCount() : 0; }

int32 tbAnimComponent::GetFrameCount() const {
    if (!m_bundle || !m_sequence.IsValid()) return 0;
    return (int32)m_sequence.GetU32(tbAnbFormat::kSequenceFrameCountField);
}

uint32 tbAnimComponent::GetSequenceNameHash() const {
    return m_sequence.IsValid() ? m_sequence.GetU32(tbAnbFormat::kSequenceHashField) : 0;
}

uint32 tbAnimComponent::GetFrameTag() const {
    if (!m_sequence.IsValid()) {
        NoteDataFault("plays no sequence to take a frame tag from", 0);
        return 0;
    }
    const int32 count = GetFrameCount();
    return EntryFrame(count > 0 && m_frameIndex >= count ? count - 1 : m_frameIndex);
}

f32 tbAnimComponent::GetFrameDuration(int32 index) const { return EntryDuration(index); }

bool tbAnimComponent::HasFrameChanged() const { return m_bundle && m_sequence.IsValid() && m_frameChanged; }

bool tbAnimComponent::IsFrameSet(const char* path) const { return IsFrameSetHash(tbReferenceCounted::HashPath(path)); }

bool tbAnimComponent::IsFrameSetHash(uint32 hash) const { return m_frameSet && m_frameSet->GetNameHash() == hash; }

f32 tbAnimComponent::GetFrameWidth() const {
    return (m_bundle && m_sequence.IsValid() && m_currentFrame) ? m_currentFrame->GetWidth() : 0.0f;
}

tbVector3 tbAnimComponent::GetFrameSize() const {
    if (!m_bundle || !m_sequence.IsValid() || !m_currentFrame) return tbVector3();
    return tbVector3(m_currentFrame->GetWidth(), m_currentFrame->GetHeight(), 0.0f);
}

tbVector3 tbAnimComponent::GetFrameCenter() const {
    if (!m_bundle || !m_sequence.IsValid() || !m_currentFrame) return tbVector3();
    return tbVector3(m_currentFrame->GetCentreX(), -m_currentFrame->GetCentreY(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Named nodes

tbSceneNode tbAnimComponent::GetNodeProperty(const char* name, int32 frameIndex) const {
    return GetNodePropertyByHash(tbHash::HashString(name), frameIndex);
}

tbSceneNode tbAnimComponent::GetNodePropertyByHash(uint32 hash, int32 frameIndex) const {
    if (!m_bundle) return tbSceneNode();
    const tbSceneNode bundle = m_bundle->GetBundle();
    const uint32 sequences = m_bundle->GetSequenceCount(), frames = m_bundle->GetFrameCount();
    tbSceneNode found;
    if (m_sequence.IsValid()) {
        const int32 index = frameIndex == -1 ? m_frameIndex : frameIndex;
        const int32 count = GetFrameCount();
        if (index < 0 || index >= count) {
            // A sequence of the bundle without the frame asked for (none at all, or fewer
            // than the caller counts on): no node of that frame.
            NoteDataFault("has no frame %i to find a named node in", index);
            return tbSceneNode();
        }
        const tbSceneNode entry = m_sequence.GetChild((uint32)index);
        if (entry.GetSize() > 0) found = FindInList(entry.GetChild(0), hash);
        if (!found.IsValid() && m_sequence.GetSize() > (uint32)count) {
            found = FindInList(m_sequence.GetChild((uint32)count), hash);
        }
        if (!found.IsValid()) {
            const tbSceneNode frame = m_bundle->GetFrame(entry.GetU32(tbAnbFormat::kEntryFrameField));
            if (frame.GetSize() > 2) found = FindInList(frame.GetChild(2), hash);
        }
    }
    if (!found.IsValid() && bundle.GetSize() > sequences + frames) {
        found = FindInList(bundle.GetChild(sequences + frames), hash);
    }
    return found;
}

bool tbAnimComponent::HasNode(const char* name, int32 frameIndex) const {
    return GetNodeProperty(name, frameIndex).IsValid();
}

bool tbAnimComponent::HasBoolNode(const char* name, int32 frameIndex) const {
    const tbSceneNode node = GetNodeProperty(name, frameIndex);
    return node.IsValid() && node.GetType() == kNodeBool && node.GetU32(kNodeXField) != 0;
}

bool tbAnimComponent::GetBoolNode(const char* name, bool defaultValue, int32 frameIndex) const {
    const tbSceneNode node = GetNodeProperty(name, frameIndex);
    if (!node.IsValid() || node.GetType() != kNodeBool) return defaultValue;
    return node.GetU32(kNodeXField) != 0;
}

const char* tbAnimComponent::ReadStringNode(const tbSceneNode& node) {
    if (!node.IsValid() || node.GetType() != kNodeString) return nullptr;
    const uint32 length = node.GetU32(kStringLengthField);
    // The bytes and their ending 0 must lie inside the blob.
    const uint8* text = node.GetPtr(kStringTextField, length + 1);
    if (!text || text[length] != 0) return nullptr;
    return reinterpret_cast<const char*>(text);
}

const char* tbAnimComponent::GetStringNode(const char* name, int32 frameIndex) const {
    return ReadStringNode(GetNodeProperty(name, frameIndex));
}

tbVector3 tbAnimComponent::GetNodePosition(const char* name, int32 frameIndex) const {
    const tbSceneNode node = GetNodeProperty(name, frameIndex);
    if (!node.IsValid() || (node.GetType() != kNodePoint && node.GetType() != kNodePointValue)) return tbVector3();
    return tbVector3(node.GetF32(kNodeXField) * m_scale.x * kPixelsToUnits,
                     node.GetF32(kNodeYField) * m_scale.y * kPixelsToUnits, 0.0f);
}

tbVector3 tbAnimComponent::GetNodePositionAndValue(const char* name, f32* outValue, int32 frameIndex) const {
    const tbSceneNode node = GetNodeProperty(name, frameIndex);
    if (!node.IsValid() || node.GetType() != kNodePointValue) return tbVector3();
    if (outValue) *outValue = node.GetF32(kNodeValueField);
    return tbVector3(node.GetF32(kNodeXField) * m_scale.x * kPixelsToUnits,
                     node.GetF32(kNodeYField) * m_scale.y * kPixelsToUnits, 0.0f);
}

const tbSceneNode* tbAnimComponent::RectNode(const char* name, int32 frameIndex, tbSceneNode* out) const {
    *out = GetNodeProperty(name, frameIndex);
    if (!out->IsValid() || out->GetType() != kNodePropertyRect) {
        // The bundle lacks a rectangle its users place by (a damaged bundle or another file
        // in its place): they get an empty one.
        tbLogOnceKey(tbHash::HashString(m_path) ^ tbHash::HashString(name),
                     "tbAnimComponent: \"%s\" has no rectangle \"%s\"\n", m_path, name);
        return nullptr;
    }
    return out;
}

tbVector3 tbAnimComponent::GetRectNodeSize(const char* name, int32 frameIndex) const {
    tbSceneNode node;
    if (!RectNode(name, frameIndex, &node)) return tbVector3();
    return tbVector3(std::fabs(node.GetF32(kRectExtentXField) * m_scale.x * kPixelsToUnits),
                     std::fabs(node.GetF32(kRectExtentYField) * m_scale.y * kPixelsToUnits), 1.0f);
}

tbVector3 tbAnimComponent::GetRectNodePosition(const char* name, int32 frameIndex) const {
    tbSceneNode node;
    if (!RectNode(name, frameIndex, &node)) return tbVector3();
    return tbVector3(node.GetF32(kNodeXField) * m_scale.x * kPixelsToUnits,
                     node.GetF32(kNodeYField) * m_scale.y * kPixelsToUnits, 0.0f);
}

bool tbAnimComponent::ReadRectNode(const tbSceneNode& node, RectNodeFields* out) {
    if (!node.IsValid() || node.GetType() != kNodeType_Rect || !out) return false;
    out->x = node.GetF32(kNodeXField);
    out->y = node.GetF32(kNodeYField);
    out->extentX = node.GetF32(kRectExtentXField);
    out->extentY = node.GetF32(kRectExtentYField);
    out->angle = node.GetF32(kRectAngleField);
    return true;
}

tbShape tbAnimComponent::GetRectNodeShape(const char* name, int32 frameIndex) const {
    tbSceneNode node;
    if (!RectNode(name, frameIndex, &node)) return tbShape();
    const tbVector3 centre(node.GetF32(kNodeXField) * m_scale.x * kPixelsToUnits,
                           node.GetF32(kNodeYField) * m_scale.y * kPixelsToUnits, 0.0f);
    return tbShape(centre, std::fabs(node.GetF32(kRectExtentXField) * m_scale.x * kPixelsToUnits),
                   std::fabs(node.GetF32(kRectExtentYField) * m_scale.y * kPixelsToUnits), 1.0f);
}
