#pragma once

#include <string>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "frontend/StartToSkip.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbController;
class tbGameCamera;
class tbParticleEffectComponent;
class tbStringTableFormat;
class tbTextComponent;

/// The credits after a campaign or the versus arcade: a roll of texts and small anims from
/// "menus/credits.stb" scrolling over the campaign's backdrop, with the save's statistics at
/// the "stats" row. It grants the end-of-campaign achievements on entry (the arcade rewards in
/// the versus variant) and leads to the campaign's ending cutscene.
class CreditsEnv : public tbEnv {
public:
    enum Phase : int32 { kPhase_Wait = 0, kPhase_Scroll = 1, kPhase_End = 2 };
    enum Column : int32 {
        kColumn_Format = 0,
        kColumn_AnimRes,
        kColumn_AnimSeq,
        kColumn_Platform,
        kColumn_Version,
        kColumn_Column,
        kColumn_Localize,
        kColumnCount
    };
    static constexpr int32 kParticleCount = 5;
    static constexpr int32 kPropCount = 144;
    static constexpr int32 kStarCount = 144;
    static constexpr int32 kShardCount = 81;
    static constexpr int32 kHornCount = 6;
    static constexpr int32 kBlinkColorCount = 5;
    static constexpr int32 kClearedRollItems = 30;
    static constexpr f32 kFastForward = 12.0f;
    static constexpr f32 kWaitTime = 4.75f;
    static constexpr f32 kBattleWaitTime = 8.0f;
    static constexpr f32 kSkipFrom = 0.5f;
    static constexpr f32 kEndHold = 2.5f;
    static constexpr f32 kEndTextRest = 1.2f;
    static constexpr f32 kScrollSpeed = 2.5f;
    static constexpr f32 kStatsSpeed = 1.5f;
    static constexpr f32 kCullLimit = 20.0f;
    static constexpr f32 kHornsAfter = 1.5f;
    static constexpr f32 kShineAt = 0.8f;
    static constexpr f32 kLine = 1.6f;
    static constexpr int32 kSound_Music = 19;
    static constexpr const char* kCreditsTable = "menus/credits.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static const uint32 kBlinkColors[kBlinkColorCount];

    CreditsEnv();
    ~CreditsEnv() override;

    void Update(float dt) override;

    void Finish();
    void GiveBattleRewards();
    /// With "buttonA", "buttonB" or "buttonC" held on the controller, multiplies the step by
    /// 12 and answers true.
    static bool CheckFastForward(const tbController* controller, f32* step);
    void BuildRoll();
    /// A fixed camera at the origin for every pass the roll draws in.
    void SetUpCamera();
    /// The roll's packages: the battle's, or the hero's (with the favourite fairy's glade).
    void LoadPaks();
    /// The credits table and its columns; a missing table or column reads as empty.
    void LoadCreditsTable();
    void ClearRoll();

    /// The campaign's title colour; the versus variant's is the first hero's.
    static uint32 GetTitleColor(uint32 heroType);
    /// The state the credits lead to.
    static int32 GetNextState(bool battle, uint32 heroType);

    /// A roll text: the credits pass, the credits font, following the roll at `offset`,
    /// hidden until the culling shows it; added owned.
    tbTextComponent* AddRollText(const char* text, uint32 colour, uint32 alignFlags, const tbVector3& offset, f32 depth,
                                 f32 boxWidth = 0.0f);
    /// A roll anim playing `sequence` endlessly at `offset`; null when the bundle does not load.
    tbAnimComponent* AddRollAnim(const char* path, const char* sequence, const tbVector3& offset, f32 depth);

