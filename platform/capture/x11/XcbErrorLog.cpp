/*
 * Turns X errors and connection failure codes into warnings of one logging category, each led by
 * the request's name. Two lookups put words to the codes and fall back on a general phrase for the
 * rest, so the number is printed as well. The error logger consumes the error it is given; the
 * connection logger only reads the connection's state.
 */
#include "XcbErrorLog.h"

#include "platform/capture/LoggingCategory.h"

#include <array>
#include <cstdlib>

TINTOMAT_LOGGING_CATEGORY(lcCaptureX11, "tintomat.capture.x11")

namespace {

// The core protocol's error names, by code; extensions' errors go by number.
const char* errorName(std::uint8_t code)
{
    static constexpr std::array<const char*, 18> kCoreErrors{
        "",         "BadRequest", "BadValue",  "BadWindow", "BadPixmap",      "BadAtom",
        "BadCursor", "BadFont",   "BadMatch",  "BadDrawable", "BadAccess",    "BadAlloc",
        "BadColor", "BadGC",      "BadIDChoice", "BadName", "BadLength", "BadImplementation"};
    // The code is the index: 3 gives "BadWindow", 17 is the last name, and 18 or more, like 0,
    // takes the fallback.
    return code > 0 && code < kCoreErrors.size() ? kCoreErrors[code] : "extension error";
}

// xcb_connection_has_error's codes.
const char* connectionErrorName(int code)
{
    switch (code) {
    case XCB_CONN_ERROR:
        return "socket, pipe or stream error";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "extension not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "request too long";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "bad display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "no such screen";
    default:
        return "unknown";
    }
}

} // namespace

void x11::logXcbError(const char* request, xcb_generic_error_t* error)
{
    if (!error)
        return;
    qCWarning(lcCaptureX11).nospace() << request << ": X error " << int(error->error_code) << " ("
                                      << errorName(error->error_code) << "), request code "
                                      << int(error->major_code) << "." << error->minor_code << ", resource 0x" << Qt::hex
                                      << error->resource_id << Qt::dec << ", sequence " << error->sequence;
    // Outside the log statement, which a disabled category skips whole, so the error is freed
    // either way.
    std::free(error);
}

void x11::logConnectionError(const char* request, xcb_connection_t* connection)
{
    // Without a connection there is nothing to ask, so nullptr counts as a stream error.
    const int code = connection ? xcb_connection_has_error(connection) : XCB_CONN_ERROR;
    qCWarning(lcCaptureX11).nospace() << request << ": the connection to the X server failed, xcb error " << code
                                      << " (" << connectionErrorName(code) << ")";
}
