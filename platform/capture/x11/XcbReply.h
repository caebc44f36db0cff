#pragma once

#include <cstdlib>
#include <memory>

// An xcb reply, or error, which xcb hands over for the caller to free.
template <class Reply>
using XcbOwned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XcbOwned<Reply> xcbOwned(Reply* reply)
{
    return XcbOwned<Reply>(reply, &std::free);
}
