#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbSpawnPoint;

/// The whirlwind that carries the king between two whirlwinds of one id (entity type 385). Built
/// here: its art with the intro, intake, out and outro sequences, the pairing by id and the
/// switch that the warp musicians turn it on with. The king's hit that enters it and the vanish
/// blink belong to the king's whirlwind ride, which calls PlayIn and StartOut.
class TornadoWarp : public tbActor {
public:
    static constexpr int32 kTypeKey = 385;
    static constexpr const char* kBundle = "objects/tornado.anb";
    static constexpr const char* kHornBundle = "objects/tornadoWupenk.anb";
    static constexpr int32 kMaxPartnerSearch = 128;
    static constexpr int32 kInLoops = 14;
    static constexpr int32 kOutLoops = 17;
    static constexpr f32 kIntroDepth = 1.7f;
    static constexpr f32 kDepth = 3.0f;
    /// The persistence mode that starts it switched off, waiting for its intro.
    static constexpr uint32 kPersist_Intro = 3;

    TornadoWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~TornadoWarp() override;

    void Update(float dt) override;

    /// On shows the art; off hides it and the whirlwind takes no one.
    void SetActive(bool on);
    bool IsActive() const { return m_active != 0; }
    /// Switched on with its art playing (a whirlwind made at rest holds its first frame).
    void Activate();
    void PlayIntro();
    void PlayOutro();
    /// The intake while the king is drawn in.
    void PlayIn();
    /// "tornadoOut" starts at the next update.
    void StartOut() { m_outCountdown = 1; }
    bool IsPlayingIn() const;
    bool IsPlayingOut() const;
    /// Among the first `count` whirlwinds of the screen the one nearest to `point`; null when none.
    static TornadoWarp* FindNearest(tbEnv* env, const tbVector3& point, uint32 count);
    /// The first other whirlwind of the same id; itself when none or when its id is negative.
    TornadoWarp* FindPartner();
    bool HasNoPartnerId() const { return m_id < 0; }
    int32 GetId() const { return m_id; }
    bool IsIntroMode() const { return m_introMode != 0; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void PlayOnce(const char* name);

    tbAnimComponent* m_anim = nullptr;
    int32 m_id = 0;
    int32 m_outCountdown = 0;
    uint8 m_active = 1;
    uint8 m_introMode = 0;
};
