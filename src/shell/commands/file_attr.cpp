// Attr: the file's attribute becomes exactly the bits answered yes.
#include <cstdint>
#include <iterator>
#include <string>

#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/file_commands.h"
#include "shell/commands/file_reports.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {
namespace {

struct AttributeQuestion {
  const char* question;
  uint8_t bit;
};

constexpr AttributeQuestion kQuestions[] = {
    {"Read Only: ", pcside::dos::kReadOnly},
    {"Hidden: ", pcside::dos::kHidden},
    {"System: ", pcside::dos::kSystem},
    {"Archive: ", pcside::dos::kArchive},
};

}  // namespace

void Attr() {
  if (!CheckSelectedFile()) return;
  ShowStatus("OK File Found.");
  const std::string name = SelectedEntry().Name;
  // Starts from zero, not from the file's present attribute, so a no clears its bit: yes to Read
  // Only and Archive alone leaves exactly those two set.
  uint8_t attributes = 0;
  for (const AttributeQuestion& q : kQuestions) {
    // Holds for the fourth question only; the address comparison works because q refers to the
    // array element, not to a copy.
    const bool last = &q == &kQuestions[std::size(kQuestions) - 1];
    if (PromptYesNo("Set Attribute", q.question, last)) attributes |= q.bit;
  }
  int result = pcside::dos::setAttributes(name, attributes);
  // Read again whether or not DOS accepted the change.
  RereadList();
  if (result != pcside::dos::kOk) return ShowFailure("Attr", result);
  ShowStatus("Attributes Set.");
}

}  // namespace varnok
