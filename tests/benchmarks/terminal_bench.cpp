// The presenter and the key decoder: bytes and CPU time per frame (30 cells
// changed, a full repaint) and the time from a key's bytes arriving to the
// frame that shows it being written.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "pcside/machine.h"
#include "pcside/terminal/key_decoder.h"
#include "pcside/terminal/renderer.h"
#include "pcside/terminal/terminal.h"
#include "pcside/video.h"
#include "support/test_machine.h"

namespace {

using namespace pcside::terminal;

// A screen like the shell's: frames, a list, a reverse menu panel.
Frame shellLikeFrame() {
  Frame f = Frame::blank();
  for (int c = 0; c < 80; ++c) {
    f.put(c, 0, 0xC4, 0x07);
    f.put(c, 16, 0xC4, 0x70);
    f.put(c, 23, 0xC4, 0x70);
  }
  for (int r = 1; r < 16; ++r) {
    f.put(0, r, 0xB3, 0x07);
    f.put(79, r, 0xB3, 0x07);
    for (int c = 1; c < 79; ++c) f.put(c, r, static_cast<uint8_t>('A' + (r * 7 + c) % 26), 0x07);
  }
  for (int r = 17; r < 23; ++r)
    for (int c = 0; c < 80; ++c) f.put(c, r, static_cast<uint8_t>('a' + (r + c) % 26), 0x70);
  for (int c = 0; c < 20; ++c) f.put(c, 3, f.character(c, 3), 0x70);  // the selection bar
  return f;
}

// 30 cells spread over the screen, in the list's and the panel's colours.
Frame withThirtyChanges(const Frame& base, uint8_t character) {
  Frame f = base;
  for (int i = 0; i < 30; ++i) {
    int column = (i * 37) % 78 + 1;
    int row = (i * 11) % 23 + 1;
    f.put(column, row, character, f.attribute(column, row));
  }
  return f;
}

void BM_FrameOfThirtyCells(benchmark::State& state) {
  Frame base = shellLikeFrame();
  Frame frames[2] = {withThirtyChanges(base, '#'), withThirtyChanges(base, '*')};
  Renderer renderer;
  std::string out;
  renderer.render(frames[0], out);
  size_t bytes = 0, count = 0;
  for (auto _ : state) {
    out.clear();
    renderer.render(frames[++count & 1], out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes/frame"] = static_cast<double>(bytes) / static_cast<double>(count);
}
BENCHMARK(BM_FrameOfThirtyCells);

void BM_FullRepaint(benchmark::State& state) {
  Frame f = shellLikeFrame();
  Renderer renderer;
  std::string out;
  size_t bytes = 0, count = 0;
  for (auto _ : state) {
    out.clear();
    renderer.invalidate();
    renderer.render(f, out);
    bytes += out.size();
    ++count;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes/frame"] = static_cast<double>(bytes) / static_cast<double>(count);
}
BENCHMARK(BM_FullRepaint);

void BM_DecodeKeySequence(benchmark::State& state) {
  KeyDecoder decoder;
  int64_t now = 0;
  for (auto _ : state) {
    decoder.feed("\x1b[1;5H", ++now);
    benchmark::DoNotOptimize(decoder.next());
  }
}
BENCHMARK(BM_DecodeKeySequence);

// From the bytes of a key written into a pseudo-terminal to the frame that
// shows it coming back: the whole path of a program of ours (poll, read,
// decode, the program's write into video memory, render, write), without
// the Esc timeout (the keys are letters).
void BM_KeyToFrameLatency(benchmark::State& state) {
  testsupport::TestMachine machine;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C.UTF-8", 1);
    if (!open()) _exit(10);
    for (;;) {
      std::optional<uint16_t> key = readKey(-1);
      if (!key || *key == 0x1011) break;
      // Every cell of the text changes with the key, so the frame holds it whole.
      for (int i = 0; i < 6; ++i) pcside::video::putCell(i, 0, {static_cast<uint8_t>(*key & 0xFF), 0x07});
    }
    close();
    _exit(0);
  }
  std::string output;
  auto readUntil = [&](const std::string& text) {
    while (output.find(text) == std::string::npos) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return false;
      char buf[4096];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<size_t>(n));
    }
    return true;
  };
  if (!readUntil("\x1b[?25h")) state.SkipWithError("the program did not start");
  const char* keys[2] = {"a", "b"};
  const char* shown[2] = {"aaaaaa", "bbbbbb"};
  size_t n = 0;
  for (auto _ : state) {
    output.clear();
    ++n;
    if (::write(master, keys[n & 1], 1) != 1 || !readUntil(shown[n & 1])) {
      state.SkipWithError("no frame came back");
      break;
    }
  }
  [[maybe_unused]] ssize_t ignored = ::write(master, "\x11", 1);
  int status = 0;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  ::close(master);
}
BENCHMARK(BM_KeyToFrameLatency)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
