#include "pcside/hostrun/host_arguments.h"

#include <sys/stat.h>

#include "pcside/dos/dos.h"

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

std::string hostWord(const std::string& word, const std::string& workingFolder) {
  std::string host;
  if (dos::hostPath(word, host) != 0) return word;
  if (!exists(host)) {
    // A file to be made (unless it is a switch): in the host folder of its
    // DOS folder, under the name as written.
    if (word[0] == '/' || word[0] == '-') return word;
    size_t cut = word.find_last_of("\\/:");
    std::string folder, name = cut == std::string::npos ? word : word.substr(cut + 1);
    if (name.empty() || dos::hostPath(word.substr(0, cut == std::string::npos ? 0 : cut + 1), folder) != 0) return word;
    host = folder + "/" + name;
  }
  return relativeTo(host, workingFolder);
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

std::vector<std::string> hostArguments(std::string_view tail, const std::string& workingFolder) {
  std::vector<std::string> words = tailWords(tail);
  for (std::string& w : words) w = hostWord(w, workingFolder);
  return words;
}

}  // namespace pcside::hostrun
