// Client modules, package initialisers, reference.md and README.md with the sections of given methods left out,
// so that two trees that differ only in those methods compare equal.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::departures {

// (sub-client path, method name) pairs.
using MethodSet = std::set<std::pair<std::string, std::string>>;

// Whether the path is `relative` or ends with "/" and it.
bool is_path(std::string_view path, std::string_view relative);
// The sub-client path of a client module: the directories under the package (under src/<package>/ in the
// packaged layout).
std::string group_of(std::string_view path);
// The path with "/" written as ".".
std::string dotted(std::string text);
// A client module without the given methods, the properties of the given sub-clients and their attributes;
// blank lines and imports left out, since what the methods use is imported with them.
std::vector<std::string> client_without(const std::vector<std::string>& lines, const std::set<std::string>& methods,
                                        const std::set<std::string>& children);
// A package initialiser's lines without those that name only the given names, and each import list without them.
std::vector<std::string> initialiser_without(const std::vector<std::string>& lines, const std::set<std::string>& names);
// reference.md without the sections of the methods, and without the headings left with no section.
std::vector<std::string> reference_without(const std::vector<std::string>& lines, const MethodSet& methods);
// README.md with its code blocks and blank lines left out.
std::vector<std::string> readme_prose(const std::vector<std::string>& lines);
// Whether the lines call one of the methods, directly or through with_raw_response.
bool calls_any_method(const std::vector<std::string>& lines, const MethodSet& methods);

}  // namespace tolvane::departures
