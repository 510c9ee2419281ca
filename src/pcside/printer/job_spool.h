// The running job's bytes, kept in a file in the machine folder's spool/
// as they come, so that nothing printed is lost if the program dies.
#pragma once

#include <functional>
#include <string>

#include "pcside/printer/job_cutter.h"

namespace pcside::printer {

class SpoolFile : public JobStore {
 public:
  // deliver gets the finished job's file and owns it from then on.
  using Deliver = std::function<void(const std::string& jobPath)>;
  SpoolFile(std::string machineFolder, Deliver deliver);
  ~SpoolFile() override;

  bool start() override;
  bool append(std::string_view bytes) override;
  void finish() override;

 private:
  std::string folder_;
  Deliver deliver_;
  std::string path_;
  int fd_ = -1;
  unsigned sequence_ = 0;
};

}  // namespace pcside::printer
