/*
 * Makes printer streams and reads printed results back for the printer tests. PrintStream runs the
 * shell on a test machine and returns what its printer received. The PDF readers run poppler's
 * tools as host commands and turn their text or XML into one vector per page, throwing if a tool
 * fails, so that a failure cannot pass for an empty document. JobRecorder writes a small shell
 * script that stores the input and arguments of each run under a number, and its readers later
 * list those files in name order, so that jobs and arguments match by index.
 */
#include "printer/printer_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "shell/shell_fixture.h"
#include "shell_ext/ext_fixture.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace printertest {
namespace fs = std::filesystem;
namespace {

// In points, 72 to the inch: 10 characters an inch make 7.2 and 6 lines an inch make 12. Text in
// column 0 thus starts 3 * 7.2 = 21.6 points from the left edge.
constexpr double kColumnPoints = 7.2, kLinePoints = 12, kMarginColumns = 3;

// Error output is dropped so that a tool's warnings do not mix with the text being parsed; the
// exit code alone decides whether the run failed.
std::string peer(const std::string& command) {
  std::string out;
  if (testsupport::runCommand(command + " 2>/dev/null", &out) != 0)
    throw std::runtime_error("'" + command + "' failed (poppler-utils installed?)");
  return out;
}

std::vector<std::string> splitPages(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  // Each form feed closes a page, so "a\fb\f" gives "a" and "b", and two in a row give an empty
  // page.
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(text.substr(start, ff - start));
  return pages;  // the text after the last form feed is no page
}

// An attribute that is absent, or whose value is not made of digits, dots and minus signs, reads
// as 0.
double attribute(const std::string& element, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(element, m, std::regex(name + "=\"([-0-9.]+)\""))) return 0;
  return std::stod(m[1]);
}

std::string unescape(std::string s) {
  // &amp; comes last so that "&amp;lt;" ends as the text "&lt;" and is not decoded once more to
  // "<".
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                         {"&apos;", "'"}, {"&#34;", "\""}, {"&#39;", "'"},
                                                         {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::string(from).size(), to);
  return s;
}

// The elements of poppler's XML output, page by page.
template <typename T, typename Make>
std::vector<std::vector<T>> perPage(const std::string& output, const std::regex& element, Make make) {
  std::vector<std::vector<T>> pages;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // The page is added before any element is seen, so a page without elements keeps its place as
    // an empty vector. At most one element is taken from a line.
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    std::smatch m;
    if (!pages.empty() && std::regex_search(line, m, element)) pages.back().push_back(make(m));
  }
  return pages;
}

}  // namespace

std::string PrintStream(const std::string& content, const std::string& linesPerPage, const std::string& keys) {
  exttest::ExtMachine m(exttest::ConfigValues("DOC.TXT", linesPerPage), false, "[printer]\nfile = printer.out\n");
  // The document must be on drive C before the shell starts, since the keys that print it are
  // passed in with the run.
  m.writeFile('C', "DOC.TXT", content);
  shelltest::RunShell(m, "P" + keys);
  return m.printed();
}

std::string NumberedFile(int lines) {
  std::string s;
  for (int i = 1; i <= lines; ++i) s += "LINE " + std::to_string(i) + "\r\n";
  return s;
}

std::vector<std::vector<std::string>> PdfText(const std::string& pdf) {
  std::vector<std::vector<std::string>> result;
  for (const std::string& page : splitPages(peer("pdftotext -layout -fixed 7.2 '" + pdf + "' -"))) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (line.empty()) continue;
      // The margin is checked before it is cut, so text printed too far left throws instead of
      // losing characters. Indentation beyond the 3 columns stays in the result.
      if (line.compare(0, kMarginColumns, std::string(kMarginColumns, ' ')) != 0)
        throw std::runtime_error("a line starts in the left margin: " + line);
      lines.push_back(line.substr(kMarginColumns));
    }
    result.push_back(lines);
  }
  return result;
}

std::vector<std::vector<PdfWord>> PdfWords(const std::string& pdf) {
  return perPage<PdfWord>(peer("pdftotext -bbox '" + pdf + "' -"), std::regex("<word ([^>]*)>(.*)</word>"),
                          [](const std::smatch& m) {
                            const std::string box = m[1];
                            const double middle = (attribute(box, "yMin") + attribute(box, "yMax")) / 2;
                            PdfWord w;
                            w.line = static_cast<int>(std::floor(middle / kLinePoints));
                            // An xMin of 302.4 is 42 columns from the edge, less 3 for the margin:
                            // column 39. Rounding absorbs small differences in the tool's
                            // decimals.
                            w.column = static_cast<int>(
                                std::lround(attribute(box, "xMin") / kColumnPoints - kMarginColumns));
                            w.text = unescape(m[2]);
                            return w;
                          });
}

std::vector<std::vector<PdfRun>> PdfRuns(const std::string& pdf) {
  return perPage<PdfRun>(peer("pdftohtml -xml -i -stdout '" + pdf + "'"), std::regex("<text [^>]*>(.*)</text>"),
                         [](const std::smatch& m) {
                           const std::string inner = m[1];
                           PdfRun run;
                           run.bold = inner.rfind("<b>", 0) == 0;
                           // Tags go before entities are decoded; the other way round, a printed
                           // "<b>" would be removed as if it were markup.
                           run.text = unescape(std::regex_replace(inner, std::regex("</?[bi]>"), ""));
                           return run;
                         });
}

JobRecorder::JobRecorder() {
  char pattern[] = "/tmp/pcside-jobs-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  fs::create_directories(folder_ + "/jobs");
  const std::string script = folder_ + "/record";
  // The number is the count of stored jobs plus one, padded to four digits so that name order is
  // run order: with two jobs stored, the next is 0003. The args file is written only after cat has
  // reached the end of the input.
  std::ofstream(script) << "#!/bin/sh\n"
                           "# Keeps the job on its input and the words after the folder.\n"
                           "dir=$1; shift\n"
                           "n=$(ls \"$dir/jobs\" | grep -c '^job-')\n"
                           "n=$(printf '%04d' $((n + 1)))\n"
                           "cat > \"$dir/jobs/job-$n\"\n"
                           "printf '%s\\n' \"$@\" > \"$dir/jobs/args-$n\"\n";
  // commandLine names the script itself as the program, so it must be executable.
  chmod(script.c_str(), 0755);
}

JobRecorder::~JobRecorder() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(folder_, ec);
}

std::string JobRecorder::commandLine(const std::string& extraWords) const {
  return folder_ + "/record " + folder_ + (extraWords.empty() ? "" : " " + extraWords);
}

std::vector<std::string> JobRecorder::jobs() const {
  std::vector<std::string> result;
  for (const std::string& name : FilesIn(folder_ + "/jobs"))
    if (name.rfind("job-", 0) == 0) result.push_back(testsupport::readHostFile(folder_ + "/jobs/" + name));
  return result;
}

std::vector<std::vector<std::string>> JobRecorder::arguments() const {
  std::vector<std::vector<std::string>> result;
  for (const std::string& name : FilesIn(folder_ + "/jobs")) {
    if (name.rfind("args-", 0) != 0) continue;
    std::vector<std::string> words;
    std::istringstream in(testsupport::readHostFile(folder_ + "/jobs/" + name));
    // One line is one word. A run without extra words still writes a single newline, which reads
    // back as one empty word.
    for (std::string w; std::getline(in, w);) words.push_back(w);
    result.push_back(words);
  }
  return result;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace printertest
