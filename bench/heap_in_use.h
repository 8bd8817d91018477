#pragma once

#include <malloc.h>

#include <cstddef>

// The bytes the heap has handed out and not taken back, small blocks and mapped ones.
inline std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
