/*
 * Prints the selected file page by page. PrintFile asks the options, opens the file and hands it
 * to printPages, which sends margin, optional page number, lines and form feed for each page and
 * keeps the running count. The PrintEnd it returns picks the closing report; the file is closed
 * and the job ended whatever that is. LinesPerPage must be checked before printPages runs, since
 * its loop relies on it being at least 1.
 */
#include "shell/commands/printing.h"

#include <string>

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/text.h"
#include "pcside/text_file_lines.h"
#include "shell/boxes.h"
#include "shell/commands/printer_output.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {
namespace {

constexpr int kPageNumberIndent = 39;
constexpr int kPrintableLines = 64;  // a page's height, margins included

struct PrintOptions {
  bool bold = false;
  bool singleSheet = false;
  bool pageNumbers = false;
  std::string header;
};

enum class PrintEnd { Done, StoppedByUser, PrinterFailed };

// page is the page being printed and goes up only when another follows, so at the end it is also
// the number of pages.
struct PrintCount {
  int lines = 0;
  int page = 1;
};

PrintOptions askOptions() {
  PrintOptions options;
  options.bold = PromptYesNo("BOLD Print", "Use BOLD Print ", false);
  options.singleSheet = PromptYesNo("Single Sheet", "Pause For Pages ", false);
  options.pageNumbers = PromptYesNo("Page Numbers", "Print Page Numbers ", false);
  PromptText("First Page Header", options.header, true);
  return options;
}

// A page pause: RETURN goes on, ESC or Q stops. Keys are read one code at a
// time, so an extended key beeps for its 0 and then counts as its scan code.
bool waitForNextSheet() {
  for (;;) {
    uint8_t key = pcside::keyboard::readKey();
    key = pcside::text::asciiUpper(key);
    if (key == 13) return true;
    if (key == 27 || key == 'Q') return false;
    pcside::console::writeChar(7);
  }
}

PrintEnd printPages(pcside::TextFileLines& file, const PrintOptions& options, PrintCount& count) {
  // Half of what the text leaves of 64 lines: 54 lines a page give 5, and 3 with page numbers,
  // which take two lines themselves. Above 64 the result is zero or negative and no blank lines
  // are sent.
  int topMargin = (kPrintableLines - LinesPerPage) / 2;
  if (options.pageNumbers) topMargin -= 2;
  const bool header = !options.header.empty();
  if (header && !SendToPrinter(EmphasisedLine(options.header))) return PrintEnd::PrinterFailed;
  std::string line;
  for (;;) {
    // On page 1 the header stands on the first margin line.
    const int blankLines = topMargin - (count.page == 1 && header ? 1 : 0);
    std::string top;
    for (int i = 0; i < blankLines; ++i) top += PlainLine("");
    if (options.pageNumbers) {
      top += std::string(kPageNumberIndent, ' ') + EmphasisedLine("-" + std::to_string(count.page) + "-");
      top += PlainLine("");
    }
    if (!SendToPrinter(top)) return PrintEnd::PrinterFailed;
    // The line limit is tested first, so a full page does not read a line that would then be lost.
    for (int i = 0; i < LinesPerPage && file.next(line); ++i) {
      if (!SendToPrinter(options.bold ? EmphasisedLine(line) : PlainLine(line))) return PrintEnd::PrinterFailed;
      ++count.lines;
      ShowStatus("Printing Line: " + std::to_string(count.lines) + " Page: " + std::to_string(count.page));
    }
    const std::string formFeed(1, kFormFeed);
    // Tested before the pause, so the last sheet ends the job without waiting for a key.
    if (!file.more()) return SendToPrinter(formFeed) ? PrintEnd::Done : PrintEnd::PrinterFailed;
    if (options.singleSheet) ShowStatus("[RETURN] [Q]uit...");
    // Sent before the wait, so the finished page is fed out before a key is read.
    if (!SendToPrinter(formFeed)) return PrintEnd::PrinterFailed;
    if (options.singleSheet && !waitForNextSheet()) return PrintEnd::StoppedByUser;
    ++count.page;
  }
}

std::string countText(const PrintCount& count) {
  return std::to_string(count.lines) + " Line(s); " + std::to_string(count.page) + " Page(s).";
}

}  // namespace

void PrintFile() {
  if (!CheckSelectedFile()) return;
  // A page of no lines would feed paper for ever.
  if (LinesPerPage < 1) return ShowStatus("Lines Per Page Must Be 1 Or More!");
  const PrintOptions options = askOptions();
  pcside::TextFileLines file;
  if (file.open(SelectedEntry().Name) != 0) return ShowStatus("Print File Could Not Be Read.");
  ShowStatus("Printing..." + Configuration.LinesPerPageText + " Lines Per Page");
  PrintCount count;
  const PrintEnd end = printPages(file, options, count);
  file.close();
  EndPrintJob();
  switch (end) {
    case PrintEnd::Done: return ShowStatus("Printed  " + countText(count));
    case PrintEnd::StoppedByUser: return ShowStatus("Printed " + countText(count));
    case PrintEnd::PrinterFailed: return ShowStatus("Printer Error! Printing Stopped.");
  }
}

}  // namespace varnok
