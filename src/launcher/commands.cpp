/*
 * Carries out launcher sub-commands: making a machine folder, running a DOS program, printing a
 * running machine's screen and writing an Amiga directory list. A run boots a machine from its
 * folder into a new machine file, then announces that file in two ways: in the PCSIDE_MACHINE
 * variable and in a marker inside the folder. The screen command uses either one to attach to the
 * same machine. The machine file is temporary, and the command that booted the machine removes it
 * at the end.
 */
#include "commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pcside/boot.h"
#include "pcside/dos/dos.h"
#include "pcside/dump.h"
#include "pcside/keyscript.h"
#include "pcside/machine.h"
#include "pcside/machine_ini.h"

#ifdef PCSIDE_HAVE_AMIGA_LIST
#include "outside/amiga/list_writer.h"
#endif

namespace launcher {
namespace {

// The status that shells customarily give for a command they could not start; runCommand returns
// it when the DOS exec reports an error.
constexpr int kCannotStart = 127;

// Returns false only if the file cannot be opened, and then leaves text as it was. An empty file
// is read successfully as an empty string.
bool readWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

std::string currentFolder() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// The running machine of a folder is named in this file while it runs.
std::string runningMarker(const std::string& folder) { return folder + "/.running"; }

const char* dosErrorText(int code) {
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 5: return "access denied";
    case 8: return "not enough memory";
    case 11: return "invalid format (not a program of this machine)";
    case 15: return "invalid drive";
    case 21: return "drive not ready";
    default: return "cannot be started";
  }
}

// Only the default folder is made on demand. A folder the user named must already hold a
// machine.ini, so a mistyped -m does not create a new machine.
bool ensureMachineFolder(const std::string& folder, bool isDefault) {
  struct stat st {};
  if (stat((folder + "/machine.ini").c_str(), &st) == 0) return true;
  if (!isDefault) {
    std::fprintf(stderr, "pcside: %s has no machine.ini (make one with: pcside init %s)\n", folder.c_str(),
                 folder.c_str());
    return false;
  }
  std::string err = pcside::initMachineFolder(folder, pcside::executableFolder());
  if (!err.empty()) {
    std::fprintf(stderr, "pcside: %s\n", err.c_str());
    return false;
  }
  return true;
}

}  // namespace

int initCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: pcside init DIR\n", stderr);
    return 2;
  }
  std::string err = pcside::initMachineFolder(args[0], pcside::executableFolder());
  if (!err.empty()) {
    std::fprintf(stderr, "pcside: %s\n", err.c_str());
    return 1;
  }
  std::printf("A ready machine is in %s. Start it with: pcside run -m %s\n", args[0].c_str(), args[0].c_str());
  return 0;
}

// Returns the program's own exit code, 127 if DOS cannot start it, 2 for a wrong command line or
// key script and 1 if the machine cannot be made ready.
int runCommand(const std::vector<std::string>& args) {
  std::string folder, cd, keys, dumpFile, program, tail;
  bool haveKeys = false;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves i past it. The reference a still names
    // the option itself, so the "needs a value" message below shows the right word.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    bool ok = true;
    if (a == "-m") ok = value(folder);
    else if (a == "--cd") ok = value(cd);
    else if (a == "--keys") ok = haveKeys = value(keys);
    else if (a == "--keys-file") {
      std::string file;
      ok = value(file);
      if (ok && !readWholeFile(file, keys)) {
        std::fprintf(stderr, "pcside: %s: %s\n", file.c_str(), std::strerror(errno));
        return 2;
      }
      haveKeys = ok;
    } else if (a == "--dump") ok = value(dumpFile);
    else if (!a.empty() && a[0] == '-' && a != "-") {
      std::fprintf(stderr, "pcside run: unknown option %s\n", a.c_str());
      return 2;
    } else break;
    if (!ok) {
      std::fprintf(stderr, "pcside run: %s needs a value\n", a.c_str());
      return 2;
    }
  }
  if (i < args.size()) program = args[i++];
  // Option reading stopped at the program's name, so its own switches arrive here untouched. Each
  // word gets a space in front: the words /S and X become the tail " /S X".
  for (; i < args.size(); ++i) tail += " " + args[i];

  bool isDefault = folder.empty();
  if (isDefault) folder = pcside::defaultMachineFolder();
  if (!ensureMachineFolder(folder, isDefault)) return 1;

  pcside::MachineSettings settings;
  std::string machineFile = pcside::newMachineFilePath();
  std::string err = pcside::bootMachine(folder, machineFile, &settings);
  if (!err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    unlink(machineFile.c_str());
    return 1;
  }
  // Inherited by processes started from here, so `pcside screen` without -m finds this machine.
  setenv("PCSIDE_MACHINE", machineFile.c_str(), 1);
  // Taken before the DOS directory is entered and the program runs; a relative --dump path is
  // resolved against it afterwards.
  std::string baseFolder = currentFolder();
  if (haveKeys) {
    std::string keyErr = pcside::loadKeyScript(pcside::machine(), keys, baseFolder);
    if (!keyErr.empty()) {
      std::fprintf(stderr, "pcside run: key script: %s\n", keyErr.c_str());
      unlink(machineFile.c_str());
      return 2;
    }
  }
  // Without a program the configured shell runs, and its start directory applies only if --cd gave
  // none. A named program does not get that start directory.
  if (program.empty()) {
    program = settings.shellProgram;
    if (cd.empty()) cd = settings.startDirectory;
  }
  int code = 0;
  if (program.empty()) {
    std::fprintf(stderr, "pcside run: no program named and machine.ini names no [dos] shell\n");
    // Sets the code instead of returning, so that the screen dump, the detach and the removal of
    // the machine file below still take place.
    code = 2;
  } else if (!cd.empty() && pcside::enterDosDirectory(cd) != 0) {
    std::fprintf(stderr, "pcside run: cannot make %s the current directory\n", cd.c_str());
    code = 2;
  } else {
    {
      // First line the machine file, second the process id, as screenCommand expects. The inner
      // block closes the stream, so the marker is complete on disk before the program starts.
      std::ofstream marker(runningMarker(folder), std::ios::trunc);
      marker << machineFile << "\n" << getpid() << "\n";
    }
    // Ignoring the signal also keeps the launcher alive to remove the marker and the machine file
    // afterwards.
    std::signal(SIGINT, SIG_IGN);  // the program handles its own keys
    int exitCode = 0;
    int dosErr = pcside::dos::exec(program, tail, exitCode);
    std::signal(SIGINT, SIG_DFL);
    if (dosErr != 0) {
      std::fprintf(stderr, "pcside run: %s: %s (DOS error %d)\n", program.c_str(), dosErrorText(dosErr), dosErr);
      code = kCannotStart;
    } else {
      code = exitCode;
    }
    unlink(runningMarker(folder).c_str());
  }
  // Must come before detachMachine, since the dump is taken from the attached machine. A dump that
  // cannot be written is reported but leaves the exit code alone.
  if (!dumpFile.empty()) {
    std::string path = dumpFile[0] == '/' ? dumpFile : baseFolder + "/" + dumpFile;
    if (!pcside::writeScreenDump(path)) std::fprintf(stderr, "pcside run: cannot write %s\n", path.c_str());
  }
  pcside::detachMachine();
  unlink(machineFile.c_str());
  return code;
}

