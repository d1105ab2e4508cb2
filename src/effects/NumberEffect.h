#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;

/// A number of digit sprites over the play field: money a pickup is worth, a score gain, a time
/// bonus with its clock, a multiplier. It rises and vanishes, or collects several gains first
/// and then rises, or stays where it is until its owner removes it.
class NumberEffect : public tbActor {
public:
    static constexpr int32 kTypeKey = 193;
    static constexpr int32 kDigitCount = 8;
    /// The largest number eight digits show; anything larger shows this.
    static constexpr int32 kMaxShown = 99999999;

    enum Kind : int32 { kKind_Rising = 0, kKind_Collecting = 1, kKind_Fixed = 2 };
    enum Style : int32 {
        kStyle_Money = 0,
        kStyle_Checkpoint = 1,
        kStyle_Time = 2,
        kStyle_Flashing = 3,
        kStyle_Multiplier = 4,
        kStyleCount
    };
    static constexpr uint32 kFlashColor = 0xFFC42840u;

    NumberEffect(tbEnv* env, const tbVector3& position, int32 value, int32 kind = kKind_Rising,
                 int32 style = kStyle_Money);

    void Update(float dt) override;

    /// A rising number that gains a positive amount collects for a moment before it rises.
    void AddValue(int32 delta);
    /// The tint of the digits and the sign, kept as the base colour.
    void SetColor(uint32 colour);

    int32 GetValue() const { return m_value; }
    int32 GetKind() const { return m_kind; }
    int32 GetStyle() const { return m_style; }
    f32 GetLife() const { return m_life; }
    uint32 GetBaseColor() const { return m_baseColor; }
    const tbVector3& GetBasePosition() const { return m_basePosition; }
    tbAnimComponent* GetDigit(int32 slot) const { return (slot >= 0 && slot < kDigitCount) ? m_digits[slot] : nullptr; }
    tbAnimComponent* GetSignGlyph() const { return m_signGlyph; }
    tbAnimComponent* GetClockGlyph() const { return m_clockGlyph; }

    /// How many numbers were ever shown, with the last one's value.
    static uint32 GetCreatedCount() { return s_createdCount; }
    static int32 GetLastValue() { return s_lastValue; }

private:
    void Layout();
    void ApplyColor(uint32 colour);
    f32 DigitDepth() const;

    tbAnimComponent* m_digits[kDigitCount] = {};
    tbAnimComponent* m_signGlyph = nullptr;
    tbAnimComponent* m_clockGlyph = nullptr;
    f32 m_life = 1.0f;
    int32 m_kind;
    int32 m_style;
    int32 m_value = 0;
    tbVector3 m_basePosition;
    uint32 m_baseColor = 0xFFFFFFFFu;

    static uint32 s_createdCount;
    static int32 s_lastValue;
};
