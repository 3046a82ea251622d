// The sub-clients of the SDK and their titles.
#include "ir/api/subclients.h"

#include <algorithm>
#include <optional>

#include "ir/api/lowering.h"
#include "naming/name_words.h"
#include "naming/words.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

// Walks the operations of the document's paths and derives from each a group path and, for the
// first operation of a group, a title. subclient_paths and subclient_titles share this walk and
// the same grouping call, so the title map's keys match the listed paths, except that it may also
// hold the empty root path. operation_title prefers declared group segments, then the operation id
// stem together with the tags, and falls back on the group name.
template <class Visit>
void for_each_operation(const openapi::OpenApi& document, Visit visit) {
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) visit(path, *operation);
  }
}

std::string operation_title(const openapi::Operation& operation, const std::string& group,
                            const std::vector<std::string>& tag_names, openapi::OwnNamingExtensions own) {
  const std::optional<std::string> tag = openapi::first_nonblank_tag(operation.tags);
  if (openapi::declared_method_name(operation, own)) {
    if (const auto segments = openapi::sdk_group_segments(operation, own)) {
      std::string joined;
      std::string title;
      for (const std::string& segment : *segments) {
        joined += segment;
        if (!title.empty()) title += ' ';
        title += naming::pascal_words(segment);
      }
      // The segments are joined without a separator for this comparison alone. A tag that matches
      // them under alnum_fold is returned in its own spelling, in preference to the PascalCase
      // title.
      if (tag && naming::alnum_fold(*tag) == naming::alnum_fold(joined)) return *tag;
      return title;
    }
  }

  const std::string_view stem = openapi::operation_id_stem(operation, tag);
  // Without a stem the tag is always turned into PascalCase, even if the document declares it; the
  // branches using title_class_name keep a declared tag as written.
  if (stem.empty()) return tag ? naming::pascal_words(alnum_snake_name(*tag)) : naming::pascal_words(group);
  const bool dotted = stem.find('.') != std::string_view::npos;
  // Reached when the operation lists tags but all are blank, and the stem has no dot to name a
  // group.
  if (!operation.tags.empty() && !tag && !dotted) return "_";
  if (dotted) {
    // A stem that starts with a dot has nothing before it, so the title is empty.
    if (stem.front() == '.') return std::string();
    if (tag) return title_class_name(tag_names, *tag);
  }
  if (stem.find('_') != std::string_view::npos) {
    if (openapi::head_words_match_tag(operation.tags, stem)) {
      return naming::pascal_words(openapi::head_module_name(stem));
    }
    return title_class_name(tag_names, *tag);
  }
  return tag ? title_class_name(tag_names, *tag) : naming::pascal_words(group);
}

}  // namespace

std::string title_class_name(const std::vector<std::string>& tag_names, std::string_view text) {
  // The match is exact, case included: with only `Users` declared, `users` goes through the word
  // conversion instead.
  if (std::find(tag_names.begin(), tag_names.end(), text) != tag_names.end()) return std::string(text);
  return naming::pascal_words(alnum_snake_name(text));
}

std::vector<std::string> subclient_paths(const openapi::OpenApi& document, openapi::OwnNamingExtensions own) {
  std::vector<std::string> paths;
  for_each_operation(document, [&paths, own](const std::string& path, const openapi::Operation& operation) {
    std::string group = openapi::operation_group_path(operation, path, own);
    // The linear search keeps first-seen order. Operations of the root client have an empty group
    // and are left out.
    if (!group.empty() && std::find(paths.begin(), paths.end(), group) == paths.end()) {
      paths.push_back(std::move(group));
    }
  });
  return paths;
}

std::map<std::string, std::string> subclient_titles(const openapi::OpenApi& document,
                                                    openapi::OwnNamingExtensions own) {
  std::vector<std::string> tag_names;
  for (const auto& tag : document.tags) tag_names.push_back(tag.name);
  std::map<std::string, std::string> titles;
  for_each_operation(document, [&](const std::string& path, const openapi::Operation& operation) {
    std::string group = openapi::operation_group_path(operation, path, own);
    // The first operation of a group settles its title; later ones are skipped before any title is
    // computed.
    if (titles.contains(group)) return;
    // Built in a statement of its own, because `group` is moved into the map on the next line.
    std::string title = operation_title(operation, group, tag_names, own);
    titles.emplace(std::move(group), std::move(title));
  });
  return titles;
}

}  // namespace tolvane::ir
