// The DOS names of a folder's host entries.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pcside/dos/hostfs/short_name_memory.h"

namespace pcside::dos::hostfs {

// Gives each host name (sorted in host order) its DOS name: a name
// remembered for it stays; then a host name that is an 8.3 name in any case
// takes that name (the first in host order wins); every other one gets
// NAME~N.EXT with the lowest number still free. With nothing remembered the
// same contents always get the same names. keep is told each name that the
// contents alone would not give again.
std::vector<std::string> assignDosNames(const std::vector<std::string_view>& hostNames, const RememberedNames& remembered,
                                        const std::function<void(std::string_view host, const std::string& dos)>& keep);

}  // namespace pcside::dos::hostfs
