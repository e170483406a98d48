// The lookup tables built once at start-up and read by every blit.
#pragma once

int InitTables();
int FreeTables();
