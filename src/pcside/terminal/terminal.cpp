// The terminal: the presenter and the key decoder on /dev/tty.
#include "pcside/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "pcside/machine.h"
#include "pcside/terminal/esc_timeout.h"
#include "pcside/terminal/frame.h"
#include "pcside/terminal/frame_flusher.h"
#include "pcside/terminal/glyphs.h"
#include "pcside/terminal/hand_over.h"
#include "pcside/terminal/key_decoder.h"
#include "pcside/terminal/renderer.h"
#include "pcside/terminal/traits.h"
#include "pcside/terminal/tty.h"

namespace pcside::terminal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrameInterval = std::chrono::microseconds(16667);  // 60 frames a second
constexpr uint16_t kCtrlC = 0x2E03;
constexpr int kEndedByCtrlC = 130;  // as a shell reports a program Ctrl-C ended
constexpr int kEndedByHangUp = 129;
// The smallest terminal the screen is shown on (24 rows show 24 of the 25).
constexpr int kLeastRows = kRows - 1;

enum class State { Closed, Open, Lent };

struct Presenter {
  TerminalTraits traits;
  std::string term;  // TERM as it was when the terminal was taken
  Renderer renderer;
  KeyDecoder decoder;
  std::string enter, leave;
  std::string out;
  uint64_t lastSerial = 0;
  bool repaint = true;      // the whole screen, whatever the serial says
  bool sizeUnknown = true;  // look the size up before the next frame
  bool tooSmall = false;
  bool noticeShown = false;
  std::deque<uint16_t> held;  // keys typed while the notice showed
  int interrupts = 0;         // Ctrl-C pressed in a row while it showed
  tty::Size size;
  Clock::time_point lastFrame{};
  bool outermost = true;  // set the terminal up, and gives it back at the end
  pid_t parent = 0;       // the program of ours that lent it, when not outermost

  explicit Presenter(TerminalTraits t)
      : traits(std::move(t)), renderer(traits.render), decoder(traits.keys) {}
};

std::mutex g_lock;  // the presenter, the renderer and writes to the terminal
std::unique_ptr<Presenter> g_presenter;
std::atomic<State> g_state{State::Closed};
FrameFlusher g_flusher;
std::atomic<bool> g_changeScheduled{false};  // the flusher will send the last change
int g_endCode = 0;  // the run is to end with this code (0: it is not)
bool g_unsuitable = false;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

int escTimeoutMs() {
  int setting = machineAttached() ? machine().escTimeoutMs : 0;
  return chooseEscTimeout(setting, std::getenv("PCSIDE_ESC_TIMEOUT"), remoteSession());
}

// Ends this program and every program of ours above it on the machine.
void requestEnd(int code) {
  g_endCode = code;
  if (machineAttached()) machine().endRequested = static_cast<uint8_t>(code);
}

// The next key for the program. While the notice shows, keys are held for
// when the screen fits again, all but Ctrl-C: twice in a row, it ends.
std::optional<uint16_t> takeKey(Presenter& p) {
  if (p.tooSmall) {
    while (std::optional<uint16_t> key = p.decoder.next()) {
      if (*key != kCtrlC) {
        p.interrupts = 0;
        p.held.push_back(*key);
      } else if (++p.interrupts >= 2) {
        requestEnd(kEndedByCtrlC);
      }
    }
    return std::nullopt;
  }
  p.interrupts = 0;
  if (!p.held.empty()) {
    uint16_t key = p.held.front();
    p.held.pop_front();
    return key;
  }
  return p.decoder.next();
}

void buildSequences(Presenter& p) {
  const TerminalTraits& t = p.traits;
  std::string restore = "\x1b[0m" + cursorRestore(t.render.shapeCodes) + "\x1b[?7h";
  if (t.metaSendsEscape) restore += "\x1b[?1036r";
  p.enter = std::string(t.alternateScreen ? "\x1b[?1049h" : "") + "\x1b[?7l";
  if (t.metaSendsEscape) p.enter += "\x1b[?1036s\x1b[?1036h";
  p.leave = restore + (t.alternateScreen ? "\x1b[?1049l" : "\x1b[H\x1b[2J");
}

