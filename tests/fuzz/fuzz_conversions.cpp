// Feeds arbitrary bytes to StrToInt and holds every outcome, the value or the
// rejection and its message, against the reference reading of the grammar.

#include "ReferenceStrToInt.h"

#include "colour/Conversions.h"
#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Prints the input byte by byte, since it may hold anything.
void printText(const String& text)
{
    std::fputs("text:", stderr);
    for (const char c : text)
        std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fputc('\n', stderr);
}

[[noreturn]] void disagree(const String& text, const char* what)
{
    std::fprintf(stderr, "StrToInt disagrees with the reference: %s\n", what);
    printText(text);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const String text(reinterpret_cast<const char*>(data), size);
    const std::optional<int> expected = reference::strToInt(text);

    try {
        const int value = StrToInt(text);
        if (!expected)
            disagree(text, "accepted a text the reference rejects");
        if (value != *expected) {
            std::fprintf(stderr, "value %d, reference %d\n", value, *expected);
            disagree(text, "different value");
        }
    } catch (const EConvertError& error) {
        if (expected) {
            std::fprintf(stderr, "reference value %d\n", *expected);
            disagree(text, "rejected a text the reference accepts");
        }
        if (error.Message() != reference::rejectionMessage(text))
            disagree(text, "different rejection message");
    }
    return 0;
}
