/*
 * Builds a demo machine in a host folder: drive C: with program markers and host tool wrappers,
 * two diskette images, sample files for the Amiga side and the machine.ini that ties them
 * together. writeDemoMachine leads the work and the other functions supply folders, texts, scripts
 * and images. Failures travel up as an error text, with an empty string for success. machine.ini
 * is checked for first and written last, so its presence marks a folder that is already set up.
 */
#include "launcher/demo_machine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "pcside/dos/dos.h"
#include "pcside/dos/image/formatter.h"
#include "pcside/dos/program_marker.h"

namespace launcher {
namespace dos = pcside::dos;
namespace {

// Makes each parent in turn: "/a/b" gives "/a", then "/a/b". Searching from pos + 1 skips a
// leading slash, and when no slash is left substr returns the whole path for the last round.
// EEXIST is accepted because the paths asked for share parents.
bool makeFolders(const std::string& path) {
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The stream is closed before it is tested, so that an error in the final flush counts too. chmod
// then sets the exact mode whatever the umask is.
bool writeText(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return false;
  return chmod(path.c_str(), mode) == 0;
}

// A single-quoted shell word.
std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// A wrapper that hands the work to the first host tool it finds. Each
// candidate is a fixed command word (an editor variable may add options);
// the DOS tail arrives as separate arguments and is never read by a shell.
std::string hostToolScript(const std::string& purpose, const std::vector<std::string>& candidates,
                           const std::string& missing) {
  // set -f turns off file name expansion, because an editor variable is expanded without quotes
  // below so that its options split into words.
  std::string s = "#!/bin/sh\n# " + purpose + "\nset -f\n";
  for (const std::string& c : candidates) {
    // Only the first word is looked up, while the whole candidate is run: "arc x" tests for arc
    // and executes arc x with the arguments. For "$VISUAL" the script tests that it is not empty
    // and cuts its value at the first space with ${VISUAL%% *}. exec replaces the shell, so the
    // next line is reached only if this tool was not found.
    std::string word = c.substr(0, c.find(' '));
    s += word[0] == '$' ? "[ -n \"" + word + "\" ] && command -v \"${" + word.substr(1) + "%% *}\" >/dev/null 2>&1 && exec " + c + " \"$@\"\n"
                        : "command -v " + word + " >/dev/null 2>&1 && exec " + c + " \"$@\"\n";
  }
  return s + "echo " + shellQuote(missing) + "\nexit 1\n";
}

// Ends every line with CR LF, the last one included.
std::string dosText(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A: a 360K diskette with a few files, B: an empty 720K one.
std::string writeDemoDiskettes(const std::string& folder) {
  // Counted up per image, so the two diskettes get different serial numbers although both are made
  // within the same second.
  uint32_t serial = static_cast<uint32_t>(time(nullptr));
  for (auto [name, size, label] : {std::tuple{"/a.img", 360u, "DEMO DISK"}, std::tuple{"/b.img", 720u, ""}})
    if (std::string err = dos::image::createImage(folder + name, size * 1024ull, label, serial++); !err.empty())
      return folder + name + ": " + err;
  // The local name time hides the C function time() from here on, so the serial number has to be
  // taken above. The fixed stamp gives the files the same date on every demo machine.
  const uint16_t date = dos::packDate(1991, 3, 14), time = dos::packTime(10, 30, 0);
  const std::pair<const char*, std::string> files[] = {
      {"README.TXT", dosText({"A 360K diskette in drive A: of the demo machine.", "",
                              "Try V (Verify) for CHKDSK, Y (Copy) for DISKCOPY onto B:,",
                              "and Z (Initialize) on B: for FORMAT."})},
      {"LETTER.TXT", dosText({"Dear reader,", "", "this letter was kept on a floppy disk."})},
      {"NUMBERS.DAT", std::string("0123456789\r\n", 12)},
  };
  // The files go only into a.img, which must already have been created and formatted by the loop
  // above.
  for (const auto& [name, content] : files)
    if (std::string err = dos::image::putRootFile(folder + "/a.img", name, content, time, date); !err.empty())
      return folder + "/a.img: " + err;
  return "";
}

}  // namespace

// The entries carry no labels, so only their order tells them apart. The paths must agree with the
// files writeDemoMachine puts under c/JANUS and c/DOS.
std::string demoConfiguration() {
  std::string third = "* file run VARNOK V1.4 and select F5.";
  // Pads the 37 characters to 60, so that the closing star lands in column 61, under those of the
  // two lines before it.
  third.resize(60, ' ');
  third += "*";
  return dosText({
      "* This is the configuration file for VARNOK V1.4.  Do NOT   *",
      "* edit this file with an ASCII-Text editor.  To change this *",
      third,
      "*.*",
      "60",
      "C:\\COMMAND.COM",
      "C:\\JANUS\\JLINK.EXE",
      "C:\\JANUS\\AWRITE.EXE",
      "C:\\JANUS\\AREAD.EXE",
      "C:\\JANUS\\ATIME.EXE",
      "C:\\JANUS\\AMOUSE.EXE",
      "C:\\DOS\\FORMAT.EXE",
      "C:\\DOS\\DISKCOPY.EXE",
      "C:\\DOS\\CHKDSK.EXE",
      "C:\\DOS\\EDIT.EXE",
      "C:\\DOS\\UNARC.EXE",
      "C:\\DOS\\UNZIP.EXE",
  });
}

// Returns an empty string on success, otherwise a text that begins with the path concerned.
// binFolder is only looked at, to see which programs exist.
std::string writeDemoMachine(const std::string& folder, const std::string& binFolder) {
  struct stat st {};
  if (stat((folder + "/machine.ini").c_str(), &st) == 0)
    return folder + "/machine.ini already exists; not overwritten";
  const std::string c = folder + "/c";
  for (const std::string& dir :
       {c + "/VARNOK", c + "/JANUS", c + "/DOS", c + "/DOCS",
        folder + "/h", folder + "/amiga/ram", folder + "/amiga/dh0/Work", folder + "/amiga/dh0/JL", folder + "/amiga/df0"})
    if (!makeFolders(dir)) return dir + ": cannot be made (" + std::strerror(errno) + ")";

  // In the lines below the write stands before "&& ok", so every file is attempted even after a
  // failure, and one failure is still remembered until the check at the end.
  bool ok = true;
  // Only programs that are built get a file, so nothing listed fails to start.
  auto program = [&](const std::string& file, const std::string& binary) {
    // A missing or non-executable binary is no error: the DOS file is simply left out and ok stays
    // as it was.
    if (access((binFolder + "/" + binary).c_str(), X_OK) != 0) return;
    ok = writeText(file, dos::programMarker(binary)) && ok;
  };
  for (const char* name : {"VARNOKSW", "QUIRZA", "MORVA14", "SKELVOR"})
    program(c + "/VARNOK/" + name + ".EXE", name);
  for (const char* name : {"AREAD", "AWRITE", "JLINK", "ATIME", "AMOUSE"})
    program(c + "/JANUS/" + name + ".EXE", name);
  program(c + "/COMMAND.COM", "COMMAND");
  for (const char* name : {"FORMAT", "CHKDSK", "DISKCOPY", "LABEL"})
    program(c + "/DOS/" + name + ".EXE", name);
  ok = writeText(c + "/VARNOK/VARNOKSW.CFG", demoConfiguration()) && ok;

  // Host tools behind the DOS names the configuration gives.
  struct Tool {
    // The name under c/DOS, which has to match the path given in demoConfiguration.
    const char* file;
    const char* purpose;
    // Tried in order, the first one found wins. An entry beginning with $ is a shell variable, and
    // words after the first are fixed options.
    std::vector<std::string> candidates;
    const char* missing;
  };
  const Tool tools[] = {
      {"EDIT.EXE", "The text editor: the host's own.",
       {"$VISUAL", "$EDITOR", "sensible-editor", "editor", "nano", "vi"},
       "EDIT: no text editor on this host (set VISUAL or EDITOR, or install nano)."},
      {"UNZIP.EXE", "Unpacks a .ZIP archive into the current directory.", {"unzip"},
       "UNZIP: the host has no unzip program (install the unzip package)."},
      {"UNARC.EXE", "Unpacks an .ARC archive into the current directory.", {"nomarch", "arc x"},
       "UNARC: the host has no ARC unpacker (install the nomarch package)."},
  };
  // These are real shell scripts, unlike the markers above, and so need the execute permission of
  // mode 0755.
  for (const Tool& t : tools)
    ok = writeText(c + "/DOS/" + t.file, hostToolScript(t.purpose, t.candidates, t.missing), 0755) && ok;

  ok = writeText(c + "/AUTOEXEC.BAT", dosText({"@ECHO OFF", "PATH C:\\;C:\\DOS;C:\\JANUS", "PROMPT $P$G"})) && ok;
  ok = writeText(c + "/CONFIG.SYS", dosText({"FILES=20", "BUFFERS=20"})) && ok;
  ok = writeText(c + "/DOCS/README.TXT",
                 dosText({"This is drive C: of the demo machine.", "",
                          "Browse with the arrow keys, change drive with ALT and a letter",
                          "and leave with ESC. F1 shows the help on the commands only while",
                          "C:\\VARNOK is the current directory: the help programs live there."})) &&
       ok;
  ok = writeText(c + "/DOCS/NOTES.TXT", dosText({"Janus transfers: R reads a file from the Amiga,",
                                                  "W writes one to it, J links an Amiga file as a drive."})) &&
       ok;

  ok = writeText(folder + "/amiga/dh0/Work/notes.txt",
                 "Notes kept on the Amiga side.\nLine ends here are line feeds only.\n") &&
       ok;
  ok = writeText(folder + "/amiga/dh0/Work/letter.txt", "Dear reader,\nthis letter came from DH0:Work.\n") && ok;
  {
    // Holds 264 bytes: "FORM", each byte value from 0 to 255 once, then four bytes of mixed line
    // ends. A transfer that changes line ends or stops at a zero byte would visibly damage it.
    // std::string keeps the zero byte because it stores its length.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    ok = writeText(folder + "/amiga/dh0/Work/picture.bin", "FORM" + bytes + "\r\n\n\r") && ok;
  }
  ok = writeText(folder + "/amiga/dh0/readme.txt", "The Amiga hard disk DH0:.\n") && ok;
  ok = writeText(folder + "/amiga/df0/disk.info", "A floppy in DF0:.\n") && ok;
  if (!ok) return folder + ": the demo files cannot be written (" + std::strerror(errno) + ")";
  if (std::string err = writeDemoDiskettes(folder); !err.empty()) return err;

  // The paths must match the folders and images made above. The shell and start entries are what
  // runCommand falls back on when no program is named.
  const std::string ini =
      "; A PC side on host folders. Paths are relative to this folder.\n"
      "; kind = image: a FAT disk image file (FORMAT, CHKDSK, DISKCOPY and LABEL\n"
      "; work on these; `pcside image new FILE SIZE` makes more)\n"
      "[drive A]\npath = a.img\nkind = image\n\n"
      "[drive B]\npath = b.img\nkind = image\n\n"
      "[drive C]\npath = c\nkind = fixed\nlabel = PCSIDE\nsize = 20M\n\n"
      "[drive H]\npath = h\nkind = ram\nlabel = RAMDISK\nsize = 512K\n\n"
      "[display]\nadapter = colour\nbackground = blink\n\n"
      "[bios]\nmodel = FE\nmemory = 640\nfloppies = 2\nprinters = 1\n\n"
      "[dos]\npath = C:\\;C:\\DOS;C:\\JANUS\ncomspec = C:\\COMMAND.COM\n"
      "shell = C:\\VARNOK\\VARNOKSW.EXE\nstart = C:\\VARNOK\n\n"
      "[printer]\nfile = printer.out\n"
      "; or command = lp -d QUEUE (with format = pdf it is fed the PDF), or pdf = prints/\n"
      "; idle-timeout = 5 (seconds), page-length = 66 (lines)\n\n"
      "[amiga]\nRAM = amiga/ram\nDH0 = amiga/dh0\nDF0 = amiga/df0\nDF1 = amiga/df1.adf\n";
  // Written last: if an earlier step fails there is no machine.ini, and another attempt is not
  // turned away by the check at the top.
  if (!writeText(folder + "/machine.ini", ini)) return folder + "/machine.ini: cannot be written";
  return "";
}

}  // namespace launcher
