/*
 * Records the id of each handler and task as it is registered, and withdraws them by id on
 * clearing. Each registration first prunes ids that are no longer live, so the lists stay short.
 */
#include "engine/events/handler_scope.h"

namespace engine {

void HandlerScope::forget_gone() {
  std::erase_if(handlers_, [this](HandlerId id) { return !messenger_.is_registered(id); });
  std::erase_if(task_ids_, [this](TaskId id) { return !tasks_.is_live(id); });
}

void HandlerScope::accept(const std::string& event, EventHandler handler) {
  forget_gone();
  // If this replaces an earlier handler of the same owner and event, the old id stays listed until
  // the next pruning; withdrawing it matches nothing.
  handlers_.push_back(messenger_.accept(owner_, event, std::move(handler)));
}

void HandlerScope::add_task(const std::string& name, TaskFunction fn) {
  forget_gone();
  task_ids_.push_back(tasks_.add(name, std::move(fn)));
}

void HandlerScope::do_method_later(double delay, const std::string& name,
                                   std::function<void()> fn) {
  forget_gone();
  task_ids_.push_back(tasks_.do_method_later(delay, name, std::move(fn)));
}

void HandlerScope::clear() {
  for (HandlerId id : handlers_) messenger_.withdraw(id);
  for (TaskId id : task_ids_) tasks_.withdraw(id);
  handlers_.clear();
  task_ids_.clear();
}

}  // namespace engine
