#include "foundation/EventManager.h"

namespace Managers {

void EventManager::StartListening(const std::string& eventName, Listener listener) {
    I().eventDictionary[eventName].add(std::move(listener));
}

void EventManager::StopListening(const std::string& eventName, const Listener& listener) {
    // Teardown code stops listening while scenes unload; it must not bring a manager back.
    EventManager* manager = Existing();
    if (!manager) return;
    auto it = manager->eventDictionary.find(eventName);
    if (it != manager->eventDictionary.end()) it->second.remove(listener);
}

void EventManager::TriggerEvent(const std::string& eventName, const Message& message) {
    EventManager& manager = I();
    auto it = manager.eventDictionary.find(eventName);
    if (it == manager.eventDictionary.end() || it->second.empty()) return;
    // A listener may register new names (the map may rehash) or end the manager; call a copy.
    const auto listeners = it->second;
    listeners.invoke(message);
}

std::size_t EventManager::ListenerCount(const std::string& eventName) const {
    auto it = eventDictionary.find(eventName);
    return it == eventDictionary.end() ? 0 : it->second.size();
}

std::string EventManager::describe() const {
    std::size_t listeners = 0;
    for (const auto& [name, list] : eventDictionary) listeners += list.size();
    return std::to_string(eventDictionary.size()) + " events, " + std::to_string(listeners) +
           " listeners";
}

}  // namespace Managers
