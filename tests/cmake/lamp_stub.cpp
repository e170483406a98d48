// The lamp is not built yet, says this file; LampLevel has been built meanwhile.
int LampLevel() { return 0; }
int LampColour() { return 0; }
