#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a game controller offers, as SDL's game-controller interface names it; the left stick
// counts as the D-pad.
enum class GamepadControl { dpad_up, dpad_down, dpad_left, dpad_right, a, b, x, y, back, start };

inline constexpr GamepadControl ALL_GAMEPAD_CONTROLS[] = {
    GamepadControl::dpad_up,    GamepadControl::dpad_down, GamepadControl::dpad_left,
    GamepadControl::dpad_right, GamepadControl::a,         GamepadControl::b,
    GamepadControl::x,          GamepadControl::y,         GamepadControl::back,
    GamepadControl::start};

// A control's name as a settings file spells it: "dpad_up", "a", "start" ...
std::string_view control_name(GamepadControl control);
// The control a settings file's name stands for; none for any other text.
std::optional<GamepadControl> control_named(std::string_view name);
// The event a control's press gives: "pad-" and its name ("pad-a", "pad-dpad_up").
std::string pad_event_name(GamepadControl control);

// Whether `name` is one the engine gives a key press: a key's own name ("w", "arrow_up",
// "enter", "f11") after any held modifiers in the engine's order ("shift-", "control-",
// "alt-", "meta-"); never a release ("-up") or a repeat ("-repeat").
bool is_key_event_name(std::string_view name);
// The key's name without its modifier prefixes: "alt-enter" gives "enter".
std::string_view unmodified_key(std::string_view name);
// Whether `key` (a name without prefixes) is a modifier key itself: "shift", "control", "alt",
// "meta".
bool is_modifier_key(std::string_view key);

}  // namespace engine
