#pragma once

// What the game's fixed tables share: a check that their rows follow the values of their
// enumeration, and one field of every row as an array indexed by that value.

#include <array>
#include <cstddef>
#include <type_traits>

namespace quillorn::table {

// Whether each row's `member` has the value `first` plus the row's index.
template <class Row, std::size_t N, class Member>
constexpr bool in_value_order(const std::array<Row, N>& rows, Member Row::*member,
                              std::size_t first = 0) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].*member) != first + i) return false;
  }
  return true;
}

// `member` of every row, in row order.
template <class Row, std::size_t N, class Member>
constexpr std::array<Member, N> column(const std::array<Row, N>& rows, Member Row::*member) {
  std::array<Member, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = rows[i].*member;
  return values;
}

}  // namespace quillorn::table
