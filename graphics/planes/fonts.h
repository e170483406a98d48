// The 32 font slots.
#pragma once

int InitFonts();
int FreeFonts();
