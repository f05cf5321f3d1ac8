#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_image.h"

/// One team's row of round-win icons: one icon per round needed to win, filled for the rounds won.
class RoundWinIcons : public engine::Component {
 public:
  std::shared_ptr<const engine::UISprite> emptySprite;
  std::shared_ptr<const engine::UISprite> filledSprite;
  std::vector<engine::Handle<engine::UIImage>> icons;
  /// From the match settings at start, as stored there; icons from this position on are hidden.
  int roundsToWin = 0;

  void Start() override;
  void SetWins(int won);
};
