// Opening the data files: fopen of a program path, reported to a reader's observer.
#pragma once

#include <cstdio>

#include "base/paths.h"

// fopen of resolvePath(path); a folder counts as absent.
FILE* openDataFile(const char* path, const char* mode);
