#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

using EventHandler = std::function<void()>;
// One registration of a handler, as accept returns it.
using HandlerId = unsigned long;

// Event handlers keyed by (owner, event name). An owner holds at most one handler per event.
class Messenger {
 public:
  // Registers `handler` for `event` on behalf of `owner` (never dereferenced, only compared);
  // replaces that owner's earlier handler for the same event. The id names this registration
  // alone: a later accept of the same owner and event is another.
  HandlerId accept(const void* owner, const std::string& event, EventHandler handler);
  // Removes the handler `id` registered, if it is still registered.
  void withdraw(HandlerId id);
  // Whether the handler `id` registered is still registered.
  bool is_registered(HandlerId id) const;
  // Removes only `owner`'s handler for `event`.
  void ignore(const void* owner, const std::string& event);
  // Removes every handler of `owner`.
  void ignore_all(const void* owner);
  bool is_accepting(const void* owner, const std::string& event) const;
  // The events `owner` has a handler for, in the order they were registered.
  std::vector<std::string> events_of(const void* owner) const;
  // Calls every handler of `event` in the order they were registered. Handlers may accept
  // and ignore freely; one removed by an earlier handler of the same send is not called.
  void send(const std::string& event);

 private:
  struct Entry {
    const void* owner;
    std::string event;
    EventHandler handler;
    unsigned long serial;
  };
  std::vector<Entry> entries_;
  unsigned long next_serial_ = 0;
};

}  // namespace engine
