#pragma once

// Every text the game shows, by screen, worded as the game words them; the sounds' titles and
// their sites are in their own table (sound_scene.h).

#include <string>
#include <string_view>

namespace quillorn {

// What the player presses, as the prompts name it (prompts.h writes the labels): a key of the
// keyboard, a button of a controller, and the controller's D-pad.
inline constexpr const char* KEY_NOUN = "キー";
inline constexpr const char* BUTTON_NOUN = "ボタン";
inline constexpr const char* DPAD = "十字";

// Every screen that waits for Enter, as the default keys make it.
inline constexpr const char* PRESS_ENTER = "[Enter] キーを押してください";
inline std::string press_sentence(const std::string& label, std::string_view noun) {
  return "[" + label + "] " + std::string(noun) + "を押してください";
}

// Playing: the keys, the compass's caption.
inline constexpr const char* PLAYING_KEYS =
    "[↑] / [↓]: 進む / バック\n"
    "[←] / [→]: 向きを変える\n"
    "[G]: ギブアップ\n"
    "[Esc]: 終了";
inline std::string playing_keys(const std::string& steps, const std::string& turns,
                                const std::string& give_up) {
  return steps + ": 進む / バック\n" + turns + ": 向きを変える\n[" + give_up +
         "]: ギブアップ\n[Esc]: 終了";
}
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
    "[C]: 操作設定\n"
    "[Esc]: 終了";
inline std::string menu_keys(const std::string& moves, const std::string& changes,
                             const std::string& ranking, const std::string& version,
                             const std::string& start, const std::string& controls) {
  return moves + ": 項目の移動\n" + changes + ": 項目の変更\n[" + ranking + "]: ランキング表示\n[" +
         version + "]: バージョン情報\n[" + start + "]: ゲーム開始\n[" + controls +
         "]: 操作設定\n[Esc]: 終了";
}

// The version screen.
inline constexpr const char* CLICK_THE_SCREEN = "画面をクリックしてください";

// The messages between scenes.
inline constexpr const char* CREATING_MAP = "迷路を作成しています\nしばらくお待ちください...";
inline std::string time_taken_sentence(const std::string& time) {
  return "攻略タイムは\u3000" + time + "\u3000でした";
}
inline constexpr const char* GAVE_UP = "ギブアップしました... (-_-)";

// The controls screen: its title, its columns, each action's name, its two last rows, and what
// it says of a change.
inline constexpr const char* CONTROLS_TITLE = "操作設定";
inline constexpr const char* CONTROLS_ACTION = "操作";
inline constexpr const char* CONTROLS_KEYS = "キーボード";
inline constexpr const char* CONTROLS_PAD = "コントローラー";
inline constexpr struct {
  const char* action;
  const char* caption;
} ACTION_CAPTIONS[] = {
    {"step_forward", "進む"},
    {"step_back", "バック"},
    {"turn_left", "左を向く"},
    {"turn_right", "右を向く"},
    {"give_up", "ギブアップ"},
    {"pause", "一時停止"},
    {"confirm", "決定"},
    {"menu_up", "メニュー: 上"},
    {"menu_down", "メニュー: 下"},
    {"menu_left", "メニュー: 左"},
    {"menu_right", "メニュー: 右"},
    {"show_ranking", "ランキング表示"},
    {"show_version", "バージョン情報"},
    {"show_controls", "操作設定"},
    {"fullscreen", "全画面表示"},
};
inline std::string action_caption(std::string_view action) {
  for (const auto& entry : ACTION_CAPTIONS) {
    if (entry.action == action) return entry.caption;
  }
  return std::string(action);
}
inline constexpr const char* RESTORE_DEFAULTS = "初期設定に戻す";
inline constexpr const char* BACK_TO_MENU = "メニューに戻る";
inline std::string controls_help(const std::string& moves, const std::string& choose,
                                 std::string_view noun) {
  return moves + " で選び、[" + choose + "] " + std::string(noun) + "で変更します";
}
inline std::string press_new_input(std::string_view action) {
  return "「" + action_caption(action) + "」に使うキーかボタンを押してください";
}
inline std::string input_taken(const std::string& label, std::string_view other) {
  return "[" + label + "] は「" + action_caption(other) + "」に使われています";
}
inline std::string input_bound(std::string_view action, const std::string& label) {
  return "「" + action_caption(action) + "」を [" + label + "] にしました";
}
inline constexpr const char* DEFAULTS_RESTORED = "初期設定に戻しました";

// The pause, which covers the maze.
inline constexpr const char* PAUSED = "一時停止中";

// The name entry, and its on-screen keyboard's keys.
inline constexpr const char* RANKED_IN = "３位以内にランクインしました!!";
inline constexpr const char* ENTER_YOUR_NAME = "名前を入力して [Enter] キーを押してください";
inline std::string enter_your_name(const std::string& label, std::string_view noun) {
  return "名前を入力して [" + label + "] " + std::string(noun) + "を押してください";
}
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
inline std::string ranking_size_keys(const std::string& changes, std::string_view noun) {
  return changes + " " + std::string(noun) + "で表示する迷路のサイズを切り替えます";
}
inline constexpr const char* ABOVE_GROUND_WITH_HINTS = "■ 地上迷路 / ヒントあり";
inline constexpr const char* UNDERGROUND_WITH_HINTS = "■ 地下迷路 / ヒントあり";
inline constexpr const char* ABOVE_GROUND_WITHOUT_HINTS = "■ 地上迷路 / ヒントなし";
inline constexpr const char* UNDERGROUND_WITHOUT_HINTS = "■ 地下迷路 / ヒントなし";
inline constexpr const char* NO_RECORDS = "\u3000\u3000<<< 記録なし >>>";
inline constexpr const char* PLACE_SUFFIX = " 位\u3000";

}  // namespace quillorn
