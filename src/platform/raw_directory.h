// Reading a directory's entries through getdents64 alone: no allocation and no locks, so a signal handler may do it.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace tolvane::platform {

// Calls `visit(name)` for every entry of the open directory `fd` from its current offset on, "." and ".." included,
// until the end or until `visit` returns false. The names are valid during the call only.
template <typename Visit>
void for_each_directory_entry(int fd, Visit visit) {
  // The layout of one record of getdents64, which glibc does not declare.
  struct Record {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
  };
  alignas(Record) char buffer[2048];
  while (true) {
    const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got <= 0) return;
    for (long at = 0; at < got;) {
      const auto* record = reinterpret_cast<const Record*>(buffer + at);
      at += record->length;
      if (!visit(static_cast<const char*>(record->name))) return;
    }
  }
}

}  // namespace tolvane::platform
