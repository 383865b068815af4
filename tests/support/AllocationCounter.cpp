#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// Which allocator the test binary runs on: a sanitizer's (whose hooks we use) or the C library's
// (whose entry points we put our own in front of).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BRIVANE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BRIVANE_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace
{
// Plain thread-locals of the executable: reading them never allocates, so the allocator may.
thread_local bool counting = false;
thread_local std::size_t heapCalls = 0;

inline void noteHeapCall() noexcept
{
    if (counting)
    {
        ++heapCalls;
        test::heapCallCounted();
    }
}
}   // namespace

namespace test
{
__attribute__ ((noinline)) void heapCallCounted() noexcept { asm volatile(""); }

ScopedAllocationCounter::ScopedAllocationCounter() : startCount (heapCalls), wasCounting (counting) { counting = true; }
ScopedAllocationCounter::~ScopedAllocationCounter() { counting = wasCounting; }
std::size_t ScopedAllocationCounter::count() const { return heapCalls - startCount; }
}   // namespace test

#if BRIVANE_SANITIZER_ALLOCATOR
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));
namespace
{
void onMalloc (const volatile void*, std::size_t) { noteHeapCall(); }
void onFree (const volatile void* p)
{
    if (p != nullptr)
        noteHeapCall();
}
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree);
}   // namespace
#else
// The C library's own entry points, which every one of ours forwards to: the heap stays glibc's,
// so a block from any of them may be freed by any other, as before.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        noteHeapCall();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteHeapCall();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        noteHeapCall();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        if (p != nullptr)
            noteHeapCall();
        __libc_free (p);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteHeapCall();
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr && size != 0)
            return ENOMEM;
        *result = p;
        return 0;
    }
}

// operator new and delete on top of the counted malloc and free, so that they are counted even
// where the C++ library would reach the C library's allocator directly.
namespace
{
void* allocate (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    const auto a = (std::size_t) alignment < sizeof (void*) ? sizeof (void*) : (std::size_t) alignment;
    void* p = nullptr;
    if (posix_memalign (&p, a, size == 0 ? 1 : size) == 0 && p != nullptr)
        return p;
    throw std::bad_alloc();
}
}   // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
#endif
