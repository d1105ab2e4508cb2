#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"
#include "scene/tbTransformComponent.h"

/// The airship's armour smith ("shipVuvavaruv"). When the king buys an armour an iron knight
/// carries it in from the left, the smith hammers it onto the king and the knight walks out
/// again; the king takes the armour's palette at once. He answers the king's and the mother's
/// remarks with lines of his own and panics on the spot while the ship is attacked.
class ShipVuvavaruvBehavior : public ShipCrewBehavior {
public:
    enum State : int32 { kState_Serve = 0, kState_Delivery = 1, kState_Fitting = 2, kState_Panic = 3 };
    static constexpr int32 kFirstArmour = 207;
    static constexpr int32 kLastArmour = 212;

    explicit ShipVuvavaruvBehavior(const Context& context);
    ~ShipVuvavaruvBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    /// The palette index of an armour item (207-212), -1 for any other item.
    static int32 GetArmourPalette(int32 item);

    tbAnimComponent* GetHammerAnim() const { return m_hammerAnim; }
    tbAnimComponent* GetCarrierAnim() const { return m_carrierAnim; }
    tbAnimComponent* GetHeldArmourAnim() const { return m_heldArmourAnim; }

private:
    void EnterDelivery();
    void UpdateDelivery(f32 dt);
    void EnterFitting();
    void UpdateFitting(f32 dt);
    tbAnimComponent* MakeDeliveryAnim(const char* path, const char* sequence);
    int32 PurchasedItem() const;
    void SetZOffset(tbAnimComponent* anim, f32 z);

    bool m_momLineDone = false;
    bool m_hammerShown = true;
    tbAnimComponent* m_hammerAnim = nullptr;
    f32 m_waitTimer = 0.0f;
    tbAnimComponent* m_carrierAnim = nullptr;
    tbAnimComponent* m_heldArmourAnim = nullptr;
    tbTween m_tween;
    tbVector3 m_from;
    tbVector3 m_to;
    tbTransformComponent m_carrier;
    uint8 m_upgradeStep = 0;
};
