/*
 * Claims a new temporary folder and deletes it on destruction.
 */
#include "tests/support/EngineTest.h"

#include <random>

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("laneweaver-test-" + std::to_string(rd()));
        // False means the folder already exists, so another number is drawn.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
