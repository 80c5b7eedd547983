/*
 * Sends each message to the innermost active capture or, when there is none, to stderr. The
 * capture pointer and the quiet flag are shared by the whole process.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

void Log::Write(LogLevel level, std::string_view message) {
  // Checked before the quiet flag, so captures also receive silenced info lines.
  if (g_capture) {
    g_capture->_lines.push_back({level, std::string(message)});
    return;
  }
  if (g_quiet && level == LogLevel::Info) return;
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

// Captures form a stack through _outer, so they must end in reverse order. If B starts inside A,
// ending B hands recording back to A.
LogCapture::LogCapture() : _outer(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _outer; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : _lines)
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& line : _lines) n += line.level == level;
  return n;
}

}  // namespace engine
