// bench-stream: writes exactly BYTES bytes of a generated workload to standard output, as a file
// for end-to-end runs (`cat` of it on a terminal).

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "stream_generators.h"

int main(int argc, char** argv)
{
    const std::optional<bench::Workload> workload =
        argc == 3 ? bench::workloadNamed(argv[1]) : std::nullopt;
    std::size_t bytes = 0;
    const char* sizeEnd = argc == 3 ? argv[2] + std::strlen(argv[2]) : nullptr;
    if (!workload || std::from_chars(argv[2], sizeEnd, bytes).ptr != sizeEnd) {
        std::cerr << "usage: bench-stream seq|coloured|long|alt-screen|wide BYTES\n";
        return 2;
    }
    const std::string stream = bench::generateStream(*workload, bytes, bench::LineEnd::File);
    std::cout.write(stream.data(), std::streamsize(bytes));
    return std::cout ? 0 : 1;
}