    bool IsBattle() const { return m_bBattle; }
    bool AreRewardsGiven() const { return m_bRewardsGiven; }
    int32 GetPhase() const { return m_phase; }
    f32 GetPhaseTime() const { return m_phaseTime; }
    f32 GetTotalTime() const { return m_totalTime; }
    f32 GetStatsY() const { return m_statsY; }
    bool HasStatsRow() const { return m_bHasStats; }
    tbTextComponent* GetEndText() const { return m_pEndText; }
    tbAnimComponent* GetFirstAnim() const { return m_pFirstAnim; }
    tbAnimComponent* GetGlassBreak() const { return m_pGlassBreak; }
    const tbTransformComponent& GetRoll() const { return m_roll; }
    tbTransformComponent& GetRollTransform() { return m_roll; }
    uint32 GetTitleColor() const { return m_titleColor; }
    uint32 GetHeroType() const { return m_heroType; }
    int32 GetLanguage() const { return m_language; }
    int32 GetBlinkIndex() const { return m_blinkIndex; }
    bool AreHornsSpawned() const { return m_bHornsSpawned; }
    const tbStringTable& GetStrings() const { return m_strings; }
    StartToSkip& GetSkip() { return m_skip; }
    /// The king's favourite fairy flying along the roll, while it lives.
    tbActor* GetFairy() const { return m_fairy.Get(); }
    /// Where the king's favourite fairy is first shown, set by the statistics.
    tbVector3 m_fairyAnchor;
    f32 m_statsY = 0.0f;
    bool m_bHasStats = false;

private:
    tbActorRef m_fairy;

    /// Where the roll's building has got to: the cursor, and the two side columns' lines so far.
    struct RollPen {
        tbVector3 cursor = tbVector3(0.0f, 0.0f, 0.0f);
        int32 c1 = 0, c2 = 0;
        f32 y1 = 0.0f, y2 = 0.0f;
        bool newLine = false;
        void Flush();
        void EndRow();
    };
    bool IsRollRowShown(int32 row) const;
    bool ApplyRollFormat(const std::string& format, RollPen& pen);
    void AddRollRowText(int32 row, const char* text, const std::string& format, RollPen& pen);
    void AddRollRowAnim(const char* animRes, const char* animSeq, RollPen& pen);

    void GrantAchievements();
    void BuildBackdrop();
    void SpawnHorns();
    void UpdateStars(f32 dt);
    void UpdateShards(f32 dt);
    void UpdateGlass();
    void CullTexts();
    void PlaceStar(int32 i);
    const char* Cell(int32 row, int32 column) const;

    StartToSkip m_skip;
    tbParticleEffectComponent* m_rParticles[kParticleCount] = {};
    tbGameCamera* m_pCamera = nullptr;
    tbAnimComponent* m_pLocket = nullptr;
    tbAnimComponent* m_pTower = nullptr;
    tbAnimComponent* m_pGlassBreak = nullptr;
    tbAnimComponent* m_rProps[kPropCount] = {};
    f32 m_rPropTimers[kPropCount] = {};
    f32 m_rPropSpeeds[kPropCount] = {};
    int32 m_rPropClasses[kPropCount] = {};
    f32 m_phaseTime = 0.0f;
    f32 m_totalTime = 0.0f;
    int32 m_phase = kPhase_Wait;
    tbSoundComponent m_sound;
    tbStringTable m_strings;
    tbTransformComponent m_roll;
    tbStringTable m_creditsTable;
    tbStringTableFormat* m_pCredits = nullptr;
    int32 m_row = 1;
    int32 m_rowCount = 0;
    f32 m_blinkTimer = 0.0f;
    tbTextComponent* m_pEndText = nullptr;
    int32 m_blinkIndex = 0;
    int32 m_blinkStep = 1;
    uint32 m_titleColor = 0;
    int32 m_languageColumn = -1;
    int32 m_englishColumn = -1;
    int32 m_rColumns[kColumnCount];
    bool m_bHornsSpawned = false;
    tbVector3 m_rHornPlaces[kHornCount];
    tbAnimComponent* m_pFirstAnim = nullptr;
    bool m_bBattle = false;
    bool m_bRewardsGiven = true;
    int32 m_glassHits = 0;
    int32 m_glassFrame = 0;
    uint32 m_heroType = 0;
    int32 m_language = 0;
    bool m_bFairyLoaded = false;
};
