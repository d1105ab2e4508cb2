#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbGameCamera;
class tbStringTable;
class tbTextComponent;
class TextColorCycle;

/// The information plate at the bottom of a card match: an upper line (the message) and a
/// lower line (the text) from the menu strings, sliding in and out, with the small card info
/// callout above it.
class CardInfoPlate : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardInfoPlate)

public:
    enum State : int32 { kState_Opening = 0, kState_Open = 1, kState_Closing = 2, kState_Closed = 3 };
    static constexpr int32 kKeyLength = 512;

    CardInfoPlate(const tbStringTable* strings, const tbGameCamera* camera);
    ~CardInfoPlate() override;

    void Update(float dt) override;

    void OpenPlate();
    void ClosePlate();
    void SetInfoPlateVisible(bool show);
    void ShowCardInfo(bool show);
    void SetInfoMessage(const char* key, const char* argKey);
    void SetInfoMessageValues(const char* key, int32 a, int32 b);
    void SetInfoMessageHash(uint32 hash);
    void SetInfoText(const char* key, const char* argKey);
    void SetInfoTextHash(uint32 hash);
    void SetInfoColourCycle(bool on);
    /// Rebuilds the shown text from the keys; also after a language change.
    void RefreshInfoPlate();

    int32 GetState() const { return m_state.GetState(); }
    int32 GetPendingOrState() const;
    bool IsVisible() const { return m_visible; }
    bool IsCardInfoShown() const { return m_cardInfoShown; }
    bool IsColourCycling() const { return m_colourCycle; }
    /// The shown text: "upper\nlower", one of them, or a single blank.
    const char* GetShownText() const;
    tbTextComponent* GetText() const { return m_text; }
    tbTextComponent* GetCardInfoText() const { return m_cardInfoText; }
    const tbVector3& GetLocalPosition() const { return m_current; }

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    static void CopyKey(char* to, const char* key);
    const char* Lookup(const char* key) const;
    void PlaceLayers();

    const tbStringTable* m_strings;
    const tbGameCamera* m_camera;
    tbStateComponent m_state;
    char m_message[kKeyLength] = {};
    char m_messageArg[kKeyLength] = {};
    char m_textKey[kKeyLength] = {};
    char m_textArg[kKeyLength] = {};
    int32 m_messageValues[2] = {-1, -1};
    uint32 m_messageHash = 0;
    uint32 m_textHash = 0;
    bool m_colourCycle = false;
    bool m_cardInfoShown = false;
    bool m_visible = false;
    bool m_multiLine = false;

    tbTextComponent* m_text = nullptr;
    tbAnimComponent* m_plate = nullptr;
    tbTextComponent* m_cardInfoText = nullptr;
    tbAnimComponent* m_cardInfoPlate = nullptr;
    tbVector3 m_textOffset{0.0f, 0.0f, -6.5f};
    tbVector3 m_plateOffset{0.0f, 0.2f, -6.4f};
    tbTween m_slide;
    tbTween m_lift;
    tbVector3 m_from;
    tbVector3 m_to;
    tbVector3 m_current{0.0f, -14.7f, 0.0f};
    tbVector3 m_calloutOffset;
    TextColorCycle* m_cycle = nullptr;
};
