#pragma once

// What must always hold in the engine's structures, checked in code rather than told in a
// comment. A structure's whole check (a walk of all it holds) is a function of its own, which
// the tests call after each edit they make; builds made to find faults (debug, sanitizers,
// fuzzing) also call it after every change, and check each QUORVANE_INVARIANT. A broken one
// ends the program at once, naming it: going on would spread the fault to the user's file.
namespace base {

inline constexpr bool kCheckInvariants = QUORVANE_CHECK_INVARIANTS;

[[noreturn]] void InvariantBroken(const char *condition, const char *file, int line);

// Checks `condition` in the builds that check, and ends the program naming it when false.
inline void CheckInvariant(bool condition, const char *text, const char *file, int line)
{
    if (!condition)
        InvariantBroken(text, file, line);
}

} // namespace base

// Cheap to leave in: where the builds do not check, the condition is not even evaluated.
#define QUORVANE_INVARIANT(condition)                                                                  \
    do {                                                                                               \
        if constexpr (::base::kCheckInvariants)                                                        \
            ::base::CheckInvariant(bool(condition), #condition, __FILE__, __LINE__);                   \
    } while (false)

// One promise within a structure's whole check, always evaluated there (the check itself is
// what the builds call or not), named by what it promises, at the line that makes it.
#define QUORVANE_PROMISE(condition, what) ::base::CheckInvariant(bool(condition), what, __FILE__, __LINE__)

// Checks a whole structure: in the tests, always; after a change, in the builds that check.
#define QUORVANE_CHECKED(structure)                                                                    \
    do {                                                                                               \
        if constexpr (::base::kCheckInvariants)                                                        \
            (structure).CheckInvariants();                                                             \
    } while (false)