// Continues from the screen the last program of ours left, when it was drawn
// for this terminal as it is now; otherwise the next frame paints it all.
void continueScreen(Presenter& p, bool afterChild) {
  std::optional<ShownScreen> left = handover::takeScreen(afterChild);
  tty::takeEvents();  // what came while another presented was its to handle
  p.size = tty::size();
  p.sizeUnknown = false;
  p.renderer.setTerminalSize(p.size.columns, p.size.rows);
  p.repaint = !left || !p.renderer.adopt(*left);
  if (p.repaint) p.renderer.invalidate();
  p.noticeShown = false;
}

// Sets the terminal up for our screen (again) and paints all of it.
void setUp(Presenter& p) {
  tty::take(p.enter, p.leave);
  handover::hold(tty::foundModes(), p.enter, p.leave);
  p.sizeUnknown = true;
}

// Signals and resizes first; then a frame if anything changed. Holds g_lock.
void sendFrameLocked(Presenter& p) {
  // Before the serial is read: a change made from here on schedules its own frame.
  g_changeScheduled = false;
  tty::Events events = tty::takeEvents();
  if (events.resized || events.resumed || p.sizeUnknown) {
    p.size = tty::size();
    p.sizeUnknown = false;
    p.renderer.setTerminalSize(p.size.columns, p.size.rows);
    p.renderer.invalidate();
    p.repaint = true;
    p.noticeShown = false;
  }
  p.tooSmall = p.size.columns > 0 && p.size.rows > 0 && (p.size.columns < kColumns || p.size.rows < kLeastRows);
  p.out.clear();
  if (p.tooSmall) {
    // The notice stands until a resize; the screen is repainted after it.
    if (!p.noticeShown) p.renderer.renderTooSmall(p.size.columns, p.size.rows, p.out);
    p.noticeShown = true;
  } else {
    // The serial is read before the cells: should the program change them
    // while the flusher copies them, the serial moves on and the next frame
    // mends what this one caught half-way.
    uint64_t serial = machine().videoSerial;
    if (p.repaint || serial != p.lastSerial) p.renderer.render(captureFrame(machine()), p.out);
    p.lastSerial = serial;
    p.repaint = false;
  }
  if (!p.out.empty()) tty::writeAll(p.out);
  p.lastFrame = Clock::now();
}

bool frameWaiting(const Presenter& p) {
  return tty::eventsPending() || (!p.tooSmall && (p.repaint || machine().videoSerial != p.lastSerial));
}

void flushDeferred() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_state == State::Open && g_presenter && frameWaiting(*g_presenter)) sendFrameLocked(*g_presenter);
}

void closeAtExit() { close(); }

// Keys go to the decoder; the suspend key suspends.
void feedInput(Presenter& p, std::string_view bytes) {
  if (p.traits.keysFromTerminfoLater) {
    // Nothing fed yet: the decoder starts again with terminfo's keys.
    addTerminfoKeys(p.traits, p.term, tty::fd());
    p.decoder = KeyDecoder(p.traits.keys);
  }
  int suspend = tty::suspendCharacter();
  while (!bytes.empty()) {
    size_t at = suspend < 0 ? std::string_view::npos : bytes.find(static_cast<char>(suspend));
    p.decoder.feed(bytes.substr(0, at), nowMs());
    if (at == std::string_view::npos) return;
    tty::suspendJob();
    presentNow();
    bytes.remove_prefix(at + 1);
  }
}

// Reads what the terminal has sent, waiting up to waitMs (-1: forever) for
// it. False when the terminal is gone.
bool readInput(Presenter& p, int waitMs) {
  pollfd fds[2] = {{tty::fd(), POLLIN, 0}, {tty::wakeFd(), POLLIN, 0}};
  int n = ::poll(fds, 2, waitMs);
  if (n < 0) return errno == EINTR;
  if (fds[0].revents & POLLIN) {
    char buf[256];
    ssize_t got = ::read(tty::fd(), buf, sizeof buf);
    if (got > 0) feedInput(p, std::string_view(buf, static_cast<size_t>(got)));
    else if (got == 0 || (errno != EINTR && errno != EAGAIN)) return false;
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    return false;
  }
  if (fds[1].revents & POLLIN) {  // a resize or a resume: repaint
    tty::drainWake();
    presentNow();
  }
  return true;
}

}  // namespace

