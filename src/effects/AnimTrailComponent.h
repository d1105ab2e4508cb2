#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbTexture;

/// Up to three ghost copies behind a moving sprite: the source's position, scale, sequence and
/// frame are recorded sixty times a second into a ring of records, and each copy shows an
/// older record, so that the copies follow the source at fixed delays.
class AnimTrailComponent : public tbComponent {
public:
    static constexpr int32 kRecords = 18;
    static constexpr int32 kCopies = 3;
    static constexpr f32 kRecordStep = 1.0f / 60.0f;

    /// The copies load `bundle`; with a sequence name they show that sequence, still.
    AnimTrailComponent(tbAnimComponent* source, const char* bundle, const char* sequence);
    ~AnimTrailComponent() override;
    AnimTrailComponent(const AnimTrailComponent&) = delete;
    AnimTrailComponent& operator=(const AnimTrailComponent&) = delete;

    void Update(float dt) override;
    virtual void SetEnabled(bool on);

    /// A palette of its own for the copies; null goes back to the source's.
    void SetPalette(const tbTexture* palette);
    void PlayAnim(const char* sequence);
    void SetCopyCount(uint8 n) { m_copyCount = n; }
    void SetCopySpeed(f32 speed);
    /// Switches the trail off after `seconds`; a running timer is kept.
    void StartTimer(f32 seconds);
    void Shift(const tbVector3& offset);
    void SetAllPositions(const tbVector3& position);
    void SetVisible(bool visible);
    void SetAnimResource(const char* bundle);
    void RecordCurrentFrame();
    void ResetFrames();

    void SetWideSpacing(bool on) { m_wideSpacing = on; }
    void SetOnlyWhenMoved(bool on) { m_onlyWhenMoved = on; }
    void SetLiveFrames(bool on) { m_liveFrames = on; }
    void SetBlink(bool on) { m_blink = on; }
    void SetCopyFrames(bool on) { m_copyFrames = on; }
    void SetKeepScale(bool on) { m_keepScale = on; }
    void SetHideDuringBossFlash(bool on) { m_hideDuringBossFlash = on; }
    void SetHideAtSource(bool on) { m_hideAtSource = on; }

    bool IsEnabled() const { return m_enabled; }
    tbAnimComponent* GetCopy(int32 i) const { return (i >= 0 && i < kCopies) ? m_copies[i] : nullptr; }
    /// Record 1 is the newest, record 17 the oldest.
    const tbVector3& GetRecordPosition(int32 k) const { return m_positions[k]; }
    uint32 GetRecordSequence(int32 k) const { return m_sequences[k]; }
    int32 GetRecordFrame(int32 k) const { return m_frames[k]; }
    f32 GetOffTimer() const { return m_offTimer; }
    /// The record copy i shows with the current spacing and count.
    int32 RecordOf(int32 copy) const;

private:
    void RecordStep();
    void UpdateCopies(f32 dt);

    tbAnimComponent* m_source;
    tbAnimComponent* m_copies[kCopies] = {};
    tbVector3 m_positions[kRecords];
    f32 m_scaleX[kRecords] = {};
    f32 m_scaleY[kRecords] = {};
    uint32 m_sequences[kRecords] = {};
    int32 m_frames[kRecords] = {};
    bool m_enabled = false;
    bool m_customPalette = false;
    bool m_wideSpacing = false;
    bool m_onlyWhenMoved = false;
    bool m_liveFrames = false;
    bool m_blink = true;
    bool m_copyFrames = true;
    bool m_deferCopyUpdate = false;
    bool m_keepScale = false;
    bool m_hideDuringBossFlash = false;
    bool m_hideAtSource = false;
    f32 m_tickTimer = 0.0f;
    f32 m_offTimer = 0.0f;
    uint8 m_copyCount = kCopies;
};
