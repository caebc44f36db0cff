#pragma once

#include "Types.h"

#include <exception>

// The program's failures. Handlers raise them; the one handler boundary of
// TApplication catches them and shows the error box.
class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    const String& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    String message_;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A silent abort: the boundary drops it without showing anything.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// An operation the target cannot do, such as drawing on a canvas that has
// no surface.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// The system refused a resource, such as a timer.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
