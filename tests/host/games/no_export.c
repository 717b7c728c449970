/* A library that is not a game program: it exports no ZP_GetInterface. */
int NotAGame(void) { return 1; }
