#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/clock_object.h"

namespace engine {

enum class TaskStatus { cont, done };
using TaskFunction = std::function<TaskStatus()>;
// One task, as add and do_method_later return it.
using TaskId = unsigned long;

// Named per-frame tasks and one-shot delayed tasks, run in the order they were added.
class TaskManager {
 public:
  // `clock` must outlive the manager; it supplies the time for delayed tasks.
  explicit TaskManager(const ClockObject& clock) : clock_(clock) {}

  // Runs `fn` once per frame, from the next step on, until it returns done or is removed.
  TaskId add(const std::string& name, TaskFunction fn);
  // Runs `fn` once, on the first step at least `delay` seconds of frame time from now.
  TaskId do_method_later(double delay, const std::string& name, std::function<void()> fn);
  // Removes every task of that name; safe to call from inside a task.
  void remove(const std::string& name);
  // Removes the one task `id` names, if it is still live; safe to call from inside a task.
  void withdraw(TaskId id);
  // Whether the task `id` names is still live.
  bool is_live(TaskId id) const;
  bool has_task(const std::string& name) const;
  // The names of the live tasks, in the order they run.
  std::vector<std::string> task_names() const;
  // Runs every live task that is due. Tasks added meanwhile wait for the next step.
  void step();

 private:
  struct Task {
    std::string name;
    TaskFunction fn;
    double wake_time = 0.0;
    bool alive = true;
    TaskId id = 0;
  };
  const ClockObject& clock_;
  std::vector<std::shared_ptr<Task>> tasks_;
  TaskId next_id_ = 0;
};

}  // namespace engine
