// The program's operator new: a large block has its pages made present at once. A 100 000-segment network fills
// some hundred megabytes of fresh memory while loading and calculating; touched page by page, every page costs a
// fault (several microseconds each on a virtual machine), while one request for the whole block costs a fraction.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

// The address sanitizer brings its own operator new, which checks every new against its delete: theirs is kept.
#if defined(__SANITIZE_ADDRESS__)
#define MORVIKA_OWN_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVIKA_OWN_NEW 0
#endif
#endif
#ifndef MORVIKA_OWN_NEW
#define MORVIKA_OWN_NEW 1
#endif

#if MORVIKA_OWN_NEW

namespace {

// Below this a block spans a few pages only, fewer faults than the request would save.
constexpr std::size_t kPrefaultFrom = std::size_t{64} << 10;
constexpr std::uintptr_t kPage = 4096;

// Makes the whole pages inside [block, block + size) present and writable. Only a hint: a kernel without the
// request, or short of memory now, leaves the pages to come one by one as before.
void PrefaultForWriting(void* block, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace

// The other forms (arrays, nothrow) come here; the standard delete frees what malloc gave.
void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1)) {
            if (size >= kPrefaultFrom) PrefaultForWriting(block, size);
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

#endif
