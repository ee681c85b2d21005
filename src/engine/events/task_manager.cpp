/*
 * Keeps tasks in one vector in the order they were added, and step runs those that are due.
 * Removal only clears a task's alive flag; the entry stays until step erases the dead ones after
 * its loop, so lookups have to check the flag.
 */
#include "engine/events/task_manager.h"

#include <algorithm>

namespace engine {

TaskId TaskManager::add(const std::string& name, TaskFunction fn) {
  tasks_.push_back(std::make_shared<Task>(Task{name, std::move(fn), 0.0, true, ++next_id_}));
  return next_id_;
}

TaskId TaskManager::do_method_later(double delay, const std::string& name,
                                    std::function<void()> fn) {
  auto once = [fn = std::move(fn)] {
    fn();
    return TaskStatus::done;
  };
  // The wake time is absolute: asked at frame time 10.0 with a delay of 0.5, it is 10.5, and
  // earlier steps pass the task by.
  tasks_.push_back(std::make_shared<Task>(
      Task{name, std::move(once), clock_.get_frame_time() + delay, true, ++next_id_}));
  return next_id_;
}

void TaskManager::withdraw(TaskId id) {
  for (auto& task : tasks_) {
    if (task->id == id) task->alive = false;
  }
}

void TaskManager::remove(const std::string& name) {
  for (auto& task : tasks_) {
    if (task->name == name) task->alive = false;
  }
}

bool TaskManager::is_live(TaskId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& task) { return task->alive && task->id == id; });
}

bool TaskManager::has_task(const std::string& name) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& task) { return task->alive && task->name == name; });
}

std::vector<std::string> TaskManager::task_names() const {
  std::vector<std::string> names;
  for (const auto& task : tasks_) {
    if (task->alive) names.push_back(task->name);
  }
  return names;
}

void TaskManager::step() {
  // A snapshot, so that tasks may add or remove tasks while this step runs.
  const auto snapshot = tasks_;
  const double now = clock_.get_frame_time();
  for (const auto& task : snapshot) {
    // The flag is read here, not when the snapshot is taken: a task removed by an earlier one in
    // this step no longer runs.
    if (!task->alive || task->wake_time > now) continue;
    if (task->fn() == TaskStatus::done) task->alive = false;
  }
  std::erase_if(tasks_, [](const auto& task) { return !task->alive; });
}

}  // namespace engine
