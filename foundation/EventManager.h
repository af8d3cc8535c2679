#pragma once

#include <any>
#include <string>
#include <unordered_map>

#include "foundation/Singleton.h"
#include "platform/Delegate.h"

namespace Managers {

// A bus of named events. Listeners register under a name (exact, case-sensitive); triggering
// the name calls them in the order they were added, each with the same message. Everything is
// class-wide; the registry lives in the current instance, so a manager made afresh after a
// scene change starts empty.
class EventManager : public Kestrune::Core::Singleton<EventManager> {
  public:
    using Message = std::unordered_map<std::string, std::any>;
    using Listener = platform::Delegate<void(const Message&)>;

    EventManager() = default;
    // A copy made from a scene template starts with an empty registry of its own.
    EventManager(const EventManager& other) : Kestrune::Core::Singleton<EventManager>(other) {}

    // The same listener may be added more than once; it is then called once per addition.
    static void StartListening(const std::string& eventName, Listener listener);
    // Removes the last listener equal to `listener` (same object and method). Does nothing when
    // no manager is alive, the name is unknown or the listener is not there.
    static void StopListening(const std::string& eventName, const Listener& listener);
    // A listener's exception reaches the caller and the listeners after it are not called.
    static void TriggerEvent(const std::string& eventName, const Message& message);

    // Listeners under `eventName` (0 for a name never used).
    std::size_t ListenerCount(const std::string& eventName) const;

    std::string describe() const override;

  private:
    // An entry, once made, stays, possibly with an empty list.
    std::unordered_map<std::string, platform::MulticastDelegate<void(const Message&)>>
        eventDictionary;
};

}  // namespace Managers
