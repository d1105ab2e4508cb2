#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Lets the wind areas of a level push its owner's body. Levels have no wind areas yet, so
/// the receiver keeps its target, factors and mode and never meets a wind.
class WindReceiver : public tbComponent {
public:
    typedef void (*WindFn)(void* owner, const tbVector3& velocity);
    static constexpr f32 kDefaultFactor = 1.6f;
    /// The mode of the versus battles.
    static constexpr int32 kMode_Battle = 4;

    WindReceiver() = default;

    void Update(float) override {}

    void SetTarget(tbPhysicsComponentBox2D* body, f32 factorX, f32 factorY, f32 factorZ);
    /// Told of every wind the receiver meets.
    void SetCallback(WindFn fn, void* owner) {
        m_callback = fn;
        m_callbackOwner = owner;
    }
    void SetMode(int32 mode) { m_mode = mode; }
    int32 GetMode() const { return m_mode; }
    void SetActive(bool on) { m_active = on; }
    bool IsActive() const { return m_active; }

    tbPhysicsComponentBox2D* GetTarget() const { return m_body; }
    const tbVector3& GetFactors() const { return m_factors; }
    const tbVector3& GetWindVelocity() const { return m_windVelocity; }
    bool IsInWind() const { return m_inWind && !m_secondFlag; }
    bool IsPushing() const { return m_pushing; }
    /// 0 answers every wind area; otherwise an area with a mask of its own answers only when
    /// the two share a bit.
    void SetAreaMask(uint32 mask) { m_areaMask = mask; }
    uint32 GetAreaMask() const { return m_areaMask; }
    bool AnswersAreaMask(uint32 areaMask) const {
        return areaMask == 0 || m_areaMask == 0 || (areaMask & m_areaMask) != 0;
    }
    /// While set, a push that carries the body further out past the camera's side edges is
    /// turned back; nothing clears it.
    void SetScreenEdgeFlag() { m_screenEdge = 1; }
    bool HasScreenEdgeFlag() const { return m_screenEdge != 0; }

private:
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbVector3 m_factors{kDefaultFactor, kDefaultFactor, kDefaultFactor};
    WindFn m_callback = nullptr;
    void* m_callbackOwner = nullptr;
    int32 m_mode = 0;
    bool m_active = true;
    tbVector3 m_windVelocity;
    bool m_inWind = false;
    bool m_secondFlag = false;
    bool m_pushing = false;
    uint32 m_areaMask = 0;
    uint8 m_screenEdge = 0;
};
