#include "frontend/window/GraphicsDriver.h"

#include "frontend/headless/LaunchTrace.h"

// In the browser the page's WebGL is the driver: it is there before the game starts, and its
// shaders compile the browser's own way. Nothing is loaded or warmed here.
struct GraphicsDriver::Start {};

GraphicsDriver::GraphicsDriver() = default;
GraphicsDriver::~GraphicsDriver() = default;

void GraphicsDriver::startLoading() {}

void GraphicsDriver::videoStarted() {
    LaunchTrace::mark("driver-loaded");
}

void GraphicsDriver::firstFrameShown() {}

void GraphicsDriver::stop() {}