int screenCommand(const std::vector<std::string>& args) {
  std::string folder;
  if (args.size() == 2 && args[0] == "-m") folder = args[1];
  else if (!args.empty()) {
    std::fputs("usage: pcside screen [-m DIR]\n", stderr);
    return 2;
  }
  std::string machineFile;
  // An explicit -m wins over the environment; the marker is read if -m is given or the variable is
  // not set.
  if (folder.empty() && std::getenv("PCSIDE_MACHINE")) {
    machineFile = std::getenv("PCSIDE_MACHINE");
  } else {
    if (folder.empty()) folder = pcside::defaultMachineFolder();
    std::string text;
    if (!readWholeFile(runningMarker(folder), text)) {
      std::fprintf(stderr, "pcside screen: no machine is running from %s\n", folder.c_str());
      return 1;
    }
    size_t nl = text.find('\n');
    machineFile = text.substr(0, nl);
    // In a marker of "/tmp/m1\n4242\n" the number after the first line break gives pid 4242. A
    // marker without a line break gives 0, which counts as not running.
    long pid = nl == std::string::npos ? 0 : std::strtol(text.c_str() + nl + 1, nullptr, 10);
    // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
    // gone; a refusal for lack of permission still proves that it runs. A marker left by a dead
    // process is deleted here.
    if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
      std::fprintf(stderr, "pcside screen: the machine of %s is no longer running\n", folder.c_str());
      unlink(runningMarker(folder).c_str());
      return 1;
    }
  }
  if (!pcside::attachMachine(machineFile)) {
    std::fprintf(stderr, "pcside screen: %s is not a running machine\n", machineFile.c_str());
    return 1;
  }
  std::string dump = pcside::formatScreenDump();
  std::fwrite(dump.data(), 1, dump.size(), stdout);
  // Only detaches: the machine file belongs to the run that created it.
  pcside::detachMachine();
  return 0;
}

int amigaListCommand(const std::vector<std::string>& args) {
#ifdef PCSIDE_HAVE_AMIGA_LIST
  std::string folder, directory;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-m" && i + 1 < args.size()) folder = args[++i];
    else if (directory.empty()) directory = args[i];
    else {
      std::fputs("usage: pcside amiga-list VOLUME:DIR [-m DIR]\n", stderr);
      return 2;
    }
  }
  if (directory.empty()) {
    std::fputs("usage: pcside amiga-list VOLUME:DIR [-m DIR]\n", stderr);
    return 2;
  }
  bool isDefault = folder.empty();
  if (isDefault) folder = pcside::defaultMachineFolder();
  if (!ensureMachineFolder(folder, isDefault)) return 1;
  std::string machineFile = pcside::newMachineFilePath();
  std::string err = pcside::bootMachine(folder, machineFile);
  if (err.empty()) err = amiga::writeDirectoryList(directory);
  pcside::detachMachine();
  unlink(machineFile.c_str());
  if (!err.empty()) {
    std::fprintf(stderr, "pcside amiga-list: %s\n", err.c_str());
    return 1;
  }
  std::printf("RAM:PCDLIST.BBD written for %s\n", directory.c_str());
  return 0;
#else
  (void)args;
  std::fputs("pcside amiga-list: this build has no Amiga side\n", stderr);
  return 1;
#endif
}

}  // namespace launcher
