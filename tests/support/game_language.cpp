// Every tier runs in the game's own language, whatever the machine's locale says: the tests
// hold the texts to Japanese as the game words them, and choose another language where they
// test one.
#include <cstdlib>
#include <initializer_list>

namespace {

const bool in_the_games_language = [] {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", "C.UTF-8", 1);
  return true;
}();

}  // namespace
