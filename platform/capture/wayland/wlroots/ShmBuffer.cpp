/*
 * Shares a block of anonymous memory with the compositor as a wl_buffer. create builds it up from
 * memfd to mapping to pool to buffer, and release takes down whatever part of that exists, which
 * is why the destructor, a failed create and a fresh create can all use it.
 */
#include "ShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

ShmBuffer::~ShmBuffer() { release(); }

bool ShmBuffer::fits(std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t stride) const
{
    return buffer_ && format_ == format && width_ == width && height_ == height && stride_ == stride;
}

bool ShmBuffer::create(wl_shm* shm, std::uint32_t format, std::uint32_t width, std::uint32_t height,
                       std::uint32_t stride)
{
    release();
    // Widened before multiplying; the pool below takes the size as a signed 32-bit number, so
    // callers must keep it under 2^31.
    size_ = static_cast<std::size_t>(stride) * height;
    memory_.reset(::memfd_create("tintomat-screencopy", MFD_CLOEXEC));
    if (!memory_.valid() || ::ftruncate(memory_.get(), static_cast<off_t>(size_)) != 0) {
        release();
        return false;
    }
    data_ = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, memory_.get(), 0);
    if (data_ == MAP_FAILED) {
        // MAP_FAILED is not null, and release would otherwise try to unmap it.
        data_ = nullptr;
        release();
        return false;
    }
    pool_ = wl_shm_create_pool(shm, memory_.get(), static_cast<std::int32_t>(size_));
    buffer_ = wl_shm_pool_create_buffer(pool_, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                        static_cast<std::int32_t>(stride), format);
    format_ = format;
    width_ = width;
    height_ = height;
    stride_ = stride;
    return true;
}

void ShmBuffer::release()
{
    if (buffer_)
        wl_buffer_destroy(buffer_);
    if (pool_)
        wl_shm_pool_destroy(pool_);
    if (data_)
        ::munmap(data_, size_);
    memory_.reset();
    buffer_ = nullptr;
    pool_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}
