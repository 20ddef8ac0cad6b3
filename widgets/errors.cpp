/*
 * Keeps one handler for the whole program; it is never null, so reportFrameworkError() calls it
 * without a test.
 */
#include "widgets/errors.h"

#include <cstdio>

namespace {

void printToStderr(const char* message) {
    std::fprintf(stderr, "%s\n", message);
}

FrameworkErrorHandler currentHandler = printToStderr;

}  // namespace

void setFrameworkErrorHandler(FrameworkErrorHandler handler) {
    currentHandler = handler != nullptr ? handler : printToStderr;
}

void reportFrameworkError(const char* message) {
    currentHandler(message);
}
