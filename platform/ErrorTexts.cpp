/*
 * Shortens long names for messages, counting UTF-8 characters by the bytes that are not
 * continuation bytes (10xxxxxx).
 */
#include "ErrorTexts.h"

namespace {

constexpr std::size_t kLongestShownName = 64;

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

} // namespace

String shownName(const String& name)
{
    std::size_t characters = 0;
    std::size_t cutAt = String::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!startsCharacter(name[i]))
            continue;
        // Remembers where the 64th character starts; the cut is made there if a 65th follows.
        if (characters == kLongestShownName - 1)
            cutAt = i;
        if (++characters > kLongestShownName)
            return name.substr(0, cutAt) + "…";
    }
    return name;
}
