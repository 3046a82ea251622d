// Generated documents whose component schemas stress the type lowering: deep allOf chains, allOf references
// that fan out level after level, self-referencing allOf chains and unions of thousands of members. Shared by
// the benchmark and the tests that bound the lowering's time.
#pragma once

#include <cstddef>
#include <string>

namespace tolvane::tools {

inline std::string type_lowering_header() {
  return "openapi: 3.0.3\ninfo: {title: Generated types, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n";
}

inline std::string schema_ref(const std::string& name) { return "{$ref: '#/components/schemas/" + name + "'}"; }

// `fan` schemas per level over `levels` levels above a first level of plain objects: each schema's allOf
// refers to every schema of the level below, so a schema of the top level reaches fan^levels paths.
inline std::string fan_out_schemas(std::size_t fan, std::size_t levels) {
  std::string out;
  for (std::size_t i = 0; i < fan; ++i) {
    out += "    Fan0x" + std::to_string(i) + ":\n      type: object\n      properties:\n";
    out += "        own0x" + std::to_string(i) + ": {type: string}\n        shared: {type: string}\n";
  }
  for (std::size_t level = 1; level <= levels; ++level) {
    for (std::size_t i = 0; i < fan; ++i) {
      out += "    Fan" + std::to_string(level) + "x" + std::to_string(i) + ":\n      allOf:\n";
      for (std::size_t j = 0; j < fan; ++j) {
        out += "        - " + schema_ref("Fan" + std::to_string(level - 1) + "x" + std::to_string(j)) + "\n";
      }
      out += "        - type: object\n          properties:\n";
      out += "            own" + std::to_string(level) + "x" + std::to_string(i) + ": {type: integer}\n";
    }
  }
  return out;
}

// A model whose one base sits on `levels` levels of `fan`-way allOf references, and which re-declares the
// bottom level's property with another description: the base conflicts at every level, so every level is
// merged with its bases looked for.
inline std::string conflicting_fan_out_schemas(std::size_t fan, std::size_t levels) {
  std::string out = fan_out_schemas(fan, levels);
  out += "    Top:\n      allOf:\n        - " + schema_ref("Fan" + std::to_string(levels) + "x0") + "\n";
  out += "        - type: object\n          required: [shared]\n          properties:\n";
  out += "            shared: {type: string, description: Declared again.}\n";
  return out;
}

// `chains` allOf chains of `depth` links: each link adds one property to the link below it.
inline std::string chain_schemas(std::size_t chains, std::size_t depth) {
  std::string out;
  for (std::size_t c = 0; c < chains; ++c) {
    const std::string stem = "Chain" + std::to_string(c) + "x";
    out += "    " + stem + "0:\n      type: object\n      required: [id]\n      properties:\n";
    out += "        id: {type: string, description: Identifier.}\n";
    for (std::size_t k = 1; k < depth; ++k) {
      out += "    " + stem + std::to_string(k) + ":\n      allOf:\n        - ";
      out += schema_ref(stem + std::to_string(k - 1));
      out += "\n        - type: object\n          properties:\n            step" + std::to_string(k) +
             ": {type: string}\n";
    }
  }
  return out;
}

// Objects that use the rest: references to chain ends, enums, arrays, maps of objects and unions.
inline std::string plain_schemas(std::size_t count, std::size_t chains, std::size_t depth) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string chain_end = "Chain" + std::to_string(i % chains) + "x" + std::to_string(depth - 1);
    out += "    Plain" + std::to_string(i) + ":\n      type: object\n      required: [id]\n      properties:\n";
    out += "        id: {type: string}\n        end: " + schema_ref(chain_end) + "\n";
    out += "        tags: {type: array, items: {type: string, enum: [a, b, c]}}\n";
    out += "        extra: {type: object, additionalProperties: {type: object, properties: {v: {type: number}}}}\n";
    out += "        choice:\n          oneOf:\n            - " + schema_ref(chain_end) + "\n            - " +
           schema_ref("Chain" + std::to_string((i + 1) % chains) + "x0") + "\n";
  }
  return out;
}

// The benchmark's document: 2,000 component schemas with 10-deep allOf chains and a 5-way fan-out of allOf
// references over 8 levels.
inline std::string type_lowering_benchmark_document() {
  constexpr std::size_t kFan = 5;
  constexpr std::size_t kLevels = 8;
  constexpr std::size_t kChains = 150;
  constexpr std::size_t kDepth = 10;
  constexpr std::size_t kTotal = 2000;
  const std::size_t plain = kTotal - kFan * (kLevels + 1) - kChains * kDepth;
  return type_lowering_header() + fan_out_schemas(kFan, kLevels) + chain_schemas(kChains, kDepth) +
         plain_schemas(plain, kChains, kDepth);
}

// allOf chains that refer back to themselves, directly and through a ring of three.
inline std::string self_referencing_schemas(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    out += "    Self" + n + ":\n      allOf:\n        - " + schema_ref("Self" + n) +
           "\n        - type: object\n          properties:\n            next: " + schema_ref("Self" + n) + "\n";
    for (const char* part : {"A", "B", "C"}) {
      const std::string next = std::string(part) == "A" ? "B" : std::string(part) == "B" ? "C" : "A";
      out += "    Ring" + n + part + ":\n      allOf:\n        - " + schema_ref("Ring" + n + next) +
             "\n        - type: object\n          properties:\n            own" + part + ": {type: string}\n";
    }
  }
  return out;
}

// A oneOf of `members` references to objects with a constant `type`, and one of as many inline objects.
inline std::string wide_union_schemas(std::size_t members) {
  std::string out = "    WideByReference:\n      oneOf:\n";
  for (std::size_t i = 0; i < members; ++i) out += "        - " + schema_ref("Member" + std::to_string(i)) + "\n";
  out += "    WideInline:\n      oneOf:\n";
  for (std::size_t i = 0; i < members; ++i) {
    out += "        - {type: object, properties: {key" + std::to_string(i) + ": {type: string}}}\n";
  }
  for (std::size_t i = 0; i < members; ++i) {
    const std::string n = std::to_string(i);
    out += "    Member" + n + ":\n      type: object\n      required: [type]\n      properties:\n";
    out += "        type: {type: string, enum: [member" + n + "]}\n        value" + n + ": {type: integer}\n";
  }
  return out;
}

}  // namespace tolvane::tools
