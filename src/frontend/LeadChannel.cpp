#include "frontend/LeadChannel.h"

#include "framework/Game.h"
#include "input/tbController.h"
#include "input/tbInput.h"

namespace LeadChannel {

int32 BindPlayerOne() {
    int32 tried[kChannelCount] = {};
    int32 count = 0;
    while (count < kChannelCount) {
        int32 channel = tbInput::GetMostRecentChannelExcept(count, tried, tbInput::kKeyboardChannel);
        if (channel < 0 || channel >= kChannelCount) break;
        tried[count++] = channel;
        // A channel without a pad answers for the keyboard.
        const tbController* controller = tbInput::GetController(channel);
        if (!controller) controller = tbInput::GetController(tbInput::kKeyboardChannel);
        if (!controller) continue;
        if (controller->ActionPressed("start") != 0.0f ||
            controller->ActionPressed(Game::GetConfirmButtonName()) != 0.0f) {
            tbInput::SetPlayerChannel(0, channel);
            return channel;
        }
    }
    return -1;
}

}  // namespace LeadChannel
