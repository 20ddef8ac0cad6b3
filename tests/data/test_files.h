// Real files on disk for the reader tests: a private temporary folder removed afterwards.
#pragma once

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

using cqtest::TempDir;
using cqtest::w1251;
