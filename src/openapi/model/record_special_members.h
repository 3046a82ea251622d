// Special members of the large records, declared in the record and defaulted in one `.cc`, so that copying,
// moving and destroying a record is compiled once instead of in every file that holds one.
#pragma once

// In the record's body.
#define TOLVANE_DECLARE_SPECIAL_MEMBERS(Record) \
  Record();                                     \
  Record(const Record&);                        \
  Record(Record&&) noexcept;                    \
  Record& operator=(const Record&);             \
  Record& operator=(Record&&) noexcept;         \
  ~Record()

// In the `.cc`, inside the record's namespace.
#define TOLVANE_DEFAULT_SPECIAL_MEMBERS(Record)                 \
  Record::Record() = default;                                   \
  Record::Record(const Record&) = default;                      \
  Record::Record(Record&&) noexcept = default;                  \
  Record& Record::operator=(const Record&) = default;           \
  Record& Record::operator=(Record&&) noexcept = default;        \
  Record::~Record() = default
