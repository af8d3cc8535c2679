#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Listeners of one notification, removable by the id that add() returns. Ids are unique
// across all lists, so a service with several lists can offer one remove call. A listener
// may add or remove listeners while it runs: one added then hears the next notification,
// one removed is not called any more.
template <class... Args>
class ListenerList {
  public:
    using Fn = std::function<void(Args...)>;

    int add(Fn fn) {
        static std::atomic<int> nextId{1};
        const int id = nextId++;
        entries_.emplace_back(id, std::make_shared<Fn>(std::move(fn)));
        return id;
    }
    bool remove(int id) {
        return std::erase_if(entries_, [id](const auto& e) { return e.first == id; }) > 0;
    }
    bool empty() const { return entries_.empty(); }

    template <class... CallArgs>
    void notify(const CallArgs&... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& [id, fn] : snapshot)
            if (contains(id)) (*fn)(args...);
    }

  private:
    bool contains(int id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const auto& e) { return e.first == id; });
    }

    std::vector<std::pair<int, std::shared_ptr<Fn>>> entries_;
};

}  // namespace engine
