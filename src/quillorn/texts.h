#pragma once

// Every text the game shows, by screen, as messages in the game's own language (Japanese);
// the catalogues under po/ give them in the others. A text that takes values is one message
// with "{name}" placeholders, so that each language orders its own words. The sounds' titles
// and their sites are proper names, in their own table (sound_scene.h).

#include <string>
#include <string_view>

#include "engine/text/catalogue.h"

namespace quillorn {

using engine::Message;
using engine::msg;
using engine::msg_in;
using engine::tr;

// A controller's D-pad, before the arrows of its directions.
inline constexpr Message DPAD = msg("十字{arrows}");

// Every screen that waits for Enter, the key or the button named.
inline constexpr Message PRESS_KEY = msg("[{key}] キーを押してください");
inline constexpr Message PRESS_BUTTON = msg("[{key}] ボタンを押してください");

// Playing: the keys, the compass's caption.
inline constexpr Message PLAYING_KEYS =
    msg("{steps}: 進む / バック\n{turns}: 向きを変える\n[{give_up}]: ギブアップ\n[Esc]: 終了");
inline constexpr Message GOAL_DIRECTION = msg("ゴールの方向");
// The credit panel's two lines for the music playing; the title and the site are proper names.
inline constexpr Message MUSIC_TITLE_LINE = msg("BGM: 『{title}』");
inline constexpr Message MUSIC_SITE_LINE = msg("「{site}」 {url}");

// The menu (the size's caption is the ranking's too).
inline constexpr Message MAP_SIZE_CAPTION = msg("迷路のサイズ");
inline constexpr Message HINTS_EXPLAINED =
    msg("ヒントあり： ゴールの方向を表示、一度通った床の色が変わる、外側の壁の模様が違う。");
inline constexpr Message BGM_VOLUME_CAPTION = msg("BGM の音量");
// The words on the choices of the menu and the ranking, in the order of their enumerators'
// values: a caption and a small line under it. A maze size's line is its cells.
struct ChoiceWords {
  Message caption;
  Message detail;
};
inline constexpr Message MAP_SIZE_CAPTIONS[] = {msg("入門"), msg("小"), msg("中"), msg("大")};
inline constexpr Message MAZE_CELLS = msg("{columns} × {rows}");
inline constexpr ChoiceWords LOCATION_WORDS[] = {{msg("地上"), msg("空の下の迷路")},
                                                 {msg("地下"), msg("暗い地下の迷路")}};
inline constexpr ChoiceWords HINTS_WORDS[] = {{msg("ヒントあり"), msg("方角と足あと")},
                                              {msg("ヒントなし"), msg("手がかりなし")}};
// The menu's three buttons.
inline constexpr Message START_CAPTION = msg("ゲーム開始");
inline constexpr Message RANKING_CAPTION = msg("ランキング");
inline constexpr Message VERSION_CAPTION = msg_in("menu button", "バージョン情報");
inline constexpr Message MENU_KEYS =
    msg("{moves}: 項目の移動\n{changes}: 項目の変更\n[{ranking}]: ランキング表示\n"
        "[{version}]: バージョン情報\n[{start}]: ゲーム開始\n[{controls}]: 操作設定\n[Esc]: 終了");

// The title's tagline, under the game's name.
inline constexpr Message TAGLINE = msg("迷路脱出ゲーム");

// The version screen.
inline constexpr Message CLICK_THE_SCREEN = msg("画面をクリックしてください");

// The messages between scenes.
inline constexpr Message CREATING_MAP = msg("迷路を作成しています\nしばらくお待ちください...");
// The word on the goal sign, over the goal and on the goal screen.
inline constexpr Message GOAL_SIGN = msg("GOAL");
inline constexpr Message TIME_TAKEN = msg("攻略タイムは\u3000{time}\u3000でした");
inline constexpr Message GAVE_UP = msg("ギブアップしました... (-_-)");

// The controls screen: its title, its columns, each action's name, its last rows, and what it
// says of a change.
inline constexpr Message CONTROLS_TITLE = msg("操作設定");
inline constexpr Message CONTROLS_ACTION = msg("操作");
inline constexpr Message CONTROLS_KEYS = msg("キーボード");
inline constexpr Message CONTROLS_PAD = msg("コントローラー");
inline constexpr struct {
  const char* action;
  Message caption;
} ACTION_CAPTIONS[] = {
    {"step_forward", msg("進む")},           {"step_back", msg("バック")},
    {"turn_left", msg("左を向く")},          {"turn_right", msg("右を向く")},
    {"give_up", msg("ギブアップ")},          {"pause", msg("一時停止")},
    {"confirm", msg_in("action", "決定")},   {"menu_up", msg("メニュー: 上")},
    {"menu_down", msg("メニュー: 下")},      {"menu_left", msg("メニュー: 左")},
    {"menu_right", msg("メニュー: 右")},     {"show_ranking", msg("ランキング表示")},
    {"show_version", msg("バージョン情報")}, {"show_controls", msg("操作設定")},
    {"fullscreen", msg("全画面表示")},
};
inline std::string action_caption(std::string_view action) {
  for (const auto& entry : ACTION_CAPTIONS) {
    if (entry.action == action) return tr(entry.caption);
  }
  return std::string(action);
}
inline constexpr Message LANGUAGE_ROW = msg("言語: {language}");
inline constexpr Message SYSTEM_LANGUAGE = msg("システムの設定 ({language})");
inline constexpr Message RESTORE_DEFAULTS = msg("初期設定に戻す");
inline constexpr Message BACK_TO_MENU = msg("メニューに戻る");
inline constexpr Message CONTROLS_HELP_KEY = msg("{moves} で選び、[{choose}] キーで変更します");
inline constexpr Message CONTROLS_HELP_BUTTON =
    msg("{moves} で選び、[{choose}] ボタンで変更します");
inline constexpr Message PRESS_NEW_INPUT = msg("「{action}」に使うキーかボタンを押してください");
inline constexpr Message INPUT_TAKEN = msg("[{input}] は「{action}」に使われています");
inline constexpr Message INPUT_BOUND = msg("「{action}」を [{input}] にしました");
inline constexpr Message DEFAULTS_RESTORED = msg("初期設定に戻しました");

// The pause, which covers the maze.
inline constexpr Message PAUSED = msg("一時停止中");

// The name entry, and its on-screen keyboard's keys.
inline constexpr Message RANKED_IN = msg("３位以内にランクインしました!!");
inline constexpr Message ENTER_NAME_KEY = msg("名前を入力して [{key}] キーを押してください");
inline constexpr Message ENTER_NAME_BUTTON = msg("名前を入力して [{key}] ボタンを押してください");
inline constexpr Message NO_JAPANESE = msg("※ 日本語は入力できません");
inline constexpr Message NAME_EMPTY = msg("※ 何か入力してください");
inline constexpr Message NAME_TOO_LONG = msg("※ 15 文字以内で入力してください");
inline constexpr Message SPACE_KEY = msg("空白");
inline constexpr Message ERASE_KEY = msg("削除");
inline constexpr Message ACCEPT_KEY = msg_in("on-screen key", "決定");
inline constexpr Message PAD_HINT = msg("[A] 入力\u3000[B] 削除\u3000[START] 決定");

// The ranking: a line per place, as each language writes the place.
inline constexpr Message RANKING_TITLE = msg("攻略タイム ランキング");
inline constexpr Message RANKING_SIZE_KEYS_KEY =
    msg("{changes} キーで表示する迷路のサイズを切り替えます");
inline constexpr Message RANKING_SIZE_KEYS_BUTTON =
    msg("{changes} ボタンで表示する迷路のサイズを切り替えます");
inline constexpr Message ABOVE_GROUND_WITH_HINTS = msg("■ 地上迷路 / ヒントあり");
inline constexpr Message UNDERGROUND_WITH_HINTS = msg("■ 地下迷路 / ヒントあり");
inline constexpr Message ABOVE_GROUND_WITHOUT_HINTS = msg("■ 地上迷路 / ヒントなし");
inline constexpr Message UNDERGROUND_WITHOUT_HINTS = msg("■ 地下迷路 / ヒントなし");
inline constexpr Message NO_RECORDS = msg("\u3000\u3000<<< 記録なし >>>");
inline constexpr Message RANK_LINES[] = {
    msg("\u30001 位\u3000{time}\u3000{name}"),
    msg("\u30002 位\u3000{time}\u3000{name}"),
    msg("\u30003 位\u3000{time}\u3000{name}"),
};

}  // namespace quillorn
