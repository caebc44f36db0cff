#pragma once

#include <cstdlib>
#include <memory>

// Frees what xcb hands over with malloc; it holds nothing, so an owned reply
// is the size of a pointer.
struct XcbFree {
    void operator()(void* reply) const noexcept { std::free(reply); }
};

// An xcb reply, or error, which xcb hands over for the caller to free.
template <class Reply>
using XcbOwned = std::unique_ptr<Reply, XcbFree>;

template <class Reply>
XcbOwned<Reply> xcbOwned(Reply* reply)
{
    return XcbOwned<Reply>(reply);
}
