/*
 * Keeps the fixed data of each sound in one compile-time table and looks it up by enumerator. The
 * enumerators count from 1 and the rows follow the same order, so info() finds a row by plain
 * indexing, and the small accessors each read one field of it. A static_assert checks that order
 * when the code is built, and the list of all sounds is taken from the table, so it cannot drift
 * from the rows.
 */
#pragma once

#include <array>
#include <string_view>

#include "quillorn/tables.h"

namespace quillorn {

// The game's ten sounds: four pieces of music, then six effects.
enum class SoundScene : int {
  // The numbering starts at 1 and has no gaps, which the lookup in info() depends on: a value is
  // its row's index plus one.
  BGM_TITLE = 1,
  BGM_ABOVE_GROUND = 2,
  BGM_UNDERGROUND = 3,
  BGM_OVERVIEW = 4,
  SE_FINISHED = 5,
  SE_GIVE_UP = 6,
  SE_FOOTSTEP = 7,
  SE_RANK_IN = 8,
  SE_TRANSITION = 9,
  SE_SELECTION = 10,
};

// Named once here and shared by the rows, so a changed address or name is edited in one place.
inline constexpr std::string_view DOVA_SYNDROME_URL = "https://dova-s.jp/";
inline constexpr std::string_view MAOUDAMASHII_URL = "https://maou.audio/";
inline constexpr std::string_view DOVA_SYNDROME = "DOVA-SYNDROME";
inline constexpr std::string_view MAOUDAMASHII = "魔王魂";

// The read-only properties of one sound.
struct SoundSceneInfo {
  // Repeats the row's position as a value, which lets the order be checked and the list of sounds
  // be built from the table.
  SoundScene scene;
  std::string_view filename;  // below "sounds/"
  std::string_view type;      // "bgm" (music) or "se" (effect)
  // A factor, not a level: with a base volume of 0.4, a scale of 2.5 gives 1.0 and a scale of 0.5
  // gives 0.2.
  double volume_scale;        // applied to the base volume
  std::string_view title;
  std::string_view web_site_name;
  std::string_view web_site_url;
};

// Every sound, one row each in the order of the values: a new sound is its enumerator, its
// row and its file.
inline constexpr std::array SOUND_TABLE{
    SoundSceneInfo{SoundScene::BGM_TITLE, "gambaro_no_theme.mp3", "bgm", 1.0, "がんばろうのテーマ",
                   DOVA_SYNDROME, DOVA_SYNDROME_URL},
    SoundSceneInfo{SoundScene::BGM_ABOVE_GROUND, "Clav_Dungeon.mp3", "bgm", 1.5, "Clav Dungeon",
                   DOVA_SYNDROME, DOVA_SYNDROME_URL},
    SoundSceneInfo{SoundScene::BGM_UNDERGROUND, "kodoku_na_seigi.mp3", "bgm", 1.5, "孤独な正義",
                   DOVA_SYNDROME, DOVA_SYNDROME_URL},
    SoundSceneInfo{SoundScene::BGM_OVERVIEW, "maou_bgm_cyber13.mp3", "bgm", 1.0, "サイバー13",
                   MAOUDAMASHII, MAOUDAMASHII_URL},
    SoundSceneInfo{SoundScene::SE_FINISHED, "eiko_no_fanfare.mp3", "se", 2.5,
                   "栄光のファンファーレ", DOVA_SYNDROME, DOVA_SYNDROME_URL},
    SoundSceneInfo{SoundScene::SE_GIVE_UP, "maou_se_jingle01.mp3", "se", 1.0, "ジングル01",
                   MAOUDAMASHII, MAOUDAMASHII_URL},
    SoundSceneInfo{SoundScene::SE_FOOTSTEP, "maou_se_sound_footstep02.mp3", "se", 2.0, "足音02",
                   MAOUDAMASHII, MAOUDAMASHII_URL},
    SoundSceneInfo{SoundScene::SE_RANK_IN, "maou_se_onepoint16.mp3", "se", 1.0, "ワンポイント16",
                   MAOUDAMASHII, MAOUDAMASHII_URL},
    SoundSceneInfo{SoundScene::SE_TRANSITION, "maou_se_onepoint15.mp3", "se", 1.0, "ワンポイント15",
                   MAOUDAMASHII, MAOUDAMASHII_URL},
    SoundSceneInfo{SoundScene::SE_SELECTION, "maou_se_system46.mp3", "se", 0.5, "システム46",
                   MAOUDAMASHII, MAOUDAMASHII_URL},
};
// Without this check, two swapped rows would still build, and info() would quietly return the file
// and volume of the wrong sound.
static_assert(table::in_value_order(SOUND_TABLE, &SoundSceneInfo::scene, 1),
              "one row per sound, in the order of the values (from 1)");

// Taken from the scene column, so a new row appears here without a second list to keep up.
inline constexpr auto ALL_SOUND_SCENES = table::column(SOUND_TABLE, &SoundSceneInfo::scene);

// Expects one of the named enumerators, as the index is not checked: SE_FOOTSTEP is 7 and reads
// row 6, while a value of 0 would fall outside the table. The reference is to the constant table,
// so it stays valid for the whole run.
constexpr const SoundSceneInfo& info(SoundScene scene) {
  return SOUND_TABLE[static_cast<int>(scene) - 1];
}

constexpr std::string_view filename(SoundScene scene) { return info(scene).filename; }
constexpr std::string_view type(SoundScene scene) { return info(scene).type; }
constexpr double volume_scale(SoundScene scene) { return info(scene).volume_scale; }
constexpr std::string_view title(SoundScene scene) { return info(scene).title; }
constexpr std::string_view web_site_name(SoundScene scene) { return info(scene).web_site_name; }
constexpr std::string_view web_site_url(SoundScene scene) { return info(scene).web_site_url; }
// Compares the characters of the type, so a row has to spell "bgm" exactly; a different spelling
// would make its music count as an effect.
constexpr bool is_bgm(SoundScene scene) { return type(scene) == "bgm"; }

}  // namespace quillorn
