#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A capture for tests and state dumps that holds at least the last `capacity` items and at
// most a quarter more: the oldest are dropped in batches, so a long run neither grows
// without bound nor shifts the whole capture on every item.
template <class T>
class BoundedCapture {
  public:
    explicit BoundedCapture(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

    void push(T item) {
        if (items_.size() >= capacity_ + capacity_ / 4)
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(
                                                              items_.size() - capacity_ + 1));
        items_.push_back(std::move(item));
    }
    const std::vector<T>& items() const { return items_; }
    const T& back() const { return items_.back(); }
    void clear() { items_.clear(); }

  private:
    std::size_t capacity_;
    std::vector<T> items_;
};

}  // namespace engine
