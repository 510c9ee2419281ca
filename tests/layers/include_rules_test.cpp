// The layers as the includes show them: calls go downward only (programs ->
// toolkit -> PC side), no program includes another program's headers, and
// programs use the PC side through its public headers, not the insides of
// its modules. The build keeps each library's private headers out of reach
// of the others (cmake/headers.cmake); this test keeps the direction.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each area of src/ and the areas it may include from.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"pcside", {}},
    {"toolkit", {"pcside"}},
    {"shell", {"toolkit", "pcside"}},
    {"help/cmdhelp", {"toolkit", "pcside"}},
    {"help/janushelp", {"help/cmdhelp", "toolkit", "pcside"}},  // the help-page frame
    {"transfer", {"toolkit", "pcside"}},
    {"outside/amiga", {"pcside"}},
    {"outside/janus", {"outside/amiga", "pcside"}},
    {"outside/command", {"outside/janus", "pcside"}},  // the failure colour of the utilities
    {"outside/disk", {"pcside"}},
    {"launcher", {"outside/amiga", "pcside"}},
};

// The PC side's headers below its top folder that programs may include; the
// rest of its subfolders is the inside of its modules. The launcher, which
// powers machines on, may include every PC-side header.
const std::set<std::string> kPublicModuleHeaders = {
    "pcside/dos/dos.h", "pcside/dos/disk_image.h", "pcside/dos/file_handle.h", "pcside/dos/dos_time.h", "pcside/printer/lpt1.h"};

std::string areaOf(const std::string& path) {
  for (const auto& [area, allowed] : kAllowed)
    if (path.rfind(area + "/", 0) == 0) return area;
  return "";
}

// "FILE -> HEADER" for every include that breaks a rule, for the tree below root.
std::vector<std::string> violations(const fs::path& root) {
  std::vector<std::string> out;
  const std::regex include("^\\s*#\\s*include\\s*\"([^\"]+)\"");
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string file = fs::relative(e.path(), root).generic_string();
    std::string area = areaOf(file);
    if (area.empty()) {
      out.push_back(file + " -> (a file in no known area)");
      continue;
    }
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      std::string header = m[1];
      std::string target = areaOf(header);
      if (target.empty() || target == area) continue;  // own headers, or ones beside the file
      bool allowed = kAllowed.at(area).count(target) > 0;
      if (allowed && target == "pcside" && area != "launcher" && header.find('/', 7) != std::string::npos)
        allowed = kPublicModuleHeaders.count(header) > 0;
      if (!allowed) out.push_back(file + " -> " + header);
    }
  }
  return out;
}

TEST(IncludeRules, EveryIncludeOfTheSourcesKeepsToTheLayers) {
  std::vector<std::string> found = violations(fs::path(PCSIDE_SOURCE_DIR) / "src");
  std::ostringstream list;
  for (const std::string& v : found) list << "\n  " << v;
  EXPECT_TRUE(found.empty()) << "includes against the layers:" << list.str();
}

TEST(IncludeRules, IncludesUpwardAcrossOrIntoTheInsideAreFound) {
  fs::path root = fs::temp_directory_path() / ("include-rules-" + std::to_string(::getpid()));
  struct Case {
    const char* file;
    const char* include;
    bool refused;
  };
  const Case cases[] = {
      {"shell/a.cpp", "transfer/list_entry.h", true},        // another program
      {"toolkit/b.cpp", "shell/state.h", true},              // upward
      {"pcside/c.cpp", "toolkit/screen.h", true},            // upward from the bottom
      {"transfer/d.cpp", "pcside/dos/hostfs/x.h", true},     // the inside of a module
      {"outside/amiga/e.cpp", "outside/janus/report.h", true},
      {"shell/f.cpp", "pcside/dos/dos.h", false},
      {"shell/g.cpp", "shell/state.h", false},
      {"launcher/h.cpp", "pcside/hostrun/host_run.h", false},
      {"help/janushelp/i.cpp", "help/cmdhelp/help_frame.h", false},
  };
  std::set<std::string> refused;
  for (const Case& c : cases) {
    fs::path file = root / c.file;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#include <string>\n#include \"" << c.include << "\"\n";
    if (c.refused) refused.insert(std::string(c.file) + " -> " + c.include);
  }
  std::vector<std::string> found = violations(root);
  fs::remove_all(root);
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), refused);
}

}  // namespace
