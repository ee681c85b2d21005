#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/action_bindings.h"

namespace quillorn {

// The names of what a player can do, as the screens and the maze listen for them. A held key
// or direction repeats an action as "<name>-repeat".
namespace action {
inline constexpr const char* STEP_FORWARD = "step_forward";
inline constexpr const char* STEP_BACK = "step_back";
inline constexpr const char* TURN_LEFT = "turn_left";
inline constexpr const char* TURN_RIGHT = "turn_right";
inline constexpr const char* GIVE_UP = "give_up";
inline constexpr const char* PAUSE = "pause";
inline constexpr const char* CONFIRM = "confirm";
inline constexpr const char* MENU_UP = "menu_up";
inline constexpr const char* MENU_DOWN = "menu_down";
inline constexpr const char* MENU_LEFT = "menu_left";
inline constexpr const char* MENU_RIGHT = "menu_right";
inline constexpr const char* SHOW_RANKING = "show_ranking";
inline constexpr const char* SHOW_VERSION = "show_version";
inline constexpr const char* SHOW_CONTROLS = "show_controls";
inline constexpr const char* FULLSCREEN = "fullscreen";
}  // namespace action

// "<action>-repeat": what a held key or direction sends after its first press.
std::string repeat_of(std::string_view action);

// Where an action is listened for: a key may stand for two actions only if no scene listens
// for both.
enum class ActionContext { MAZE, SCREENS, EVERYWHERE };

struct ActionDefault {
  const char* action;
  ActionContext context;
  std::vector<std::string> keys;
  std::vector<engine::GamepadControl> buttons;
};

// Every action, in the order the player is shown them, with its default keys and controls.
const std::vector<ActionDefault>& action_defaults();
// Whether `action` is one of the table's.
bool is_action(std::string_view action);
// Whether two actions can be listened for in one scene.
bool share_a_scene(std::string_view action, std::string_view other);

// What the player bound otherwise than the defaults, by action: an action left out keeps its
// default keys or controls.
struct BindingChanges {
  std::map<std::string, std::vector<std::string>> keys;
  std::map<std::string, std::vector<engine::GamepadControl>> buttons;
  bool operator==(const BindingChanges&) const = default;
};

// Whether a key may be bound to an action: a key press the engine names, never Escape, which
// always quits.
bool is_bindable_key(std::string_view key);

// The other action that `key` (or, given as "pad-..." event name, a control) already stands for
// in a scene `action` is listened for in; none when it is free there.
std::optional<std::string> taken_by(const engine::ActionBindings& bindings, std::string_view action,
                                    std::string_view input);
// The changes with `action` bound to the one key, or the one control, `input` names (a key's
// event name, or a control's "pad-..." one) on its device; an action back at its default is no
// change.
BindingChanges with_binding(BindingChanges changes, const std::string& action,
                            const std::string& input);

// The bindings the game plays with: the defaults with the player's changes. A key or control
// the player gave one action is taken from any other action it shared a scene with, so no
// press ever means two things at once.
engine::ActionBindings bindings_with(const BindingChanges& changes);

}  // namespace quillorn
