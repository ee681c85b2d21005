#pragma once

#include <string>
#include <vector>

#include "engine/events/messenger.h"
#include "engine/events/task_manager.h"

namespace engine {

// The event handlers and tasks one object registers, removed when it goes: a handler or a
// delayed task then never outlives the object its function refers to. Handlers are keyed by
// the scope's owner (an owner holds one handler per event, see Messenger); removing what the
// scope registered leaves a later registration of the same owner and event alone. The
// messenger and the task manager must outlive the scope.
class HandlerScope {
 public:
  // `owner` keys the handlers in the messenger; null: the scope itself.
  HandlerScope(Messenger& messenger, TaskManager& tasks, const void* owner = nullptr)
      : messenger_(messenger), tasks_(tasks), owner_(owner ? owner : this) {}
  ~HandlerScope() { clear(); }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

  const void* owner() const { return owner_; }
  // As Messenger::accept, under the scope's owner.
  void accept(const std::string& event, EventHandler handler);
  // Removes the owner's handler for `event`, whoever registered it.
  void ignore(const std::string& event) const { messenger_.ignore(owner_, event); }
  // As TaskManager::add and do_method_later.
  void add_task(const std::string& name, TaskFunction fn);
  void do_method_later(double delay, const std::string& name, std::function<void()> fn);
  // Removes every handler and task this scope registered that is still there.
  void clear();

 private:
  // Drops the ids of what has gone meanwhile (replaced, ignored, done), so that a scope that
  // registers again and again holds only what is live.
  void forget_gone();

  Messenger& messenger_;
  TaskManager& tasks_;
  const void* owner_;
  std::vector<HandlerId> handlers_;
  std::vector<TaskId> task_ids_;
};

}  // namespace engine
