// The marker of a machine folder that is running: `.running`, naming the
// machine file and the launcher's pid. One launcher at a time runs a
// folder: a second one is refused while the first lives; a marker whose
// launcher is gone (killed) is taken over.
#pragma once

#include <string>

namespace launcher {

class RunningMarker {
 public:
  // Claims the folder's marker for this launcher, or says on stderr why not.
  RunningMarker(const std::string& folder, const std::string& machineFile);
  ~RunningMarker();  // removes the marker while it is still ours
  RunningMarker(const RunningMarker&) = delete;
  RunningMarker& operator=(const RunningMarker&) = delete;

  bool claimed() const { return claimed_; }

 private:
  std::string path_;
  bool claimed_ = false;
};

// The pid a marker's text names (0: none).
long markerPid(const std::string& text);

// Removes the marker at path if it names this process. Safe in a signal
// handler (an abrupt end: see pcside/abrupt_end.h).
void releaseMarkerAt(const char* path);

}  // namespace launcher
