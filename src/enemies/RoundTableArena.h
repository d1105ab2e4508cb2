#pragma once

class BossRoundTable;

/// The round-table arena while one exists: its constructor sets this and its destructor clears
/// it. While it is set every enemy runs its arena variant (no essence, the longer death, the
/// seat sprite). Enemies only test it; the arena's own code lives with the bosses.
extern BossRoundTable* g_bossRoundTable;
