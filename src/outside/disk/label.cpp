// LABEL [d:] [name]: shows, sets or removes the volume label of an image drive.
#include <string_view>

#include "outside/disk/dialogue.h"
#include "outside/disk/tools.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/disk_image.h"
#include "pcside/machine.h"

namespace disk {

// The cast to uint8_t matters where char is signed: a character from 0x80 up would otherwise be
// negative and be refused as a control character. An empty label is valid, and both FORMAT and
// LABEL use it to mean none.
bool validLabel(const std::string& label) {
  constexpr std::string_view kForbidden = "*?/\\|.,;:+=[]<>\"";
  if (label.size() > 11) return false;
  for (char c : label)
    if (static_cast<uint8_t>(c) < ' ' || kForbidden.find(c) != std::string_view::npos) return false;
  return true;
}

// A name in the tail is set without any question. Without one, the present label is shown and a
// new one asked for, and an empty answer removes the old label after a confirmation.
int label(const std::string& tail) {
  // The name is all that follows the drive, blanks inside it included.
  std::string rest = tail;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
  int drive = pcside::dos::currentDrive();
  // For "b: my disk " the drive becomes 1 and, after the trimming below, the name is "my disk".
  // Without a colon in second place the whole text is the name, for the current drive.
  if (rest.size() >= 2 && rest[1] == ':') {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (c < 'A' || c > 'Z') {
      say(kInvalidDrive);
      return 1;
    }
    drive = c - 'A';
    rest.erase(0, 2);
  }
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.erase(0, 1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  if (!imageDriveOrSay(drive, "LABEL")) {
    if (pcside::dos::driveExists(drive)) say("(its label is set in machine.ini)");
    return 1;
  }
  std::string name = pcside::dos::names::upper(rest);
  if (!name.empty()) {
    if (!validLabel(name)) {
      say("Invalid characters in volume label");
      return 1;
    }
    // The comma expression says the message and then yields 1 as the exit code.
    return pcside::dos::setVolumeLabel(drive + 1, name) == 0 ? 0 : (say("Cannot write the volume label"), 1);
  }
  std::string current;
  if (int err = pcside::dos::volumeLabel(drive + 1, current)) {
    say(err == pcside::dos::kDriveNotReady ? "Drive not ready" : "General failure reading drive");
    return 1;
  }
  say();
  if (current.empty()) say(std::string(" Volume in drive ") + letter(drive) + " has no label");
  else say(std::string(" Volume in drive ") + letter(drive) + " is " + current);
  say();
  for (;;) {
    write("Volume label (11 characters, ENTER for none)? ");
    name = pcside::dos::names::upper(answer(11));
    if (validLabel(name)) break;
    say("Invalid characters in volume label");
  }
  // With no label now and none wanted there is nothing to write. Otherwise a yes falls through to
  // setVolumeLabel with the empty name, and a no leaves the label as it was.
  if (name.empty()) {
    if (current.empty()) return 0;
    say();
    write("Delete current volume label (Y/N)? ");
    if (!yes()) return 0;
  }
  return pcside::dos::setVolumeLabel(drive + 1, name) == 0 ? 0 : (say("Cannot write the volume label"), 1);
}

}  // namespace disk
