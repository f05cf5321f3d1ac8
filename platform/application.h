#pragma once

#include <string>

namespace engine {

/// Facts about the running build.
class Application {
 public:
  /// The project's version, as the build was configured (for example "0.1.0").
  static const std::string& version();
};

}  // namespace engine
