#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbTextComponent;

/// The message of a screen that cannot go on without a file of the data folder (the title's
/// own pages, a level's level file): it names the file and what is wrong with it, as the
/// file's reader told it (tbFileFault), says which key leaves, and on that key takes the way
/// out it was made with. It draws over everything and needs nothing of the data but a font.
class DataFaultNotice : public tbComponent {
    TB_COMPONENT_TYPE(DataFaultNotice)

public:
    enum WayOut : int32 {
        kWayOut_Quit,   ///< ends the game (the title has nowhere further back to go)
        kWayOut_Title,  ///< back to the title screen
    };
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static constexpr int32 kKey_Return = 3;
    static constexpr int32 kKey_Escape = 5;

    DataFaultNotice(const char* path, int32 wayOut);
    ~DataFaultNotice() override;

    void Update(float dt) override;

    /// The whole text shown: the file's fault and the key line.
    const char* GetText() const;
    /// The text as laid out, for checks that it fits the screen.
    const tbTextComponent* GetTextComponent() const { return m_text; }
    bool IsLeaving() const { return m_leaving; }
    int32 GetWayOut() const { return m_wayOut; }

    /// The notice on screen, or null (one screen shows it at a time).
    static DataFaultNotice* GetShown() { return s_shown; }

private:
    void Leave();

    tbTextComponent* m_text = nullptr;
    int32 m_wayOut;
    bool m_leaving = false;
    f32 m_age = 0.0f;
    static DataFaultNotice* s_shown;
};
