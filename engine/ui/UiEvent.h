#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace eng::ui {

// A list of callbacks fired by a widget (a button's onClick, a slider's onValueChanged).
// Invoking works on a copy, so a listener may add or remove listeners, or hide its own widget.
template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Callback callback) {
    listeners_.push_back({++nextId_, std::move(callback)});
    return nextId_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // A throwing listener is logged and the others still run, as a throwing Update is.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy) {
      try {
        if (l.callback) l.callback(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("Exception in UI callback: ") + e.what());
      }
    }
  }

 private:
  struct Listener {
    int id;
    Callback callback;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 0;
};

}  // namespace eng::ui
