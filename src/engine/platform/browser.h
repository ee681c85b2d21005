#pragma once

#include <string>

#include "engine/events/reporter.h"

namespace engine {

// Opens a web address (http or https only) in the user's default browser: the desktop's
// opener is started directly, with the address as its one argument and no shell between,
// and is not waited for. Anything else, or an opener that cannot start, is reported on
// `report` and otherwise ignored.
void open_in_browser(const std::string& url, const Reporter& report);

// Whether `url` is one the browser opener accepts.
bool is_web_address(const std::string& url);

}  // namespace engine
