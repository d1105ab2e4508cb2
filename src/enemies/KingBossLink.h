#pragma once

class EnemyEntity;

/// The king met as a boss in his throne room while he exists: his constructor sets this and his
/// destructor clears it. His fairy struts beside him through it and the horns of his
/// proclamation look him up; the boss's own code lives with the bosses.
extern EnemyEntity* g_kingBoss;