bool open() {
  if (g_state != State::Closed) return true;
  g_unsuitable = false;
  if (!machineAttached()) return false;
  std::optional<handover::HeldModes> held = handover::held();
  if (!tty::openDevice(held ? &held->found : nullptr)) return false;
  const char* term = std::getenv("TERM");
  TerminalTraits traits = traitsForFirstFrame(term ? term : "", utf8Locale(), tty::fd());
  if (!traits.drawsScreen) {
    tty::closeDevice();
    g_unsuitable = true;
    return false;
  }
  traits.keys.escTimeoutMs = escTimeoutMs();
  auto p = std::make_unique<Presenter>(std::move(traits));
  p->term = term ? term : "";
  bool continues = false;
  buildSequences(*p);
  if (held) {
    // Every way out gives the terminal back as the first of ours found it.
    p->enter = held->enter;
    p->leave = held->leave;
    p->outermost = false;
    p->parent = getppid();
  }
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (held) {
      tty::take(p->enter, p->leave, false);
      continueScreen(*p, false);
    } else {
      setUp(*p);
    }
    g_changeScheduled = false;  // whatever an earlier opening left scheduled is gone
    // A screen carried on from the parent's goes on at once with what the
    // parent left unsent (mostly nothing), so that a child that never draws
    // needs no flusher. Otherwise no frame yet: the program's first screen is
    // its first frame, sent when it first waits for a key, or by the flusher
    // one frame interval from now.
    continues = held && !p->repaint;
    if (continues) sendFrameLocked(*p);
    else p->lastFrame = Clock::now();
    g_presenter = std::move(p);
    g_state = State::Open;
  }
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(closeAtExit);
  }
  g_flusher.start(flushDeferred);
  if (!continues) g_flusher.schedule(Clock::now() + kFrameInterval);
  return true;
}

