#pragma once

#include "data/BlockStream.h"
#include "data/RewritableFile.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace zregion::test {

// A rewritable file in memory with the stream that appends to it, in small
// blocks, so that text can wait in the stream as it waits in a real one.
class StringFile : public RewritableFile {
public:
    std::uint64_t size() override { return text.size(); }
    void writeAt(std::uint64_t offset, const char* data, std::size_t count) override {
        if (offset + count > text.size()) text.resize(offset + count);
        std::memcpy(text.data() + offset, data, count);
    }
    void readAt(std::uint64_t offset, char* data, std::size_t count) override {
        if (offset + count > text.size()) throw std::out_of_range("read past the end");
        std::memcpy(data, text.data() + offset, count);
    }
    void resize(std::uint64_t size) override { text.resize(size); }

    std::string text;
    BlockStream stream{[this](const char* data, std::size_t count) {
                           text.append(data, count);
                           return true;
                       },
                       64};
};

} // namespace zregion::test
