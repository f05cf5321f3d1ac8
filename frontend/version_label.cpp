/*
 * Fills the label once per component and publishes the same text through a static field.
 */
#include "frontend/version_label.h"

#include "platform/application.h"

void VersionLabel::OnEnable() {
  if (shown) return;
  VersionText = std::string(kPrefix) + engine::Application::version();
  if (label) label->text = *VersionText;
  shown = true;
}
