#pragma once

namespace engine {

// The width / height of the area the 2D screens are designed in, and of the view the lens's
// field of view is given for: the largest rectangle of this shape centred in the window.
inline constexpr double DESIGN_ASPECT = 4.0 / 3.0;

}  // namespace engine
