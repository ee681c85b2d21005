#pragma once

// Texts as the game has always shown them in Japanese with the default keys: what the tests
// hold the game's own language to, whatever the catalogues say.

namespace testing_support {

inline constexpr const char* MENU_KEYS_AS_EVER =
    "[↑] / [↓]: 項目の移動\n"
    "[←] / [→]: 項目の変更\n"
    "[R]: ランキング表示\n"
    "[V]: バージョン情報\n"
    "[Enter]: ゲーム開始\n"
    "[C]: 操作設定\n"
    "[Esc]: 終了";

}  // namespace testing_support
