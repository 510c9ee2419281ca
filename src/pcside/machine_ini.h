// machine.ini: the settings of a machine folder.
//
//   [drive C]            path (relative to the folder), kind floppy|fixed|jlink|ram|image,
//                        label, size (bytes, or with K/M/G), readonly yes|no;
//                        an image drive's path is a FAT disk image file
//   [display]            adapter colour|mono, background blink|bright
//   [bios]               model (hex byte), memory (K), floppies, printers
//   [dos]                path, comspec, shell (DOS path of the program `pcside run`
//                        starts when none is named), start (its current directory)
//   [printer]            file, command or pdf (folder), format, idle-timeout,
//                        page-length (see printer/printer_settings.h)
//   [amiga]              VOLUME = folder, e.g. RAM = amiga/ram, or a floppy
//                        image: DF0 = disks/work.adf; VOLUME.sidecars = uaem
//                        marks an emulator's folder (name.uaem beside each
//                        file; "uaem always" gives every new file one)
//   [terminal]           esc-timeout (milliseconds), real-terminal (host programs,
//                        by file name or DOS path, comma-separated, that get
//                        the real terminal instead of running inside the PC screen)
//
// Lines starting with ; or # are comments.
#pragma once

#include <string>
#include <vector>

#include "pcside/machine.h"
#include "pcside/printer/printer_settings.h"

namespace pcside {

struct DriveSetting {
  char letter = 0;
  std::string path;           // host folder, absolute after parsing
  DriveKind kind = DriveKind::Fixed;
  std::string label;
  uint64_t sizeBytes = 0;
  bool readOnly = false;
};

struct AmigaSetting {
  std::string volume;         // upper case, no colon
  std::string path;           // host folder or image file, absolute
  AmigaSidecars sidecars = AmigaSidecars::None;
};

struct MachineSettings {
  std::vector<DriveSetting> drives;
  bool mono = false;
  bool blinkAsBright = false;
  uint8_t modelByte = 0xFE;
  uint16_t memoryK = 640;
  int floppies = 2;
  int printers = 1;
  std::string dosPath;
  std::string comspec = "C:\\COMMAND.COM";
  std::string shellProgram;
  std::string startDirectory;
  PrinterSettings printer;
  std::vector<AmigaSetting> amiga;
  int escTimeoutMs = 0;
  std::string realTerminalPrograms;
};

// Parses the text of machine.ini; relative folders are taken from `folder`.
// Returns "" or "FILE:LINE: what is wrong".
std::string parseMachineIni(const std::string& text, const std::string& folder,
                            const std::string& fileName, MachineSettings& settings);

// The sections of machine.ini ("drive" for every [drive X]) and the keys
// (every spelling) of the drive, display, bios, dos and terminal sections.
std::vector<std::string> machineIniSections();
std::vector<std::string> machineIniKeys();

// Puts the settings into a machine state that has its power-on defaults.
void applySettings(const MachineSettings& settings, MachineState& state);

}  // namespace pcside
