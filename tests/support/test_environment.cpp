// Compiled into every test program: the environment the program's tests run in, applied before
// main (so the QApplication of the Qt tests sees it, whether the program runs under CTest or by
// hand), and the sanitizers' defaults. QUILLNEST_TEST_ENVIRONMENT is set per test program by
// quillnest_add_test as "NAME=value" entries separated by '\n'.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const bool environmentApplied = [] {
    std::string_view entries = QUILLNEST_TEST_ENVIRONMENT;
    while (!entries.empty()) {
        const size_t end = std::min(entries.find('\n'), entries.size());
        const std::string_view entry = entries.substr(0, end);
        const size_t equals = entry.find('=');
        if (equals != std::string_view::npos) {
            setenv(std::string(entry.substr(0, equals)).c_str(),
                std::string(entry.substr(equals + 1)).c_str(), 1);
        }
        entries.remove_prefix(std::min(end + 1, entries.size()));
    }
    return true;
}();

} // namespace

// Leak detection is on. What is suppressed are one-time allocations of system libraries that
// live until the process exits, never our own.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __lsan_default_options() { return QUILLNEST_TEST_ASAN_OPTIONS; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
