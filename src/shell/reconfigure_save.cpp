#include "shell/reconfigure_save.h"

#include "pcside/dos/dos.h"
#include "pcside/dos/file_handle.h"
#include "shell/configuration.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

// The shell's own scratch names beside the configuration file.
constexpr const char* kNewFileName = "VARNOKSW.$$$";
constexpr const char* kOldFileName = "VARNOKSW.$OL";

int writeWholeFile(const char* name, const std::string& text) {
  dos::FileHandle file;
  if (int err = dos::createFile(name, 0, file)) return err;
  size_t done = 0;
  int err = dos::writeFile(file.get(), text.data(), text.size(), done);
  if (err == 0 && done != text.size()) err = dos::kWriteFault;  // the disk is full
  // On the disk before it takes the old file's place: a crash in between
  // must not leave an empty VARNOKSW.CFG, and a late write error counts.
  if (err == 0) err = dos::commitFile(file.get());
  int closeErr = file.close();
  return err ? err : closeErr;
}

}  // namespace

std::string ConfigurationFileText(const ConfigurationTexts& values) {
  std::string third = "* file run VARNOK V1.4 and select F5.";
  third.resize(60, ' ');
  std::string text =
      "* This is the configuration file for VARNOK V1.4.  Do NOT   *\r\n"
      "* edit this file with an ASCII-Text editor.  To change this *\r\n" +
      third + "*\r\n";
  for (const std::string& value : values) text += value + "\r\n";
  return text;
}

int SaveConfigurationFile(const ConfigurationTexts& values) {
  uint8_t attributes = 0;
  if (int err = dos::getAttributes(kConfigurationFileName, attributes)) return err;
  if (attributes & (dos::kReadOnly | dos::kDirectory)) return dos::kAccessDenied;
  if (int err = writeWholeFile(kNewFileName, ConfigurationFileText(values))) {
    dos::deleteFile(kNewFileName);
    return err;
  }
  dos::deleteFile(kOldFileName);  // left over from an interrupted save
  if (int err = dos::renameFile(kConfigurationFileName, kOldFileName)) {
    dos::deleteFile(kNewFileName);
    return err;
  }
  if (int err = dos::renameFile(kNewFileName, kConfigurationFileName)) {
    dos::renameFile(kOldFileName, kConfigurationFileName);
    dos::deleteFile(kNewFileName);
    return err;
  }
  dos::setAttributes(kConfigurationFileName, static_cast<uint8_t>(attributes | dos::kArchive));
  dos::deleteFile(kOldFileName);
  return dos::kOk;
}

}  // namespace varnok
