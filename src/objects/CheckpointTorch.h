#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "objects/Checkpoint.h"

/// The checkpoint torch of the levels: a base, a flame of one of six gem kinds ("VALUE") and
/// the cracks that show how often it was struck. Breaking it pays out its treasure once per
/// spawn point: a 200 gem, then a ring of gems of its kind. In the reaper's campaign a hero
/// with the risk upgrade finds the risk power-up in the torch instead of the flame.
class CheckpointTorch : public Checkpoint {
public:
    static constexpr int32 kRiskItem = 144;
    static constexpr int32 kBigGem = 200;
    enum Sound : int32 {
        kSound_Strike = 450,
        kSound_Ignite = 150,
        kSound_Crack = 149,
        kSound_CrackUnbreakable = 373,
        kSound_Break = 151,
    };

    CheckpointTorch(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CheckpointTorch() override;

    void Update(float dt) override;
    void Activate() override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    /// A hit of one point, as the lost-bag beacon strikes the first torches of a screen.
    void Strike();

    int32 GetGemKind() const { return m_gem; }
    int32 GetRiskItem() const { return m_riskItem; }
    f32 GetFlicker() const { return m_flicker; }
    tbAnimComponent* GetBaseAnim() const { return m_baseAnim; }
    tbAnimComponent* GetTorchAnim() const { return m_torchAnim; }
    tbAnimComponent* GetCracksAnim() const { return m_cracksAnim; }
    tbAnimComponent* GetRiskAnim() const { return m_riskAnim; }

    /// The gems a treasure pays after its first 200: `rest` / gem value of the kind.
    static int32 GetRingGemCount(int32 gem, int32 treasure);

private:
    void SetShake(f32 x);
    void PayOut();

    tbListNode m_registryNode;
    uint8 m_gem = 0;
    tbAnimComponent* m_baseAnim = nullptr;
    tbAnimComponent* m_cracksAnim = nullptr;
    tbAnimComponent* m_riskAnim = nullptr;
    f32 m_flicker = 0.0f;
    int32 m_riskItem = 0;
};
