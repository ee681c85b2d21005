#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What became of a safe write.
enum class WriteResult {
  written,
  // Written, the file that stood there kept beside it under the name with the suffix added.
  written_old_kept,
  // Not written: the file that stood there could not be kept beside it (another file holds
  // that name, or the folder takes no new file).
  old_not_kept,
  // Not a regular file, or one without its owner's write bit: the user's to keep.
  left_alone,
  // No room for the new text; the old file is as it was.
  no_room,
  // The path is a link in a loop of links (or one over 40 deep): there is nothing to write to.
  link_loop,
  // Anything else (no such folder, no right to write); the old file is as it was.
  failed,
};

// Replaces the file at `path` with `text` atomically (a new temporary file beside it, locked
// while it is written, then a rename); a link is followed to the file it names, which is
// written, existing or not. Where no temporary file can be made but the file itself may be
// written, it is rewritten in place. With a `keep_suffix`, the file there is first kept
// beside it under its name plus the suffix (an earlier copy of the same bytes is taken as
// it is), or nothing is written. A rewrite keeps the old file's owner and group where the
// writer may set them, and its mode with read and write for its owner always. `written_to`,
// when given, receives the file the link chain ends at (the path itself when it is no link;
// untouched for a loop or a broken chain). After a write, the temporary files that killed
// writers left beside it (plain files of this user's, unlocked, never through a link) are
// removed.
WriteResult write_file_safely(const std::filesystem::path& path, const std::string& text,
                              const std::string& keep_suffix = {},
                              std::filesystem::path* written_to = nullptr);

// Removes, beside the file `path` leads to, the temporary files killed writers left, under the
// same rules as after a write: what a start does before its first write.
void remove_write_leftovers(const std::filesystem::path& path);

}  // namespace engine
