#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// The cauldron spider: it walks back and forth on its platform and, in step with its walk,
/// spills two drips from its pot, one thrown forward and one backward.
class Spider final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 93;
    static constexpr const char* kBundle = "enemies/cauldronSpider.anb";
    static constexpr uint16 kPalette = 47;
    enum : int32 { kState_Walk = EnemyEntity::kState_FirstOwn };
    static constexpr f32 kDefaultDripSpeed = 3.0f, kDefaultDripRise = 28.0f;

    /// The start offset (x along the facing) and velocity (x along the facing) of the drip of
    /// walk frame `frame`; false for frames that spill none.
    static bool DripFor(int32 frame, f32 dripSpeed, f32 dripRise, tbVector3* offset, tbVector3* velocity);

    Spider(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~Spider() override;

    uint32 GetHitFlags(const AttackData& attack) override { return EnemyEntity::GetHitFlags(attack); }
    void OnEnterState() override;
    void UpdateState() override;

    // What tests read.
    f32 GetDripSpeed() const { return m_dripSpeed; }
    f32 GetDripRise() const { return m_dripRise; }
    bool ChecksEdgeWidth() const { return m_checkEdgeWidth != 0; }
    int32 GetDripsSpilled() const { return m_dripsSpilled; }

private:
    bool IsTurnDue() const;
    void Spill(int32 frame);

    f32 m_dripRise = kDefaultDripRise;
    f32 m_dripSpeed = kDefaultDripSpeed;
    uint8 m_checkEdgeWidth = 0;
    int32 m_dripsSpilled = 0;
};
