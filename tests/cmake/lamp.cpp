// The lamp, built.
int LampLevel() { return 7; }
int LampCount() { return 1; }
