/*
 * Puts handles 0 and 1 on files for one command and back again afterwards. apply opens the files
 * and has redirect save a copy of each standard handle before replacing it; restore, called after
 * a failure and by the destructor, copies the saved handles back. An open saved handle is the sign
 * that its standard handle is redirected.
 */
#include "outside/command/redirection.h"

#include <utility>

#include "pcside/dos/dos.h"

namespace command {
namespace {

namespace dos = pcside::dos;

int openOutput(const std::string& name, bool append, dos::FileHandle& handle) {
  if (append) {
    int err = dos::openFile(name, dos::kOpenWrite, handle);
    if (err == dos::kOk) {
      uint64_t end = 0;
      // Offset 0 from origin 2, the end of the file, so that writing goes on after the old text.
      dos::seekFile(handle.get(), 0, 2, end);
      return dos::kOk;
    }
    // Only a missing file is created; after another error, going on to create it could empty a
    // file that exists.
    if (err != dos::kFileNotFound) return err;
  }
  return dos::createFile(name, 0, handle);
}

}  // namespace

StandardRedirection::~StandardRedirection() { restore(); }

// The file's own handle closes either way: the standard handle keeps it open.
bool StandardRedirection::redirect(int standardHandle, dos::FileHandle file, dos::FileHandle& saved) {
  dos::Handle handle = -1;
  if (dos::duplicateHandle(standardHandle, handle) != dos::kOk) return false;
  // Owns the copy from here on, so it is closed if the next step fails.
  dos::FileHandle copy(handle);
  if (dos::forceDuplicateHandle(file.get(), standardHandle) != dos::kOk) return false;
  saved = std::move(copy);
  return true;
}

std::string StandardRedirection::apply(const Redirections& r) {
  if (!r.input.empty()) {
    dos::FileHandle in;
    if (dos::openFile(r.input, dos::kOpenRead, in) != dos::kOk) return "File not found";
    if (!redirect(0, std::move(in), savedInput_)) return "Too many open files";
  }
  if (!r.output.empty()) {
    dos::FileHandle out;
    if (openOutput(r.output, r.append, out) != dos::kOk) {
      // The input may already be on its file, so it is put back before the error is returned.
      restore();
      return "File creation error";
    }
    if (!redirect(1, std::move(out), savedOutput_)) {
      restore();
      return "Too many open files";
    }
  }
  return "";
}

void StandardRedirection::restore() {
  if (savedOutput_.isOpen()) {
    dos::forceDuplicateHandle(savedOutput_.get(), 1);
    // Closing marks the handle as restored, so a second call does nothing.
    savedOutput_.close();
  }
  if (savedInput_.isOpen()) {
    dos::forceDuplicateHandle(savedInput_.get(), 0);
    savedInput_.close();
  }
}

}  // namespace command
