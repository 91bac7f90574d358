#pragma once

// Whether this build runs under AddressSanitizer or ThreadSanitizer, whose allocators keep
// their own accounts and manage the address space themselves: GCC says so with a macro, clang
// with a feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kUnderSanitizer = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kUnderSanitizer = false;
#endif
