/*
 * Reduces a program path to a display name, keeping its first UTF-8 character whole.
 */
#include "ApplicationTitle.h"

#include "platform/runtime/TextCase.h"

namespace {

// The length of the UTF-8 character that starts with this byte.
std::size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

String applicationTitle(const String& programPath)
{
    // With no slash, npos + 1 wraps to 0, keeping everything.
    String name = programPath.substr(programPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return name;
    // Capped, since a truncated character may claim more bytes than remain.
    const std::size_t first = std::min(characterLength(static_cast<unsigned char>(name.front())), name.size());
    return name.substr(0, first) + AnsiLowerCase(name.substr(first));
}
