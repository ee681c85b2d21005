#pragma once

// Every text the game shows, by screen, worded as the game words them; the sounds' titles and
// their sites are in their own table (sound_scene.h).

#include <string>
#include <string_view>

namespace quillorn {

// Every screen that waits for Enter.
inline constexpr const char* PRESS_ENTER = "[Enter] キーを押してください";

// Playing: the keys, the compass's caption.
inline constexpr const char* PLAYING_KEYS =
    "[↑] / [↓]: 進む / バック\n"
    "[←] / [→]: 向きを変える\n"
    "[G]: ギブアップ\n"
    "[Esc]: 終了";
inline constexpr const char* GOAL_DIRECTION = "ゴールの方向";
// The credit panel's two lines for the music playing.
inline std::string music_title_line(std::string_view title) {
  return "BGM: 『" + std::string(title) + "』";
}
inline std::string music_site_line(std::string_view site_name, std::string_view url) {
  return "「" + std::string(site_name) + "」 " + std::string(url);
}

// The menu (the size's caption is the ranking's too).
inline constexpr const char* MAP_SIZE_CAPTION = "迷路のサイズ";
inline constexpr const char* HINTS_EXPLAINED =
    "ヒントあり： ゴールの方向を表示、一度通った床の色が変わる、外側の壁の模様が違う。";
inline constexpr const char* BGM_VOLUME_CAPTION = "BGM の音量";
inline constexpr const char* MENU_KEYS =
    "[↑] / [↓]: 項目の移動\n"
    "[←] / [→]: 項目の変更\n"
    "[R]: ランキング表示\n"
    "[V]: バージョン情報\n"
    "[Enter]: ゲーム開始\n"
    "[Esc]: 終了";

// The version screen.
inline constexpr const char* CLICK_THE_SCREEN = "画面をクリックしてください";

// The messages between scenes.
inline constexpr const char* CREATING_MAP = "迷路を作成しています\nしばらくお待ちください...";
inline std::string time_taken_sentence(const std::string& time) {
  return "攻略タイムは\u3000" + time + "\u3000でした";
}
inline constexpr const char* GAVE_UP = "ギブアップしました... (-_-)";

// The pause, which covers the maze.
inline constexpr const char* PAUSED = "一時停止中";

// The name entry, and its on-screen keyboard's keys.
inline constexpr const char* RANKED_IN = "３位以内にランクインしました!!";
inline constexpr const char* ENTER_YOUR_NAME = "名前を入力して [Enter] キーを押してください";
inline constexpr const char* NO_JAPANESE = "※ 日本語は入力できません";
inline constexpr const char* NAME_EMPTY = "※ 何か入力してください";
inline constexpr const char* NAME_TOO_LONG = "※ 15 文字以内で入力してください";
inline constexpr const char* SPACE_KEY = "空白";
inline constexpr const char* ERASE_KEY = "削除";
inline constexpr const char* ACCEPT_KEY = "決定";
inline constexpr const char* PAD_HINT = "[A] 入力　[B] 削除　[START] 決定";

// The ranking.
inline constexpr const char* RANKING_TITLE = "攻略タイム ランキング";
inline constexpr const char* RANKING_SIZE_KEYS =
    "[←] / [→] キーで表示する迷路のサイズを切り替えます";
inline constexpr const char* ABOVE_GROUND_WITH_HINTS = "■ 地上迷路 / ヒントあり";
inline constexpr const char* UNDERGROUND_WITH_HINTS = "■ 地下迷路 / ヒントあり";
inline constexpr const char* ABOVE_GROUND_WITHOUT_HINTS = "■ 地上迷路 / ヒントなし";
inline constexpr const char* UNDERGROUND_WITHOUT_HINTS = "■ 地下迷路 / ヒントなし";
inline constexpr const char* NO_RECORDS = "\u3000\u3000<<< 記録なし >>>";
inline constexpr const char* PLACE_SUFFIX = " 位\u3000";

}  // namespace quillorn
