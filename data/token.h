// The token reader shared by the configuration, creature and question files.
#pragma once

#include <cstdio>

// Reads the next token of `file` into `buffer` (room for maxChars characters and a zero) and
// returns `buffer`. An empty token means the file ended before a token began.
char* readToken(char* buffer, FILE* file, int maxChars);
