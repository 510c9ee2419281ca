// AWRITE: a DOS file to the Amiga side.
#include <ctime>
#include <memory>

#include "outside/amiga/amiga_path.h"
#include "outside/janus/dos_files.h"
#include "outside/janus/line_ends.h"
#include "outside/janus/report.h"
#include "outside/janus/tail_words.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos_time.h"
#include "pcside/dos/file_handle.h"

namespace janus {
namespace {

namespace dos = pcside::dos;

constexpr const char* kName = "AWRITE";
constexpr uint8_t kDeviceAttribute = 0x40;  // what the attribute service gives a device
constexpr const char* kUsage = "Usage: AWRITE <IBM path:filename> <AMIGA path:filename> [/B]";

// Blocks of 128 KiB: large enough to cost little per call, small enough
// to stay in the processor's cache between the read and the write.
char g_block[128 << 10];

}  // namespace

// The source is resolved, checked and opened before the target is even resolved, so an unreadable
// DOS file leaves the Amiga side alone. As in AREAD, the steps rely on fail not returning.
void awrite(const std::string& tail) {
  TailWords t = splitTail(tail);
  for (const std::string& option : t.options)
    if (option != "/B") fail(kName, "Unknown option " + option + ". " + kUsage);
  if (t.words.size() != 2) fail(kName, kUsage);
  bool binary = t.hasOption("/B");

  std::string full;
  int code = dos::fullPath(t.words[0], full);
  if (code != dos::kOk) fail(kName, t.words[0] + ": " + dosErrorText(code));
  // The attributes are fetched before the open, as they tell a directory from a file and help
  // explain a refused open below.
  uint8_t attributes = 0;
  code = dos::getAttributes(full, attributes);
  if (code != dos::kOk) fail(kName, full + ": " + dosErrorText(code));
  if (attributes & dos::kDirectory) fail(kName, full + " is a directory");
  dos::FileHandle in;
  code = dos::openCopySource(full, in);
  // A device refused by openCopySource would otherwise be reported as a plain "Access denied".
  // This test must stay ahead of the general one.
  if (code == dos::kAccessDenied && (attributes & kDeviceAttribute)) fail(kName, full + " is a device");
  if (code != dos::kOk) fail(kName, full + ": " + dosErrorText(code));

  amiga::AmigaPath target;
  // The target may be missing because it is usually about to be created; an existing directory is
  // still refused.
  std::string error = amiga::resolvePath(t.words[1], amiga::PathRule::MayBeMissing, target);
  if (!error.empty()) fail(kName, error);
  if (target.isDirectory) fail(kName, target.amigaPath + " is a directory");

  std::unique_ptr<amiga::FileSink> out;
  error = target.handle->openWrite(target.names, out);
  if (!error.empty()) fail(kName, error);
  DosToAmigaText text;
  uint64_t written = 0;
  char* buffer = g_block;
  // In text mode the converter can end the copy before the file does. A binary copy never feeds
  // the converter and runs until a read gives 0 bytes.
  while (!text.ended()) {
    size_t done = 0;
    code = dos::readFile(in.get(), buffer, sizeof g_block, done);
    if (code != dos::kOk) fail(kName, full + ": " + dosErrorText(code));
    if (done == 0) break;
    std::string_view raw(buffer, done);
    std::string piece = binary ? std::string(raw) : text.convert(raw);
    error = out->write(piece);
    if (!error.empty()) fail(kName, target.amigaPath + ": " + error);
    written += piece.size();
  }
  // The converter may still hold output after the last block; without this step it would be
  // missing from the target and from the count.
  if (!binary) {
    std::string rest = text.finish();
    error = out->write(rest);
    if (!error.empty()) fail(kName, target.amigaPath + ": " + error);
    written += rest.size();
  }
  uint16_t time = 0, date = 0;
  // Stays 0 when DOS gives no time for the source; that is not treated as an error, and the copy
  // is committed all the same.
  std::time_t modified = 0;
  if (dos::getFileTime(in.get(), time, date) == dos::kOk) modified = dos::unpackHostTime(time, date);
  // The report line comes only after commit succeeds, since a failure can still show up here.
  error = out->commit(modified);
  if (!error.empty()) fail(kName, target.amigaPath + ": " + error);
  reportLine(std::string(kName) + ": " + full + " -> " + target.amigaPath + " (" + std::to_string(written) +
             " bytes, " + (binary ? "binary" : "text") + ")");
}

}  // namespace janus
