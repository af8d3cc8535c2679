/*
 * Chooses std::launch::async, so start() hands back its future without waiting.
 */
#include "frontend/window/StartupWork.h"

#include "engine/ThreadCensus.h"

std::launch StartupWork::launch() {
    return std::launch::async;
}

void StartupWork::nameThread(const char* name) {
    engine::ThreadCensus::name(name);
}
