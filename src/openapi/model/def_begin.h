// Defines the row macros of a record `.def` file for the mode the including header chose (no include guard:
// included once per expansion).
#if defined(TOLVANE_DEF_MEMBERS)
#define TOLVANE_FIELD(name, key, null, ...) \
  ::tolvane::openapi::FieldType<__VA_ARGS__> name = ::tolvane::openapi::absent_value<__VA_ARGS__>();
// One member holds both twins. It needs no initializer because ExtensionPair value-initializes its
// two halves, and the kind must give an optional type, since the pair tests each half as a bool.
#define TOLVANE_PAIR(name, rest, null, ...) \
  ::tolvane::openapi::ExtensionPair<::tolvane::openapi::FieldType<__VA_ARGS__>> name;
#define TOLVANE_EXTRA(name, ...) \
  ::tolvane::openapi::FieldType<__VA_ARGS__> name = ::tolvane::openapi::absent_value<__VA_ARGS__>();
// For a field whose name in the table differs from its C++ member; the name is not used in this
// mode.
#define TOLVANE_FIELD_AS(member, name, key, null, ...) \
  ::tolvane::openapi::FieldType<__VA_ARGS__> member = ::tolvane::openapi::absent_value<__VA_ARGS__>();
#define TOLVANE_PAIR_AS(member, name, rest, null, ...) \
  ::tolvane::openapi::ExtensionPair<::tolvane::openapi::FieldType<__VA_ARGS__>> member;
#elif defined(TOLVANE_DEF_FIELDS)
// The leading comma continues the list that the header opens with void, so a table without rows is
// still valid. The kind comes last, as __VA_ARGS__, because one such as Map<K, Options> holds a
// comma that would split a named macro argument.
#define TOLVANE_FIELD(name, key, null, ...)                                                   \
  , ::tolvane::openapi::Field<Self, __VA_ARGS__, ::tolvane::openapi::NullPolicy::null, #name, \
                              key, ::tolvane::openapi::PlainAccess<&Self::name>>
// One row gives two fields over the same member: name foo with rest "bar" gives foo_tolvane for
// x-tolvane-bar and foo_vorn for x-vorn-bar. Adjacent literals are joined, so rest must be a
// string literal.
#define TOLVANE_PAIR(name, rest, null, ...)                                                            \
  , ::tolvane::openapi::Field<Self, __VA_ARGS__, ::tolvane::openapi::NullPolicy::null, #name "_tolvane", \
                              "x-tolvane-" rest, ::tolvane::openapi::PairAccess<&Self::name, false>>   \
  , ::tolvane::openapi::Field<Self, __VA_ARGS__, ::tolvane::openapi::NullPolicy::null, #name "_vorn",    \
                              "x-vorn-" rest, ::tolvane::openapi::PairAccess<&Self::name, true>>
// Empty, so that a member no key sets stays out of the key table.
#define TOLVANE_EXTRA(name, ...)
// Here name is already a string literal and is passed on without #, unlike in TOLVANE_FIELD.
#define TOLVANE_FIELD_AS(member, name, key, null, ...)                                       \
  , ::tolvane::openapi::Field<Self, __VA_ARGS__, ::tolvane::openapi::NullPolicy::null, name, \
                              key, ::tolvane::openapi::PlainAccess<&Self::member>>
#define TOLVANE_PAIR_AS(member, name, rest, null, ...)                                                      \
  , ::tolvane::openapi::Field<Self, __VA_ARGS__, ::tolvane::openapi::NullPolicy::null, name "_tolvane",   \
                              "x-tolvane-" rest, ::tolvane::openapi::PairAccess<&Self::member, false>>   \
  , ::tolvane::openapi::Field<Self, __VA_ARGS__, ::tolvane::openapi::NullPolicy::null, name "_vorn",      \
                              "x-vorn-" rest, ::tolvane::openapi::PairAccess<&Self::member, true>>
#elif defined(TOLVANE_DEF_EXTRAS)
// Rows with keys vanish in this mode, leaving the extras list that dump_record writes after the
// fields.
#define TOLVANE_FIELD(name, key, null, ...)
#define TOLVANE_PAIR(name, rest, null, ...)
#define TOLVANE_EXTRA(name, ...) \
  , ::tolvane::openapi::Extra<Self, __VA_ARGS__, #name, ::tolvane::openapi::PlainAccess<&Self::name>>
#define TOLVANE_FIELD_AS(member, name, key, null, ...)
#define TOLVANE_PAIR_AS(member, name, rest, null, ...)
#else
#error "define TOLVANE_DEF_MEMBERS, TOLVANE_DEF_FIELDS or TOLVANE_DEF_EXTRAS before including a .def file"
#endif
