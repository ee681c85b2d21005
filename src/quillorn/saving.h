#pragma once

namespace quillorn {

// Where the game keeps its settings, best times and preferences: in the files of the folder
// it runs in, or nowhere (a player without a folder for them plays on without saving).
enum class Saving { to_files, nowhere };

}  // namespace quillorn
