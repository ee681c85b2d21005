#pragma once

#include <functional>
#include <string>

namespace engine {

// The libraries the game loads that print on their own (ALSA, libwayland, the MP3 decoder),
// made to tell the game instead, so that the player reads the game's one line naming the
// file or the device, with the library's words as its reason.

enum class Library { alsa, wayland };

// Hands ALSA's and libwayland's messages to the game from now on, for the whole process (the
// libraries are looked for at run time; one not installed has nothing to say). Idempotent.
void take_over_library_messages();

// The library's last message since the previous call, without its file and line; empty when
// it said nothing.
std::string take_library_message(Library library);

// A library's message as the game quotes it: its first line, without the place in the
// library's sources and its level ("[file.c:12] error: ", "Warning: ").
std::string plain_library_line(std::string text);

// Runs `work` with what it writes to stderr (the process's file descriptor 2, which C
// libraries write to directly) kept off it, and gives back the first line written, if any,
// without the library's place and level words.
// For calls into libraries that offer no handler of their own; only the calling thread's
// work is meant, so it is kept short.
std::string first_line_written_to_stderr(const std::function<void()>& work);

}  // namespace engine
