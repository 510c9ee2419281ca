#include "pcside/hostrun/host_arguments.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <string_view>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace pcside::hostrun {
namespace {

bool exists(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0;
}

std::string relativeTo(const std::string& host, const std::string& folder) {
  if (host == folder) return ".";
  if (!folder.empty() && host.size() > folder.size() + 1 && host.compare(0, folder.size(), folder) == 0 &&
      host[folder.size()] == '/')
    return host.substr(folder.size() + 1);
  return host;
}

// The host path a word stands for, or "" when it is to stay as typed.
std::string hostWord(const std::string& word, const std::string& workingFolder) {
  std::string host;
  if (dos::hostPath(word, host) != 0) return "";
  if (!exists(host)) {
    // A file to be made (unless it is a switch): in the host folder of its
    // DOS folder, under the name as written.
    if (word[0] == '/' || word[0] == '-') return "";
    size_t cut = word.find_last_of("\\/:");
    std::string folder, name = cut == std::string::npos ? word : word.substr(cut + 1);
    if (name.empty() || dos::hostPath(word.substr(0, cut == std::string::npos ? 0 : cut + 1), folder) != 0) return "";
    host = folder + "/" + name;
  }
  return relativeTo(host, workingFolder);
}

// A DOS switch (/C, /V, /F:720, /?) that is no host path: it names nothing
// at the host's root.
bool isDosSwitch(const std::string& word) {
  if (word.size() < 2 || word[0] != '/' || exists(word)) return false;
  for (size_t i = 1; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    if (!std::isalnum(c) && c != ':' && c != '?' && c != '+' && c != '-') return false;
  }
  return true;
}

// Whether a host path lies in the folder of a drive: its nearest existing
// ancestor, links resolved, is a drive's folder or inside one.
bool insideADrive(std::string path) {
  while (!exists(path)) {
    size_t cut = path.rfind('/');
    if (cut == std::string::npos || cut == 0) return false;
    path.resize(cut);
  }
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return false;
  const std::string_view found(real);
  for (const DriveSlot& d : machine().drives) {
    std::string_view root(d.rootReal);
    if (d.kind == DriveKind::None || d.kind == DriveKind::Image || root.empty()) continue;
    if (found == root || (found.size() > root.size() && found.substr(0, root.size()) == root && found[root.size()] == '/'))
      return true;
  }
  return false;
}

// Whether a host program could take the word, as typed, for a path to
// somewhere DOS did not lead: the word itself, or the value of an option
// in it (-o/tmp/x, --file=/etc/passwd, if=/dev/sda).
bool leadsAnywhere(const std::string& word, const std::string& workingFolder) {
  if (word.find("..") != std::string::npos) return true;
  if (word.find('/') == std::string::npos || isDosSwitch(word)) return false;
  std::vector<std::string> paths{word};
  for (size_t eq = word.find('='); eq != std::string::npos; eq = word.find('=', eq + 1))
    paths.push_back(word.substr(eq + 1));
  if (word.size() > 2 && word[0] == '-' && word[1] != '-') paths.push_back(word.substr(2));
  for (const std::string& p : paths) {
    if (p.find('/') == std::string::npos) continue;
    if (p[0] == '/' || !insideADrive(workingFolder + "/" + p)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> tailWords(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  for (char c : tail) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

HostArguments hostArguments(std::string_view tail, const std::string& workingFolder) {
  HostArguments a;
  a.words = tailWords(tail);
  for (std::string& w : a.words) {
    std::string host = hostWord(w, workingFolder);
    if (!host.empty()) {
      w = std::move(host);
    } else if (a.refused.empty() && leadsAnywhere(w, workingFolder)) {
      a.refused = w;
    }
  }
  return a;
}

}  // namespace pcside::hostrun
