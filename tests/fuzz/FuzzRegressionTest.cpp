// Every input that the fuzzer kept (seeds and past crashes) still loads and round-trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Runs the fuzz entry point, linked in from its own source, over the files of the regression
// directory and expects 0 from each call.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

TEST(RtfFuzzRegressions, EveryKeptInputLoads)
{
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(QUORVANE_FUZZ_REGRESSIONS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()), 0);
        ++count;
    }
    // An empty directory would pass the loop without testing anything.
    EXPECT_GT(count, 0);
}
