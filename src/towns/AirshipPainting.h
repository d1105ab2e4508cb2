#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The airship's painting: it shows one of frames 1 to 7 by the pictures the painter has sold
/// (hub flags 0x40, 0x80 and 0x100) and by whether the hull was repainted in its alternate
/// style. The painter's overrides are kept in its spawn point's two values, so that they take
/// effect when the painting is next built and last while the level's spawn data lives: the
/// second value is the override (-2 for none), the first is 1 once the painting is to stay plain.
class AirshipPainting : public AnimTile {
public:
    static constexpr int32 kTypeKey = 377;
    static constexpr f32 kNoPaint = -2.0f;

    AirshipPainting(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                    int32 layerIndex);
    ~AirshipPainting() override;

    /// 0 stores -2 (one picture fewer than the flags give); without a spawn point nothing is kept.
    void SetOverride(int32 pictures);
    void SetPlain();
    /// The stored override, 0 for none.
    int32 GetOverride() const;
    bool IsPlain() const;

    /// The pictures the painting shows (0 to 3).
    int32 GetPictures() const { return m_pictures; }
    /// The frame ("frame1" to "frame7") for the save's flags and payout and the stored values;
    /// null when the count leaves the spawn's own sequence.
    static const char* ChooseFrame(uint32 hubFlags, uint32 brakklePayout, f32 storedOverride, f32 storedPlain,
                                   int32* pictures);

private:
    int32 m_pictures = 0;
};
