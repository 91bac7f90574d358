/*
 * Keeps a buffer whose spare room is at most 1/64 of the length asked, otherwise frees it before
 * reserving.
 */
#include "primes/ListRoom.h"

#include "base/LargePages.h"

void PrepareListRoom(AnsiString &text, std::size_t length)
{
    text.clear();
    const std::size_t capacity = text.capacity();
    if (capacity >= length && capacity - length <= length / 64)
        return;
    AnsiString().swap(text);
    text.reserve(length);
    base::AdviseLargePages(text.data(), text.capacity());
}
