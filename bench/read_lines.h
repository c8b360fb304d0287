#pragma once
// The physical limit the deck benchmarks compare loading with: reading a file
// line by line.

#include <cstddef>
#include <fstream>
#include <string>

/// Reads the file at `path` line by line; the bytes of its lines.
inline std::size_t readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line)) bytes += line.size();
    return bytes;
}
