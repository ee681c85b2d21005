#pragma once

#include <filesystem>
#include <optional>

namespace quillorn {

// Where the game keeps its settings, best times and preferences: in the files of the folder
// it runs in, or nowhere (a player without a folder for them plays on without saving).
enum class Saving { to_files, nowhere };

// The player's own folder for the game, as the launcher finds it: quillorn under
// $XDG_DATA_HOME when that names a folder absolutely, else under ~/.local/share; none
// without either. The launcher runs the game in it; the player's own music goes into its
// sounds folder.
std::optional<std::filesystem::path> player_data_folder();

}  // namespace quillorn
