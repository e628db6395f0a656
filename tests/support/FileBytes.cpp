/*
 * Moves whole files through binary streams, so line ends such as "\r\n" and zero bytes pass
 * unchanged in both directions.
 */
#include "FileBytes.h"

#include <fstream>
#include <iterator>

std::string ReadFileBytes(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}
