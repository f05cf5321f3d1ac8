/*
 * Compares an incoming event's method name with the one it handles and reports the match.
 */
#include "foundation/message_logger.h"

#include "platform/log.h"

void MessageLogger::LogMessage() { engine::Log::Info("MessageLogger: message logged"); }

bool MessageLogger::OnAnimationEvent(const std::string& method) {
  if (method != "LogMessage") return false;
  LogMessage();
  return true;
}
