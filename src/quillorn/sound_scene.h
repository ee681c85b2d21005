#pragma once

#include <array>
#include <string_view>

namespace quillorn {

// The game's ten sounds: four pieces of music, then six effects.
enum class SoundScene : int {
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

// The read-only properties of one sound.
struct SoundSceneInfo {
  std::string_view filename;  // below "sounds/"
  std::string_view type;      // "bgm" (music) or "se" (effect)
  double volume_scale;        // applied to the base volume
  std::string_view title;
  std::string_view web_site_name;
  std::string_view web_site_url;
};

inline constexpr std::string_view DOVA_SYNDROME_URL = "https://dova-s.jp/";
inline constexpr std::string_view MAOUDAMASHII_URL = "https://maou.audio/";

inline constexpr std::array<SoundScene, 10> ALL_SOUND_SCENES{
    SoundScene::BGM_TITLE,    SoundScene::BGM_ABOVE_GROUND, SoundScene::BGM_UNDERGROUND,
    SoundScene::BGM_OVERVIEW, SoundScene::SE_FINISHED,      SoundScene::SE_GIVE_UP,
    SoundScene::SE_FOOTSTEP,  SoundScene::SE_RANK_IN,       SoundScene::SE_TRANSITION,
    SoundScene::SE_SELECTION};

inline constexpr std::string_view DOVA_SYNDROME = "DOVA-SYNDROME";
inline constexpr std::string_view MAOUDAMASHII = "魔王魂";

namespace detail {
constexpr std::string_view dova = DOVA_SYNDROME;
constexpr std::string_view maou = MAOUDAMASHII;
inline constexpr std::array<SoundSceneInfo, 10> SOUND_TABLE{{
    {"gambaro_no_theme.mp3", "bgm", 1.0, "がんばろうのテーマ", dova, DOVA_SYNDROME_URL},
    {"Clav_Dungeon.mp3", "bgm", 1.5, "Clav Dungeon", dova, DOVA_SYNDROME_URL},
    {"kodoku_na_seigi.mp3", "bgm", 1.5, "孤独な正義", dova, DOVA_SYNDROME_URL},
    {"maou_bgm_cyber13.mp3", "bgm", 1.0, "サイバー13", maou, MAOUDAMASHII_URL},
    {"eiko_no_fanfare.mp3", "se", 2.5, "栄光のファンファーレ", dova, DOVA_SYNDROME_URL},
    {"maou_se_jingle01.mp3", "se", 1.0, "ジングル01", maou, MAOUDAMASHII_URL},
    {"maou_se_sound_footstep02.mp3", "se", 2.0, "足音02", maou, MAOUDAMASHII_URL},
    {"maou_se_onepoint16.mp3", "se", 1.0, "ワンポイント16", maou, MAOUDAMASHII_URL},
    {"maou_se_onepoint15.mp3", "se", 1.0, "ワンポイント15", maou, MAOUDAMASHII_URL},
    {"maou_se_system46.mp3", "se", 0.5, "システム46", maou, MAOUDAMASHII_URL},
}};
}  // namespace detail

constexpr const SoundSceneInfo& info(SoundScene scene) {
  return detail::SOUND_TABLE[static_cast<int>(scene) - 1];
}

constexpr std::string_view filename(SoundScene scene) { return info(scene).filename; }
constexpr std::string_view type(SoundScene scene) { return info(scene).type; }
constexpr double volume_scale(SoundScene scene) { return info(scene).volume_scale; }
constexpr std::string_view title(SoundScene scene) { return info(scene).title; }
constexpr std::string_view web_site_name(SoundScene scene) { return info(scene).web_site_name; }
constexpr std::string_view web_site_url(SoundScene scene) { return info(scene).web_site_url; }
constexpr bool is_bgm(SoundScene scene) { return type(scene) == "bgm"; }

}  // namespace quillorn
