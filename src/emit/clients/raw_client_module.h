// raw_client.py of the root client or of one sub-client: the synchronous and asynchronous raw classes, whose
// methods return the whole response, with their imports made distinct by aliases.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/departure_options.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "emit/python/import_set.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

class TypeImportReach;

struct RawClientClassNames {
  std::string sync_name;
  std::string async_name;
};

// "Raw{P}Client" and "AsyncRaw{P}Client" of the path's last segment in Pascal words; "Raw{C}" and "AsyncRaw{C}"
// of the root client class name for the empty path.
RawClientClassNames raw_client_class_names(std::string_view path, std::string_view client_class_name);

// The module at src/{package}/raw_client.py or src/{package}/{path}/raw_client.py; `type_reach` decides whether it
// imports its generated types on first use (none: never). Error: Render, labelled with the path.
base::Result<base::GeneratedFile> write_raw_client(const templating::Environment& environment,
                                                   std::string_view package, std::string_view client_class_name,
                                                   const base::DepartureOptions& departures, const std::string& path,
                                                   std::span<const ir::Endpoint* const> endpoints,
                                                   const python::TypeNamespaces& type_namespaces,
                                                   const TypeImportReach* type_reach = nullptr);

}  // namespace tolvane::emit::clients
