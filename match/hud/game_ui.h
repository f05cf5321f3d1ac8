#pragma once

#include "foundation/singleton.h"
#include "platform/game_object.h"

/// The pause and result controller of the match scene.
class GameUI : public Singleton<GameUI> {
 public:
  engine::Handle<engine::GameObject> resultPanel;

  /// Team 0 means the match ended without a winner.
  void ShowResult(int winningTeam) {
    shownWinner_ = winningTeam;
    if (resultPanel) resultPanel->SetActive(true);
  }
  bool ResultPanelActive() const { return resultPanel && resultPanel->activeInHierarchy(); }
  int ShownWinner() const { return shownWinner_; }

 private:
  int shownWinner_ = -1;
};
