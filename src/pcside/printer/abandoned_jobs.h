// Jobs whose program died before it could hand them on (killed, crashed):
// their files in the spool name a process that is gone. They are handed on
// as that program's end would have.
#pragma once

#include "pcside/printer/job_delivery.h"

namespace pcside::printer {

void handOnAbandonedJobs(const PrinterTarget& target);

}  // namespace pcside::printer
