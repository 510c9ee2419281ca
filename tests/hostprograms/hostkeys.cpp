// A host test program (not ours) that reads keys in raw mode and prints the
// bytes of each read in hex on a line of its own ("1B 5B 41"), until it
// reads a 'q'. With the argument "line" it reads one line in the normal
// (canonical) mode instead and prints it between brackets. With HOSTKEYS_LOG
// set, the hex lines also go to that file, "ready" first. With HOSTKEYS_IGNORE
// set to a signal's number, it ignores that signal.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (const char* ignored = std::getenv("HOSTKEYS_IGNORE")) signal(std::atoi(ignored), SIG_IGN);
  termios saved{};
  tcgetattr(0, &saved);
  if (argc > 1 && std::strcmp(argv[1], "line") == 0) {
    char line[256] = {};
    ssize_t n = read(0, line, sizeof line - 1);
    std::string text(line, n > 0 ? static_cast<size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::printf("[%s]\r\n", text.c_str());
    return 0;
  }
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  FILE* log = std::getenv("HOSTKEYS_LOG") ? std::fopen(std::getenv("HOSTKEYS_LOG"), "w") : nullptr;
  auto say = [&](const std::string& line) {
    std::printf("%s\r\n", line.c_str());
    std::fflush(stdout);
    if (log) {
      std::fprintf(log, "%s\n", line.c_str());
      std::fflush(log);
    }
  };
  say("ready");
  bool quit = false;
  while (!quit) {
    unsigned char buf[64];
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) break;
    std::string line;
    for (ssize_t i = 0; i < n; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", buf[i]);
      if (!line.empty()) line += ' ';
      line += hex;
      if (buf[i] == 'q') quit = true;
    }
    say(line);
  }
  if (log) std::fclose(log);
  tcsetattr(0, TCSANOW, &saved);
  return 0;
}
