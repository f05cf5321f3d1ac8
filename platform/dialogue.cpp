/*
 * Scripts that come into range queue up in the manager, and the display copies the line at the
 * front onto its text each LateUpdate. The two meet through a static handle that Awake claims and
 * OnDestroy gives up. Reads skip dead scripts, while adding one sweeps them out.
 */
#include "platform/dialogue.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

namespace engine {

DialogueManager* DialogueManager::Instance() { return instance_.Get(); }

void DialogueManager::Awake() {
  if (instance_.Alive() && instance_.Get() != this) {
    Log::Error("DialogueManager on '" + gameObject().name() + "': a dialogue manager exists already; this one is ignored");
    return;
  }
  instance_ = this;
}

void DialogueManager::OnDestroy() {
  // An ignored second manager gets here too, and must not clear the slot of the one in use.
  if (instance_.Get() == this) instance_.Reset();
}

bool DialogueManager::AddScriptInRange(DialogueScript* script) {
  if (!IsAlive(script)) return false;
  std::erase_if(inRange_, [](const auto& h) { return !h.Alive(); });
  const auto known = std::find_if(inRange_.begin(), inRange_.end(), [script](const auto& h) { return h == script; });
  // A script added twice keeps its first place, so the line on show does not change.
  if (known != inRange_.end()) return false;
  inRange_.emplace_back(script);
  return true;
}

bool DialogueManager::RemoveScriptInRange(DialogueScript* script) {
  if (!script) return false;
  const auto known = std::find_if(inRange_.begin(), inRange_.end(), [script](const auto& h) { return h == script; });
  if (known == inRange_.end()) return false;
  inRange_.erase(known);
  return true;
}

std::vector<DialogueScript*> DialogueManager::ScriptsInRange() const {
  std::vector<DialogueScript*> live;
  for (const auto& h : inRange_)
    if (DialogueScript* s = h.Get()) live.push_back(s);
  return live;
}

std::string DialogueManager::CurrentLine() const {
  for (const auto& h : inRange_)
    if (const DialogueScript* s = h.Get(); s && !s->lines.empty()) return s->lines.front();
  return {};
}

void DialogueLineDisplay::LateUpdate() {
  UIText* label = text.Get();
  if (!label) return;
  const DialogueManager* manager = DialogueManager::Instance();
  if (!manager && !warned_) {
    Log::Error("DialogueLineDisplay on '" + gameObject().name() + "': there is no dialogue manager in the scene");
    warned_ = true;
  }
  label->text = manager ? manager->CurrentLine() : std::string();
  // Only the text component is switched off; this display keeps running and can switch it on
  // again.
  label->SetEnabled(!label->text.empty());
}

}  // namespace engine
