#include "outside/command/redirection.h"

#include "pcside/dos/dos.h"

namespace command {
namespace {

namespace dos = pcside::dos;

int openOutput(const std::string& name, bool append, dos::Handle& handle) {
  if (append) {
    int err = dos::openFile(name, dos::kOpenWrite, handle);
    if (err == dos::kOk) {
      uint64_t end = 0;
      dos::seekFile(handle, 0, 2, end);
      return dos::kOk;
    }
    if (err != dos::kFileNotFound) return err;
  }
  return dos::createFile(name, 0, handle);
}

}  // namespace

StandardRedirection::~StandardRedirection() { restore(); }

bool StandardRedirection::redirect(int standardHandle, int fileHandle, int& saved) {
  dos::Handle copy = -1;
  bool done = dos::duplicateHandle(standardHandle, copy) == dos::kOk;
  if (done && dos::forceDuplicateHandle(fileHandle, standardHandle) != dos::kOk) {
    dos::closeFile(copy);
    done = false;
  }
  dos::closeFile(fileHandle);
  if (done) saved = copy;
  return done;
}

std::string StandardRedirection::apply(const Redirections& r) {
  if (!r.input.empty()) {
    dos::Handle in = -1;
    if (dos::openFile(r.input, dos::kOpenRead, in) != dos::kOk) return "File not found";
    if (!redirect(0, in, savedInput_)) return "Too many open files";
  }
  if (!r.output.empty()) {
    dos::Handle out = -1;
    if (openOutput(r.output, r.append, out) != dos::kOk) {
      restore();
      return "File creation error";
    }
    if (!redirect(1, out, savedOutput_)) {
      restore();
      return "Too many open files";
    }
  }
  return "";
}

void StandardRedirection::restore() {
  if (savedOutput_ >= 0) {
    dos::forceDuplicateHandle(savedOutput_, 1);
    dos::closeFile(savedOutput_);
    savedOutput_ = -1;
  }
  if (savedInput_ >= 0) {
    dos::forceDuplicateHandle(savedInput_, 0);
    dos::closeFile(savedInput_);
    savedInput_ = -1;
  }
}

}  // namespace command
