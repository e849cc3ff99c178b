#include "engine/TextImageCache.h"

#include "engine/Graphics.h"
#include "engine/Image.h"

namespace engine {

namespace {

struct Entry {
    std::string key;
    std::shared_ptr<Image> image;
    std::size_t bytes = 0;
};

struct Cache {
    std::list<Entry> order;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey;
    std::size_t bytes = 0;
    std::size_t budget = TextImageCache::kDefaultBudget;
    unsigned generation = 0;

    void Trim() {
        while (bytes > budget && !order.empty()) {
            bytes -= order.back().bytes;
            byKey.erase(order.back().key);
            order.pop_back();
        }
    }
};

// The images of a device that has since closed are not handed to the labels of the next one:
// their textures went with it. Never destroyed: an image's destructor asks the drawing device,
// which may be gone by then at exit.
Cache& Shared() {
    static Cache& cache = *new Cache;
    if (cache.generation != Graphics::Generation()) {
        cache.order.clear();
        cache.byKey.clear();
        cache.bytes = 0;
        cache.generation = Graphics::Generation();
    }
    return cache;
}

}  // namespace

std::shared_ptr<Image> TextImageCache::Find(const std::string& key) {
    Cache& c = Shared();
    const auto it = c.byKey.find(key);
    if (it == c.byKey.end()) return nullptr;
    c.order.splice(c.order.begin(), c.order, it->second);
    return it->second->image;
}

void TextImageCache::Store(const std::string& key, std::shared_ptr<Image> image) {
    if (!image) return;
    Cache& c = Shared();
    if (const auto it = c.byKey.find(key); it != c.byKey.end()) {
        c.bytes -= it->second->bytes;
        c.order.erase(it->second);
        c.byKey.erase(it);
    }
    const std::size_t bytes = static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) * 4;
    c.order.push_front({key, std::move(image), bytes});
    c.byKey[key] = c.order.begin();
    c.bytes += bytes;
    c.Trim();
}

void TextImageCache::Clear() {
    Cache& c = Shared();
    c.order.clear();
    c.byKey.clear();
    c.bytes = 0;
    c.budget = kDefaultBudget;
}

void TextImageCache::SetBudget(std::size_t bytes) {
    Cache& c = Shared();
    c.budget = bytes;
    c.Trim();
}

std::size_t TextImageCache::Bytes() { return Shared().bytes; }

std::size_t TextImageCache::Count() { return Shared().order.size(); }

}  // namespace engine
