// The program's own loop, compiled in without its main, so tests can drive it.
#define VUREL_NO_MAIN
#include "../../main.cpp"
