#include "pcside/dos/hostfs/name_assignment.h"

#include <unordered_map>
#include <unordered_set>

#include "pcside/dos/names.h"

namespace pcside::dos::hostfs {

std::vector<std::string> assignDosNames(const std::vector<std::string_view>& hostNames, const RememberedNames& remembered,
                                        const std::function<void(std::string_view, const std::string&)>& keep) {
  std::vector<std::string> dos(hostNames.size());
  std::unordered_set<std::string> taken;
  taken.reserve(hostNames.size() * 2);
  if (!remembered.empty())
    for (size_t i = 0; i < hostNames.size(); ++i) {
      std::optional<std::string> kept = remembered.dosOf(hostNames[i]);
      if (kept && taken.insert(*kept).second) dos[i] = std::move(*kept);
    }

  // A name is kept when its host spelling differs from it or when it takes
  // over a name remembered for a host name that has gone.
  auto given = [&](size_t i, const std::string& name) {
    dos[i] = name;
    if (names::hostNameFor(name) != hostNames[i] || remembered.hostOf(name)) keep(hostNames[i], name);
  };
  std::vector<size_t> needShort;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (!dos[i].empty()) continue;
    auto valid = names::validHostName(hostNames[i]);
    if (valid && taken.insert(*valid).second) given(i, *valid);
    else needShort.push_back(i);
  }
  std::unordered_map<std::string, int> lowestFree;  // per stem, so long runs stay linear
  for (size_t i : needShort) {
    names::ShortNameStem stem = names::shortNameStem(hostNames[i]);
    int& n = lowestFree[stem.base + "." + stem.ext];
    std::string candidate;
    do candidate = names::numberedShortName(stem, ++n);
    while (!taken.insert(candidate).second);
    given(i, candidate);
  }
  return dos;
}

}  // namespace pcside::dos::hostfs
