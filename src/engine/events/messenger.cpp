/*
 * Keeps all registrations in one list, searched linearly, and gives each a serial number that
 * serves as its id. Sending an event first notes the serials of the matching entries, then looks
 * each one up again just before calling it, so handlers can change the list while it is being
 * worked through.
 */
#include "engine/events/messenger.h"

#include <algorithm>

namespace engine {

HandlerId Messenger::accept(const void* owner, const std::string& event, EventHandler handler) {
  for (auto& entry : entries_) {
    if (entry.owner == owner && entry.event == event) {
      entry.handler = std::move(handler);
      // The entry keeps its place in the calling order but gets a new serial, so the old id no
      // longer matches and cannot withdraw the new handler.
      entry.serial = next_serial_++;
      return entry.serial;
    }
  }
  // Serials start at 0, so 0 is a valid id and cannot stand for "no handler".
  entries_.push_back(Entry{owner, event, std::move(handler), next_serial_++});
  return entries_.back().serial;
}

void Messenger::withdraw(HandlerId id) {
  std::erase_if(entries_, [&](const Entry& e) { return e.serial == id; });
}

void Messenger::ignore(const void* owner, const std::string& event) {
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.event == event; });
}

void Messenger::ignore_all(const void* owner) {
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

bool Messenger::is_registered(HandlerId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.serial == id; });
}

bool Messenger::is_accepting(const void* owner, const std::string& event) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.owner == owner && e.event == event; });
}

std::vector<std::string> Messenger::events_of(const void* owner) const {
  std::vector<std::string> events;
  for (const Entry& e : entries_) {
    if (e.owner == owner) events.push_back(e.event);
  }
  return events;
}

void Messenger::send(const std::string& event) {
  // Serials identify each registration, so a handler replaced or removed meanwhile is skipped.
  std::vector<unsigned long> serials;
  // A handler accepted during this send is not in the list of serials and first hears the next
  // send.
  for (const auto& entry : entries_) {
    if (entry.event == event) serials.push_back(entry.serial);
  }
  for (unsigned long serial : serials) {
    // Searched afresh each time, since the previous handler may have added or erased entries and
    // so invalidated any iterator.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.serial == serial; });
    if (it == entries_.end()) continue;
    EventHandler handler = it->handler;  // a copy: the handler may remove itself
    handler();
  }
}

}  // namespace engine
