#pragma once
// The platform log: one line per message, three levels. Tests capture it with LogCapture.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // Silences the info lines on stderr (warnings and errors still print); captures see everything.
  static void SetQuiet(bool quiet);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// While alive, records every log line (and keeps them off stderr). Nestable; the innermost records.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> _lines;
  LogCapture* _outer;
};

}  // namespace engine
