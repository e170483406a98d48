/* Defines one global int, zero at program start, without functions. */
int part;
