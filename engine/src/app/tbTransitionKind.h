#pragma once

#include "core/tbTypes.h"

/// The patterns of `tbGameFlowTransitionFade`. A closing kind covers the screen as it runs, an
/// opening kind uncovers it (the same pattern played backward). The wipes are named by the edge
/// the band grows from.
enum tbTransitionKind : int32 {
    kTransition_FadeClose = 0,   ///< the colour fades in over the whole screen
    kTransition_FadeOpen = 1,    ///< the colour fades away
    kTransition_Cut = 2,         ///< the whole screen at once
    kTransition_BoxClose = 3,    ///< bands from all four edges meet in the middle
    kTransition_BoxOpen = 4,     ///< the four bands draw back to the edges
    kTransition_SidesClose = 5,  ///< bands from the left and right edges
    kTransition_SidesOpen = 6,
    kTransition_BarsClose = 7,  ///< bands from the top and bottom edges
    kTransition_BarsOpen = 8,
    kTransition_WipeLeftOpen = 9,
    kTransition_WipeLeftClose = 10,
    kTransition_WipeRightOpen = 11,
    kTransition_WipeRightClose = 12,
    kTransition_WipeBottomOpen = 13,
    kTransition_WipeBottomClose = 14,
    kTransition_WipeTopOpen = 15,
    kTransition_WipeTopClose = 16,
    kTransition_Invisible = 17,  ///< draws nothing: the change happens in the clear
    kTransition_BlindsOpen = 18,
    kTransition_BlindsClose = 19,  ///< horizontal stripes that grow together
    kTransition_RandomBlindsOpen = 20,
    kTransition_RandomBlindsClose = 21,  ///< stripes that each start at a random moment
    kTransition_ClockOpen = 22,
    kTransition_ClockClose = 23,  ///< cells swept by a turning hand
    kTransition_MirroredClockOpen = 24,
    kTransition_MirroredClockClose = 25,
    kTransition_DissolveOpen = 26,
    kTransition_DissolveClose = 27,  ///< cells in a random order
    kTransition_CurtainOpen = 28,    ///< top and bottom curtains with a trim, drawn back
    kTransition_GoldSweep = 29,      ///< a sweep from the left in the gold colours
};
