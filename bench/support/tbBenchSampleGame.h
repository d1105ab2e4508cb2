#pragma once

#include <string>

#include "core/tbTypes.h"

/// The game over the sample data as the executable sets it up, for the benchmarks that play it:
/// writes the data into `folder`, starts input and the assets, installs the game's areas and the
/// world factory; the destructor takes all of it down again. `Ok` says whether the data was
/// written (`Error` why not); nothing is started when it was not.
class tbBenchSampleGame {
public:
    using WorldFactory = int32 (*)(int32 previous, int32 next);

    /// `controllers` starts SDL's controller layer first, for a benchmark that reads pads.
    tbBenchSampleGame(const std::string& folder, WorldFactory factory, bool controllers = false);
    ~tbBenchSampleGame();
    tbBenchSampleGame(const tbBenchSampleGame&) = delete;
    tbBenchSampleGame& operator=(const tbBenchSampleGame&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }

private:
    bool m_ok = false;
    std::string m_error;
};
