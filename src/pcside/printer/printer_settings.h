// The [printer] section of machine.ini.
//
//   file = PATH           each job is appended to this file
//   command = WORDS       each job is fed to this host command (e.g. lpr -P queue)
//   format = raw | pdf    what the command is fed: the bytes as sent, or their PDF
//   pdf = FOLDER          each job becomes one PDF in this folder
//   idle-timeout = SECONDS  a job also ends when nothing came for this long (5; 0: never)
//   page-length = LINES   lines on a page of the paper (66: 11 inches at 6 lines an inch)
#pragma once

#include <string>

#include "pcside/machine.h"

namespace pcside {

struct PrinterSettings {
  PrinterSink sink = PrinterSink::None;
  std::string target;         // the file or folder (absolute) or the command line
  bool commandGetsPdf = false;
  int idleMs = 5000;
  int pageLines = 66;
};

constexpr int kDefaultPageLines = 66;
constexpr int kMaxPageLines = 255;

// Takes one key of the section; folders and files are made absolute from
// `folder`. Returns "" or what is wrong with the line.
std::string parsePrinterKey(const std::string& key, const std::string& value, const std::string& folder,
                            PrinterSettings& settings);

// Puts the settings into the machine state.
void applyPrinterSettings(const PrinterSettings& settings, MachineState& state);

}  // namespace pcside
