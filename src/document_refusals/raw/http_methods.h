// The methods a path item may hold an operation under: the one list that every walk of the raw document takes
// its method keys from.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvane::document_refusals {

struct HttpMethod {
  std::string_view key;  // the path item's member, "get"
  // Where the method stands among the six the generator makes SDK methods of, in the order tolvane's own checks
  // of operation extensions take them; kNotRead for `options` and `trace`, which it never reads.
  std::size_t read_rank;
};

inline constexpr std::size_t kNotRead = static_cast<std::size_t>(-1);

// In the order of the path item's fields, the order in which the reference's checks take them.
inline constexpr std::array<HttpMethod, 8> kHttpMethods = {{
    {"get", 0},
    {"put", 1},
    {"post", 2},
    {"delete", 3},
    {"options", kNotRead},
    {"head", 5},
    {"patch", 4},
    {"trace", kNotRead},
}};

// The order a walk takes a path item's methods in: every method in the fields' order, or only those the
// generator reads, by their rank.
enum class MethodOrder { Fields, Read };

namespace detail {
consteval std::array<std::string_view, 8> method_keys() {
  std::array<std::string_view, 8> out{};
  for (std::size_t i = 0; i < kHttpMethods.size(); ++i) out[i] = kHttpMethods[i].key;
  return out;
}
consteval std::array<std::string_view, 6> read_methods() {
  std::array<std::string_view, 6> out{};
  for (const HttpMethod& method : kHttpMethods) {
    if (method.read_rank != kNotRead) out[method.read_rank] = method.key;
  }
  return out;
}
}  // namespace detail

// Every method key, in the fields' order.
inline constexpr std::array<std::string_view, 8> kMethodKeys = detail::method_keys();
// The methods the generator reads, by rank: get, put, post, delete, patch, head.
inline constexpr std::array<std::string_view, 6> kReadMethods = detail::read_methods();

// True for a key of kHttpMethods whose operation the generator reads.
constexpr bool is_read_method(std::string_view key) {
  for (const HttpMethod& method : kHttpMethods) {
    if (method.key == key) return method.read_rank != kNotRead;
  }
  return false;
}

// The key in ASCII upper case, as evidence writes a method.
std::string method_word(std::string_view key);

}  // namespace tolvane::document_refusals
