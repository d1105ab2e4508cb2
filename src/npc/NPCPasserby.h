#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCComponent.h"
#include "scene/tbActor.h"

class NPCPasserbyRect;
class tbAnimComponent;
struct PasserbyRow;

/// An anonymous townsperson who walks across a spawn rectangle, says one line when talked to,
/// turns back at the rectangle's closed edges and leaves through its open ones. Some shy away
/// from the hero, some can be knocked away, and the spear viking stares at a hero who crouches
/// near him.
class NPCPasserby : public tbActor {
public:
    static constexpr int32 kTypeKey = 144;

    enum State : int32 {
        kState_Walk = 0,
        kState_Avoid = 1,
        kState_Scared = 2,
        kState_Flee = 3,
        kState_KnockedAway = 5,
    };

    static constexpr const char* kSpearVikingBundle = "NPCs/spearViking.anb";
    static constexpr const char* kCloakBundle = "NPCs/hesmalinCloakActor.anb";
    /// How far a frightened passer-by notices the hero, and how it runs off.
    static constexpr f32 kAvoidDistance = 8.4f;
    static constexpr f32 kFleeSpeedFactor = -2.5f;
    static constexpr f32 kFleeAnimFactor = 3.0f;
    static constexpr f32 kScaredSeconds = 0.75f;
    /// The spear viking looks at a hero this near who is in this player state.
    static constexpr f32 kLookRangeX = 12.8f, kLookRangeY = 6.4f;
    static constexpr int32 kLookPlayerState = 116;
    static constexpr f32 kLookSeconds = 0.8f;
    static constexpr f32 kChoicePauseSeconds = 1.3f;
    static constexpr f32 kSineAmplitude = 0.2f;
    static constexpr f32 kSineRate = 6.0f;
    static constexpr f32 kDepthFadeWidth = 1.6f;

    /// `row` and `rect` are null for a passer-by a level places (its spawn point names them in
    /// "ROW" and "RECT"); a negative x of `scale` faces left.
    NPCPasserby(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                const PasserbyRow* row, NPCPasserbyRect* rect);
    ~NPCPasserby() override;

    void Update(float dt) override;

    /// Makes it one a hit knocks away (from its set-up on).
    void EnableBlastAway() { m_blastAway = true; }
    /// What the hit reaction calls when it flings the passer-by.
    void OnKnockedAway() { m_passerbyState = kState_KnockedAway; }
    void SetPasserbyState(int32 state) { m_passerbyState = state; }
    int32 GetPasserbyState() const { return m_passerbyState; }
    /// The dialogue shows this passer-by's colours: the row's speaker in the sprite's palette.
    void SetSpeakerOverride(uint32 speakerKey, uint32 rectFlags) {
        m_overrideSpeaker = speakerKey;
        m_rectFlags = rectFlags;
    }

    // What the rectangle hands over.
    void SetTalkBounds(f32 minX, f32 maxX) {
        m_talkMinX = minX;
        m_talkMaxX = maxX;
    }
    void SetDepthMarker(const tbVector3& marker) { m_depthMarker = marker; }
    void SetDepthOffset(f32 offset) { m_depthOffset = offset; }

    bool IsSetUp() const { return m_setUp; }
    const PasserbyRow* GetRow() const { return m_row; }
    NPCPasserbyRect* GetRect() const { return m_rect; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    NPCComponent& GetNPCComponent() { return m_component; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetCollisionHalfWidth() const { return m_collisionHalfWidth; }
    f32 GetBaseDepth() const { return m_baseDepth; }
    /// The sprite's draw depth now.
    f32 GetDepth() const;
    f32 GetStereoDepth() const { return m_stereo; }
    f32 GetBaseStereo() const { return m_baseStereo; }
    f32 GetSineAmplitude() const { return m_sineAmplitude; }
    bool IsSpearViking() const { return m_isSpearViking; }
    bool IsCloaked() const { return m_cloaked; }
    const tbVector3& GetStartPosition() const { return m_startPos; }
    /// A question of its talk is open: it stands a moment longer when it closes.
    bool IsInChoice() const { return m_inChoice; }

private:
    void SetUp();
    bool IsMainPlayerAt(tbVector3* out) const;
    void UpdateStanding(const char* sequence);
    bool UpdateTalkPause(const f32 t, const bool talking);
    bool UpdateSpearLook();
    void UpdateDepth(const f32 x, const bool talking);
    void UpdateZovaStereo(const f32 x);
    void UpdateWalking(f32 dt);
    static void KnockedAway(tbActor* passerby);

    f32 m_talkMaxX = 0.0f, m_talkMinX = 0.0f;
    tbVector3 m_depthMarker;
    f32 m_depthOffset = 0.0f;
    const char* m_rectName = nullptr;
    bool m_setUp = false;
    bool m_blastAway = false;
    const PasserbyRow* m_row;
    f32 m_collisionHalfWidth = 0.0f;
    tbAnimComponent* m_anim = nullptr;
    NPCComponent m_component;
    bool m_componentAdded = false;
    tbVector3 m_velocity;
    NPCPasserbyRect* m_rect;
    f32 m_animSpeedFactor = 1.0f;
    int32 m_passerbyState = kState_Walk;
    f32 m_baseDepth = 0.0f, m_baseStereo = 0.0f, m_stereo = 0.0f;
    tbVector3 m_startPos;
    bool m_isSpearViking = false;
    f32 m_lookTimer = 0.0f;
    f32 m_sineAmplitude = 0.0f;
    bool m_inChoice = false;
    f32 m_talkPause = 0.0f;
    uint32 m_rectFlags = 0;
    uint32 m_overrideSpeaker = 0;
    bool m_cloaked = false;
    bool m_missingRectTold = false;
};
