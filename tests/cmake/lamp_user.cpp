// A user of the lamp.
int LampLevel();
int Brightness() { return LampLevel() * 2; }
