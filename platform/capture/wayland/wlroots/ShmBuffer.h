#pragma once

#include "platform/capture/FileDescriptor.h"

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;
struct wl_shm_pool;

// One shared-memory buffer the compositor copies into, kept from copy to
// copy while the copies keep their size and format.
class ShmBuffer {
public:
    ShmBuffer() = default;
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    bool fits(std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t stride) const;
    // Makes a buffer of that layout in place of the one held; false when
    // the memory cannot be had.
    bool create(wl_shm* shm, std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t stride);

    wl_buffer* buffer() const { return buffer_; }
    const std::uint8_t* bytes() const { return static_cast<const std::uint8_t*>(data_); }
    std::uint32_t stride() const { return stride_; }

private:
    void release();

    FileDescriptor memory_;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    wl_shm_pool* pool_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    std::uint32_t format_ = 0, width_ = 0, height_ = 0, stride_ = 0;
};
