#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "text/tbTextComponent.h"

class tbAnimComponent;

/// A small block that sums up one set of save data: a clock with the play time and the
/// number of feats earned, or a caption in their place.
class GameDataDisplay : public tbComponentContainer, public tbComponent {
public:
    static constexpr int32 kMaxHours = 999;
    static constexpr uint32 kMaxFeats = 9999;
    static constexpr const char* kClockBundle = "HUD/HUD.anb";
    static constexpr const char* kClockSequence = "profileClock";

    explicit GameDataDisplay(const tbVector3& position);
    ~GameDataDisplay() override;

    void Update(float dt) override { UpdateComponents(dt); }

    /// A play time that is not a number or below zero shows 0:00:00.
    void SetData(f32 playSeconds, uint32 featCount);
    void SetVisible(bool visible);
    void Hide() { SetVisible(false); }
    void SetCaption(const char* text);
    void ShowCaption();

    const tbTextComponent& GetCaptionText() const { return m_caption; }
    const tbTextComponent& GetTimeText() const { return m_time; }
    const tbTextComponent& GetFeatsText() const { return m_feats; }
    tbAnimComponent* GetClock() const { return m_clock; }

    /// "%i:%02i:%02i" of a play time, hours capped at 999.
    static void FormatTime(f32 playSeconds, char* out, size_t size);

private:
    tbTextComponent m_caption;
    tbAnimComponent* m_clock = nullptr;
    tbTextComponent m_time;
    tbTextComponent m_feats;
    tbStringTable m_strings;
};
