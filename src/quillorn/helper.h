#pragma once

namespace quillorn {

// 1 for a positive number, -1 for a negative one, 0 for zero.
template <class T>
constexpr int sign(T value) {
  return (T(0) < value) - (value < T(0));
}

}  // namespace quillorn
