#include "engine/events/reporter.h"

#include <iostream>

namespace engine {

void Reporter::operator()(std::string_view line) const {
  std::cerr << (prefix_ + std::string(line) + '\n');  // unbuffered: out at once
}

}  // namespace engine
