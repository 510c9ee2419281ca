/*
 * Builds what the DOS tests start from and reads back what they leave. One half goes through the
 * DOS layer, turning a search into a list or a line of names; the other works on host files
 * directly, so a test can prepare or check a file without the code under test.
 */
#include "dos_test_support.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <utime.h>

#include <ctime>
#include <fstream>

#include "support/host_files.h"

namespace dostest {

testsupport::DriveSpec drive(char letter, const std::string& kind, const std::string& label, const std::string& size,
                             bool readOnly, bool createFolder) {
  testsupport::DriveSpec d;
  d.letter = letter;
  d.kind = kind;
  d.label = label;
  d.size = size;
  d.readOnly = readOnly;
  d.createFolder = createFolder;
  return d;
}

std::vector<Found> search(const std::string& pattern, uint8_t mask) {
  std::vector<Found> out;
  pcside::dos::SearchRecord record{};
  // Each entry is copied out before findNext reuses the record, which also carries the search's
  // position. Any nonzero code ends the loop, so a failed search gives an empty list just as no
  // match does.
  for (int r = pcside::dos::findFirst(pattern, mask, record); r == 0; r = pcside::dos::findNext(record))
    out.push_back({record.name, record.attribute});
  return out;
}

std::string names(const std::string& pattern, uint8_t mask) {
  std::string text;
  for (const Found& f : search(pattern, mask)) text += (text.empty() ? "" : " ") + f.name;
  return text;
}

void writeHost(const std::string& path, const std::string& content) {
  // The temporary stream closes at the end of the statement, so the content is written out before
  // the caller goes on.
  std::ofstream(path, std::ios::binary) << content;
}

void setHostXattr(const std::string& path, const std::string& value) {
  setxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0);
}

std::string hostXattr(const std::string& path) {
  char buffer[256];
  // A value longer than the buffer makes the call fail and reads as "".
  ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

void setHostMtime(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
  struct utimbuf times {};
  times.actime = times.modtime = testsupport::localTime(year, month, day, hour, minute, second);
  utime(path.c_str(), &times);
}

void writeScript(const std::string& path, const std::string& body) {
  writeHost(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

}  // namespace dostest
