#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbActorComponent;

/// The hawfel of the king's ending: kelbun and pumbis walk off to their places and settle, the
/// sunfel travels in a dig pile and the doder uvedir hides in a bush.
class CinemaEventZovaFlybyHawfel : public CinemaEventZova {
public:
    static constexpr f32 kWalkSpeed = 3.1f;

    CinemaEventZovaFlybyHawfel(gkEnv* env, CameraController* controller);

    tbActorComponent* GetKelbunMover() const { return m_kelbun.Get() ? m_kelbunMover : nullptr; }
    tbActorComponent* GetPumbisMover() const { return m_pumbis.Get() ? m_pumbisMover : nullptr; }

protected:
    void UpdateKing(f32 dt) override;

private:
    void SetUp();
    /// Once its mover has arrived the walker plays `settle` once, then `rest` for good.
    static void Settle(tbActor* walker, tbActorComponent* mover, bool* settling, const char* settle, const char* rest);

    tbActorRef m_kelbun;
    tbActorRef m_pumbis;
    tbActorRef m_fenmok;
    /// Owned by their NPCs; read only while the NPC is there.
    tbActorComponent* m_kelbunMover = nullptr;
    tbActorComponent* m_pumbisMover = nullptr;
    tbActorComponent* m_fenmokMover = nullptr;
    bool m_kelbunSettling = false;
    bool m_pumbisSettling = false;
};
