/*
 * Sequences the background driver load and the shader compiler's warm-up through one hidden Start
 * object. The load must be finished before the warm-up is considered, and an unset warm-up makes
 * the later calls do nothing.
 */
#include "frontend/window/GraphicsDriver.h"

#include <future>

#include "frontend/headless/LaunchTrace.h"
#include "frontend/window/GraphicsLibraries.h"
#include "frontend/window/LeakSuppressions.h"
#include "frontend/window/ShaderCompilerWarmup.h"

struct GraphicsDriver::Start {
    std::future<void> loading;
    std::unique_ptr<ShaderCompilerWarmup> warmup;  // until the first swap
};

GraphicsDriver::GraphicsDriver() : start_(std::make_unique<Start>()) {
    LeakSuppressions::keepGraphicsLibrariesLoaded();
}

GraphicsDriver::~GraphicsDriver() = default;

void GraphicsDriver::startLoading() {
    start_->loading = GraphicsLibraries::loadInBackground();
}

void GraphicsDriver::videoStarted() {
    // Without startLoading() the future is invalid, and waiting on it would be undefined.
    if (start_->loading.valid()) start_->loading.wait();
    LaunchTrace::mark("driver-loaded");
    if (ShaderCompilerWarmup::worthwhile())
        start_->warmup = std::make_unique<ShaderCompilerWarmup>();
}

void GraphicsDriver::firstFrameShown() {
    if (start_->warmup) start_->warmup->release();
}

void GraphicsDriver::stop() {
    start_->warmup.reset();
}
