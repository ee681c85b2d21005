// Compiled apart from the other sources: Xlib's header defines macros (Status, Bool, None)
// that would clash with names in them.
#include "engine/platform/x11_event_guard.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

// Xlib's hook for extensions, declared in its internal header, whose macros (min, max, Data)
// would clash with the standard library's names.
extern "C" Bool (*XESetWireToEvent(Display*, int, Bool (*)(Display*, XEvent*, xEvent*)))(Display*,
                                                                                         XEvent*,
                                                                                         xEvent*);

namespace engine {

namespace {

bool is_key_or_button(const XEvent& event) {
  return event.type == KeyPress || event.type == KeyRelease || event.type == ButtonPress ||
         event.type == ButtonRelease;
}

// What a press and its release share: the key's code, or the button's number apart from it.
unsigned stroke_of(const XEvent& event) {
  return event.type == KeyPress || event.type == KeyRelease ? event.xkey.keycode
                                                            : 0x1000 + event.xbutton.button;
}

// What reads Xlib's queue may itself take long enough for the server to send more (SDL reads
// on while events wait): past this length, input is turned away as it arrives from the
// server, before it joins the queue, whatever reads it.
constexpr int QUEUE_LIMIT = 4 * X11EventGuard::BUDGET;

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The admission at the door: Xlib's own conversions, and what was turned away, per key or
// button, so that a release whose press never got in stays out too. One display: the game's.
struct Door {
  Display* display = nullptr;
  unsigned escape_keycode = 0;
  std::array<WireToEvent, LASTEvent> convert{};
  std::map<unsigned, bool> press_turned_away;
};

Door& door() {
  static Door instance;
  return instance;
}

Bool admit_from_wire(Display* display, XEvent* event, xEvent* wire) {
  Door& d = door();
  const int type = wire->u.u.type & 0x7f;
  if (!d.convert[type](display, event, wire)) return False;
  if (display != d.display) return True;
  if (type == KeyRelease || type == ButtonRelease) {
    // A release is let in unless its press was turned away: no key may stick.
    bool& away = d.press_turned_away[stroke_of(*event)];
    return !std::exchange(away, false);
  }
  if (QLength(display) < QUEUE_LIMIT) {
    if (type == KeyPress || type == ButtonPress) d.press_turned_away[stroke_of(*event)] = false;
    return True;
  }
  if (type == KeyPress && event->xkey.keycode == d.escape_keycode) return True;  // a way out
  if (type == KeyPress || type == ButtonPress) d.press_turned_away[stroke_of(*event)] = true;
  return False;
}

void guard_the_door(Display* display, unsigned escape_keycode) {
  Door& d = door();
  if (d.display) return;
  d.display = display;
  d.escape_keycode = escape_keycode;
  for (const int type : {KeyPress, KeyRelease, ButtonPress, ButtonRelease, MotionNotify}) {
    d.convert[type] = XESetWireToEvent(display, type, admit_from_wire);
  }
}

}  // namespace

X11EventGuard::X11EventGuard(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  Display* display = info.info.x11.display;
  display_ = display;
  escape_keycode_ = XKeysymToKeycode(display, XK_Escape);
  close_atom_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
  guard_the_door(display, escape_keycode_);
}

void X11EventGuard::compact() {
  auto* display = static_cast<Display*>(display_);
  if (!display || XEventsQueued(display, QueuedAfterReading) <= BUDGET) return;
  std::vector<XEvent> events;
  while (XEventsQueued(display, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    events.push_back(event);
  }

  const auto is_way_out = [&](const XEvent& event) {
    return (event.type == KeyPress && event.xkey.keycode == escape_keycode_) ||
           (event.type == ClientMessage && event.xclient.format == 32 &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == close_atom_);
  };

  std::vector<bool> kept(events.size(), true);
  // Only the latest pointer motion counts, per window.
  std::map<Window, std::size_t> latest_motion;
  // Per key or button: held down now (as far as this queue shows), and whether its press was
  // dropped, so that its release goes too.
  std::map<unsigned, bool> held;
  std::map<unsigned, bool> press_dropped;
  int let_through = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const XEvent& event = events[i];
    if (event.type == MotionNotify) {
      if (const auto it = latest_motion.find(event.xmotion.window); it != latest_motion.end()) {
        kept[it->second] = false;
      }
      latest_motion[event.xmotion.window] = i;
    } else if (event.type == GenericEvent) {
      // An extension's (XInput's raw motion, touch): its data lives in Xlib until the next
      // event is read and cannot be put back safely. Only a flood comes this way.
      kept[i] = false;
    } else if (is_way_out(event)) {
      kept[i] = false;  // put first, below
    } else if (is_key_or_button(event)) {
      const unsigned stroke = stroke_of(event);
      const bool press = event.type == KeyPress || event.type == ButtonPress;
      if (press && event.type == KeyPress && held[stroke]) {
        kept[i] = false;  // a held key's repeat
      } else if (press && let_through >= BUDGET) {
        kept[i] = false;
        press_dropped[stroke] = true;
      } else if (!press && press_dropped[stroke]) {
        kept[i] = false;
        press_dropped[stroke] = false;
      } else {
        ++let_through;
        if (press) press_dropped[stroke] = false;
      }
      held[stroke] = press;
    }
  }

  // XPutBackEvent puts an event at the head: the kept ones newest first, then the ways out.
  for (std::size_t i = events.size(); i-- > 0;) {
    if (kept[i]) XPutBackEvent(display, &events[i]);
  }
  for (std::size_t i = events.size(); i-- > 0;) {
    if (is_way_out(events[i])) XPutBackEvent(display, &events[i]);
  }
}

}  // namespace engine
