#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_text.h"

namespace engine {

/// A dialogue: its lines, in the order they are spoken. It sits on the object that offers it (a zone, a
/// character) and does nothing by itself; the manager decides when it is shown.
class DialogueScript : public Component {
 public:
  std::vector<std::string> lines;
};

/// The dialogue kit's one manager: the scripts that are in range of the player now. The first one to wake
/// is the instance; a second one logs and stays out of play.
class DialogueManager : public Component {
 public:
  /// The live manager, or null when the scene has none (callers report that).
  static DialogueManager* Instance();

  /// Puts a script in range. False, with no change, for a script already in range or a missing one.
  bool AddScriptInRange(DialogueScript* script);
  /// Takes a script out of range. False when it was not in range.
  bool RemoveScriptInRange(DialogueScript* script);
  /// The live scripts in range, in the order they came into range.
  std::vector<DialogueScript*> ScriptsInRange() const;
  /// The first line of the first script in range that has lines; empty when there is none.
  std::string CurrentLine() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Handle<DialogueScript>> inRange_;
  static inline Handle<DialogueManager> instance_;
};

/// Shows the manager's current line on a text of the canvas, and hides the text while there is none.
class DialogueLineDisplay : public Component {
 public:
  Handle<UIText> text;

  void LateUpdate() override;

 private:
  bool warned_ = false;
};

}  // namespace engine
