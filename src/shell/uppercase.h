// Letters a to z become A to Z; every other byte stays.
#pragma once

#include <string>

namespace varnok {

void UpperCase(std::string& text);

}  // namespace varnok
