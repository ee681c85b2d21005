/*
 * Gives each scene of the state machine its enumerator's spelling. The switch has no default, so a
 * compiler that warns about unhandled enumerators can point out a new scene that has no name here.
 */
#include "quillorn/game_scene.h"

namespace quillorn {

std::string_view scene_name(GameScene scene) {
  switch (scene) {
    case GameScene::TITLE:
      return "TITLE";
    case GameScene::MENU:
      return "MENU";
    case GameScene::RANKING_FROM_MENU:
      return "RANKING_FROM_MENU";
    case GameScene::VERSION:
      return "VERSION";
    case GameScene::CREATING_MAP:
      return "CREATING_MAP";
    case GameScene::PLAYING:
      return "PLAYING";
    case GameScene::FINISHED:
      return "FINISHED";
    case GameScene::OVERVIEW:
      return "OVERVIEW";
    case GameScene::INPUT_NAME:
      return "INPUT_NAME";
    case GameScene::RANKING:
      return "RANKING";
    case GameScene::GIVE_UP:
      return "GIVE_UP";
    case GameScene::PAUSED:
      return "PAUSED";
    case GameScene::CONTROLS:
      return "CONTROLS";
  }
  // Reached only by a value that matches no enumerator, such as 0 cast to GameScene.
  return "?";
}

}  // namespace quillorn
