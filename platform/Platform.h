#pragma once

// The platform kinds the game reaches, each behind its own interface header. The engine
// installs one implementation of each before the first scene loads; tests may swap them.

namespace platform {

class Scenes;
class Time;
class Screen;
class Input;
class Physics;
class Tweens;
class Routines;
class UiSystem;
class Audio;
class SaveStore;
class Log;
class Random;
class RemoteConfig;
class Analytics;
class Adverts;
class AppEvents;
class Haptics;
class DebugConsole;
class CameraRig;
class Os;
class Assets;
class Application;
class StateSections;
class Autoplay;

struct Services {
    Scenes* scenes = nullptr;
    Time* time = nullptr;
    Screen* screen = nullptr;
    Input* input = nullptr;
    Physics* physics = nullptr;
    Tweens* tweens = nullptr;
    Routines* routines = nullptr;
    UiSystem* ui = nullptr;
    Audio* audio = nullptr;
    SaveStore* saveStore = nullptr;
    Log* log = nullptr;
    Random* random = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    Analytics* analytics = nullptr;
    Adverts* adverts = nullptr;
    AppEvents* appEvents = nullptr;
    Haptics* haptics = nullptr;
    DebugConsole* debugConsole = nullptr;
    CameraRig* cameraRig = nullptr;
    Os* os = nullptr;
    Assets* assets = nullptr;
    Application* application = nullptr;
    StateSections* stateSections = nullptr;
    Autoplay* autoplay = nullptr;
};

// The services in force. Returns a reference so the engine (or a test) can install them.
Services& services();

}  // namespace platform
