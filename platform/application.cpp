#include "platform/application.h"

#ifndef GOALBOUND_VERSION
#error "GOALBOUND_VERSION is set by the build"
#endif

namespace engine {

const std::string& Application::version() {
  static const std::string text = GOALBOUND_VERSION;
  return text;
}

}  // namespace engine
