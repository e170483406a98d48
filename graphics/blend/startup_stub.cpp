// Start-up services of the blend subsystem; the tables and the generator are not built yet.
#include "graphics/blend/random.h"
#include "graphics/blend/tables.h"

int InitTables() { return 1; }
int FreeTables() { return 1; }
void SeedRandom(uint32_t) {}
