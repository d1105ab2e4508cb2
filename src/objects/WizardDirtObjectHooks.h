#pragma once

/// Lets the dirt spell raise, hold, drop and break its dirt block. The enemies live below the
/// level objects and reach the block only through these hooks.
class WizardDirtObjectHooks {
public:
    static void Install();
};
