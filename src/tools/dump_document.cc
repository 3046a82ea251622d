// Test-support program: reads a YAML OpenAPI document and prints the canonical dump of its model.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "openapi/model/canonical_dump.h"
#include "openapi/read/document_reader.h"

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
  tolvane::openapi::OpenApi document;
  tolvane::openapi::ReadStatus status = tolvane::openapi::read_document_from_yaml_text(text.str(), document);
  if (status.failed()) {
    std::cerr << "dump-document: " << argv[1] << ": " << status.error().text() << "\n";
    return 1;
  }
  std::cout << tolvane::openapi::canonical_dump(document);
  return 0;
}