namespace {

// The rows above the cursor as lines of text, blanks at their ends and
// blank rows at the end left out.
std::string textAboveCursor(const Frame& frame, const GlyphTable& glyphs) {
  std::string text;
  size_t kept = 0;
  for (int row = 0; row < frame.cursorRow && row < kRows; ++row) {
    int end = kColumns;
    while (end > 0 && (frame.character(end - 1, row) == ' ' || frame.character(end - 1, row) == 0)) --end;
    for (int column = 0; column < end; ++column) text += glyphs[frame.character(column, row)].text();
    text += '\n';
    if (end > 0) kept = text.size();
  }
  text.resize(kept);
  return text;
}

// Writes all of bytes to fd, as far as the terminal takes them.
void writeFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void startFrameThreadAhead() { g_flusher.startThreadAhead(); }

void close(bool failed) {
  if (g_state == State::Closed) return;
  g_flusher.stop();
  std::lock_guard<std::mutex> lock(g_lock);
  Presenter& p = *g_presenter;
  if (g_state == State::Open) {
    // A parent of ours continues from our screen, unless it is gone.
    if (!p.outermost && getppid() == p.parent) {
      handover::leaveScreen(p.renderer.shown());
      tty::lend();
    } else {
      tty::giveBack(true);
      handover::release();
      // A program ending with an error of its own (not ended by the user
      // or a hang-up) leaves the message above its cursor to the prompt.
      if (failed && !g_endCode && machineAttached() && !machine().endRequested)
        writeFully(tty::fd(), textAboveCursor(captureFrame(machine()), GlyphTable(p.traits.render.utf8)));
    }
  }
  tty::closeDevice();
  g_presenter.reset();
  g_state = State::Closed;
}

bool isOpen() { return g_state == State::Open; }
bool unsuitableTerminal() { return g_unsuitable; }
int endCode() { return g_endCode ? g_endCode : machineAttached() ? machine().endRequested : 0; }
bool endRequested() { return endCode() != 0; }

void present() {
  if (g_state != State::Open) return;
  std::lock_guard<std::mutex> lock(g_lock);
  Presenter& p = *g_presenter;
  if (!frameWaiting(p)) return;
  Clock::time_point now = Clock::now();
  if (now - p.lastFrame >= kFrameInterval) sendFrameLocked(p);
  else g_flusher.schedule(p.lastFrame + kFrameInterval);
}

void presentNow() {
  if (g_state != State::Open) return;
  std::lock_guard<std::mutex> lock(g_lock);
  if (frameWaiting(*g_presenter)) sendFrameLocked(*g_presenter);
}

void screenChanged() {
  if (g_state != State::Open || g_changeScheduled) return;
  g_changeScheduled = true;
  g_flusher.schedule(Clock::now() + kFrameInterval);
}

std::optional<uint16_t> readKey(int timeoutMs) {
  if (g_state != State::Open || endRequested()) return std::nullopt;
  presentNow();
  Presenter& p = *g_presenter;
  int64_t until = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  for (;;) {
    p.decoder.expire(nowMs());
    std::optional<uint16_t> key = takeKey(p);
    if (key || endRequested()) return key;
    int64_t now = nowMs();
    if (until >= 0 && now >= until) return std::nullopt;
    int64_t wait = until < 0 ? -1 : until - now;
    if (std::optional<int64_t> due = p.decoder.deadline()) {
      int64_t left = *due > now ? *due - now : 0;
      wait = wait < 0 ? left : std::min(wait, left);
    }
    if (!readInput(p, static_cast<int>(wait))) {
      // The terminal is gone (hung up, closed): the whole run ends.
      requestEnd(kEndedByHangUp);
      return takeKey(p);
    }
  }
}

bool keyWaiting() {
  if (g_state != State::Open) return false;
  present();  // a program that polls for keys while it works keeps the frame rate
  Presenter& p = *g_presenter;
  if (!p.decoder.hasKey()) readInput(p, 0);
  p.decoder.expire(nowMs());
  if (p.tooSmall) takeKey(p);  // holds what came
  return !p.tooSmall && (!p.held.empty() || p.decoder.hasKey());
}

void bell() {
  if (g_state != State::Open) return;
  std::lock_guard<std::mutex> lock(g_lock);
  tty::writeAll("\a");
}

void beforeChild(ChildTerminal child) {
  if (g_state != State::Open) return;
  presentNow();
  // The flusher's thread stays (a copy run starts a child per file); once the
  // terminal is lent, a flush finds nothing of ours to send.
  g_flusher.cancel();
  std::lock_guard<std::mutex> lock(g_lock);
  if (child == ChildTerminal::Ours) {
    handover::leaveScreen(g_presenter->renderer.shown());
    tty::lend();
  } else {
    tty::giveBack(false);
    handover::release();
  }
  g_state = State::Lent;
}

void afterChild() {
  if (g_state != State::Lent) return;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    Presenter& p = *g_presenter;
    // A child of ours that ended as it should left the terminal set up and
    // its screen behind; after anything else the terminal may show anything.
    if (handover::held()) {
      tty::take(p.enter, p.leave, false);
      continueScreen(p, true);
    } else {
      setUp(p);
    }
    sendFrameLocked(p);
    g_state = State::Open;
  }
}

void reclaimFromEndedChild() {
  std::optional<handover::HeldModes> held = handover::held();
  if (g_state != State::Closed || !held) return;
  handover::release();
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  // A child that gave the terminal back left its modes as it found them.
  termios now {};
  if (tcgetattr(fd, &now) == 0 && std::memcmp(&now, &held->found, sizeof now) != 0) {
    writeFully(fd, held->leave);
    tcsetattr(fd, TCSAFLUSH, &held->found);
  }
  ::close(fd);
}

}  // namespace pcside::terminal
