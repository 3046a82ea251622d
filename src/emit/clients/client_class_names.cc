// Sub-client class names and their import order.
#include "emit/clients/client_class_names.h"


#include "naming/words.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::emit::clients {
namespace {

// Forms the class names of sub-clients from slash-separated paths and settles the names a module
// reads them by. The raw names, the import order and the search for clashes all build on
// sub_client_class_name, so a change there reaches each of them. The set from
// child_classes_imported_apart has to go to both child_class_import and child_class_local_name, or
// the name imported and the name used would differ.
std::string lower_full(std::string_view text) {
  return platform::encode_utf8(platform::to_lower_full(platform::decode_utf8(text)));
}

}  // namespace

std::string sub_client_class_name(std::string_view path, bool is_async) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A group whose name starts with a digit (its package is "_1click") spells that digit, as type names do.
  return (is_async ? "Async" : "") + naming::spell_leading_digit(naming::pascal_words(last)) + "Client";
}

// Asks for the synchronous name and adds the prefix itself, which puts "Async" before "Raw" and
// not after it.
std::string raw_sub_client_class_name(std::string_view path, bool is_async) {
  return (is_async ? "AsyncRaw" : "Raw") + sub_client_class_name(path, false);
}

std::pair<std::string, std::string> sub_client_class_names_in_import_order(std::string_view path) {
  std::string sync = sub_client_class_name(path, false);
  std::string async = sub_client_class_name(path, true);
  // The first differing letter decides: "accountsclient" precedes "asyncaccountsclient" because
  // "c" comes before "s".
  if (lower_full(async) < lower_full(sync)) return {std::move(async), std::move(sync)};
  return {std::move(sync), std::move(async)};
}

std::set<std::string> child_classes_imported_apart(const std::vector<std::string>& children,
                                                   const std::vector<std::string>& own, bool siblings) {
  std::set<std::string> apart(own.begin(), own.end());
  std::set<std::string> exported;
  for (const std::string& child : children) {
    for (const bool is_async : {false, true}) {
      std::string name = sub_client_class_name(child, is_async);
      // A failed insertion means that an earlier child exports the same name. The set holds names,
      // not children, so both of them are then imported apart.
      if (siblings && !exported.insert(name).second) apart.insert(std::move(name));
    }
  }
  return apart;
}

std::string child_class_import(std::string_view attr, const std::string& class_name,
                               const std::set<std::string>& apart) {
  if (!apart.contains(class_name)) return class_name;
  return class_name + " as " + child_class_local_name(attr, class_name, apart);
}

std::string child_class_local_name(std::string_view attr, const std::string& class_name,
                                   const std::set<std::string>& apart) {
  if (!apart.contains(class_name)) return class_name;
  // The attribute keeps two children with one class name distinct, as in
  // "messages_client_AsyncMessagesClient".
  return std::string(attr) + "_client_" + class_name;
}

}  // namespace tolvane::emit::clients
