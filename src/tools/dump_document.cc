// Test-support program: reads an OpenAPI document (JSON text when the file name ends in ".json", in any
// letter case; YAML otherwise) and prints the canonical dump of its model.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "openapi/model/canonical_dump.h"
#include "openapi/read/document_reader.h"
#include "openapi/read/json_text_document.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dump-document FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "dump-document: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string_view name(argv[1]);
  std::string extension(name.size() >= 5 ? name.substr(name.size() - 5) : std::string_view());
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  tolvane::openapi::OpenApi document;
  if (extension == ".json") {
    auto read = tolvane::openapi::read_document_from_text(text.str());
    if (!read) {
      std::cerr << "dump-document: " << argv[1] << ": " << read.error().text() << "\n";
      return 1;
    }
    document = std::move(*read);
  } else {
    tolvane::openapi::ReadStatus status = tolvane::openapi::read_document_from_yaml_text(text.str(), document);
    if (status.failed()) {
      std::cerr << "dump-document: " << argv[1] << ": " << status.error().text() << "\n";
      return 1;
    }
  }
  std::cout << tolvane::openapi::canonical_dump(document);
  return 0;
}
