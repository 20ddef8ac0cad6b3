/*
 * Passes each event to the installed observer, or drops it.
 */
#include "data/read_observer.h"

ReadObserver* readObserver = nullptr;
long lastTokenOffset = -1;

void noteRead(const ReadEvent& event) {
    if (readObserver) readObserver->notice(event);
}
