#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbActorComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The armory of the king's ending. Once the map encounter of the falling hat has happened the
/// giant hat drops onto the shop and the shop sinks away; else the hat pulls the shop along on
/// a rope and later drags it back. Then the shoppers and radar walk to their places.
class CinemaEventZovaFlybyArmory : public CinemaEventZova {
public:
    /// The bit of `uMapEncounterFlags` that makes the hat fall.
    static constexpr uint32 kHatFallsFlag = 0x1000;
    static constexpr int32 kShopperCount = 3;
    static constexpr uint32 kHatMask = 33479;
    static constexpr f32 kLandJitter = 0.2f;

    CinemaEventZovaFlybyArmory(gkEnv* env, CameraController* controller);

    /// The shop's layers follow the tween (advanced only in frames whose hat frame carries
    /// "motion"), the hat with them.
    void MoveShop(f32 dt);

    bool HatFalls() const { return m_hatFalls; }
    tbActor* GetHat() const { return m_hat.Get(); }
    tbPhysicsCharacterBox2D* GetHatBody() const { return m_hat.Get() ? m_hatBody : nullptr; }
    const tbVector3& GetShopOffset() const { return m_offset; }
    tbActorComponent* GetShopperMover(int32 i) const { return m_shoppers[i].Get() ? m_shopperMovers[i] : nullptr; }
    tbActorComponent* GetRadarMover() const { return m_radar.Get() ? m_radarMover : nullptr; }

protected:
    void UpdateKing(f32 dt) override;

private:
    void FindHat();
    void FindShoppers();
    void OffsetShop(const tbVector3& offset);
    /// The hat at its base position plus `offset`, brought up to date at once.
    void PlaceHat(const tbVector3& offset);
    void UpdateFall(f32 dt);
    void UpdateShoppers();

    bool m_hatFalls = false;
    tbVector3 m_target;
    tbVector3 m_offset;
    tbTween m_tween;
    tbActorRef m_hat;
    /// Owned by the hat; read only while it is there.
    tbPhysicsCharacterBox2D* m_hatBody = nullptr;
    tbAnimComponent* m_rope = nullptr;
    tbVector3 m_base;
    tbActorRef m_shoppers[kShopperCount];
    tbActorRef m_radar;
    tbActorComponent* m_shopperMovers[kShopperCount] = {};
    tbActorComponent* m_radarMover = nullptr;
};
