// What this process has used so far: bytes read, heap in use; and whether this build can
// measure it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vornak::test {

// The bytes this process has read through read() and its kin so far; nothing when the
// kernel does not count them.
std::optional<std::uint64_t> bytes_read_so_far();

// Bytes the allocator has handed out and not had back, mapped blocks included.
std::size_t heap_in_use();

// Whether this build runs under AddressSanitizer, which keeps its own heap and needs far
// more address space than a test's limit leaves.
inline constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace vornak::test
