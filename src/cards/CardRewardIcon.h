#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbRenderPass;
class tbTextComponent;

/// One amount on the results prompt's reward page: a plate, the money or crown-coin icon on
/// it and the amount below.
class CardRewardIcon : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(CardRewardIcon)

public:
    enum Kind : int32 { kKind_Money = 0, kKind_Coins = 1 };

    CardRewardIcon(tbRenderPass* pass, int32 kind, int32 amount, const tbVector3& at);
    ~CardRewardIcon() override;

    void Update(float dt) override { UpdateComponents(dt); }

    int32 GetKind() const { return m_kind; }
    const char* GetAmountText() const;
    tbAnimComponent* GetIcon() const { return m_icon; }

private:
    int32 m_kind;
    tbAnimComponent* m_plate = nullptr;
    tbAnimComponent* m_icon = nullptr;
    tbTextComponent* m_amount = nullptr;
};
