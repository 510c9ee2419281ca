// AREAD: an Amiga file to the DOS side.
#include <memory>

#include "outside/amiga/amiga_path.h"
#include "outside/janus/dos_files.h"
#include "outside/janus/line_ends.h"
#include "outside/janus/report.h"
#include "outside/janus/tail_words.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos_time.h"

namespace janus {
namespace {

constexpr const char* kName = "AREAD";
constexpr const char* kUsage = "Usage: AREAD <Amiga path:filename> <IBM path:filename> [/B]";

// Blocks of 128 KiB: large enough to cost little per call, small enough
// to stay in the processor's cache between the read and the write.
char g_block[128 << 10];

}  // namespace

// Options and word count are checked first, then the source is opened, and only then the DOS
// target, so a mistyped source never touches the target's directory. The steps rely on fail not
// returning.
void aread(const std::string& tail) {
  TailWords t = splitTail(tail);
  for (const std::string& option : t.options)
    if (option != "/B") fail(kName, "Unknown option " + option + ". " + kUsage);
  if (t.words.size() != 2) fail(kName, kUsage);
  bool binary = t.hasOption("/B");

  amiga::AmigaPath source;
  std::string error = amiga::resolvePath(t.words[0], amiga::PathRule::MustExist, source);
  if (!error.empty()) fail(kName, error);
  if (source.isDirectory) fail(kName, source.amigaPath + " is a directory");
  std::unique_ptr<amiga::FileSource> in;
  error = source.handle->openRead(source.names, in);
  if (!error.empty()) fail(kName, error);

  DosFileWriter out;
  error = out.open(t.words[1]);
  if (!error.empty()) fail(kName, error);
  // One converter serves all blocks, so the text reaches it as a single stream however the reads
  // divide it.
  AmigaToDosText text;
  uint64_t written = 0;
  char* buffer = g_block;
  while (true) {
    size_t n = 0;
    error = in->read(buffer, sizeof g_block, n);
    if (!error.empty()) fail(kName, source.amigaPath + ": " + error);
    // A read of 0 bytes without an error is the end of the file. An empty source ends here at once
    // and still gets committed as an empty target.
    if (n == 0) break;
    std::string_view raw(buffer, n);
    std::string piece = binary ? std::string(raw) : text.convert(raw);
    error = out.write(piece);
    if (!error.empty()) fail(kName, error);
    // Counts what was written, so in text mode the reported figure can differ from the size of the
    // source.
    written += piece.size();
  }
  uint16_t time = 0, date = 0;
  pcside::dos::packHostTime(source.info.modified, time, date);
  // The writer only remembers the time here and applies it in commit, so this has to come first.
  out.setFileTime(time, date);
  error = out.commit();
  if (!error.empty()) fail(kName, error);
  reportLine(std::string(kName) + ": " + source.amigaPath + " -> " + out.fullTarget() + " (" +
             std::to_string(written) + " bytes, " + (binary ? "binary" : "text") + ")");
}

}  // namespace janus
