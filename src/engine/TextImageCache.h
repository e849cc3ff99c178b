#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Image;

/// Rendered label images by everything that makes their pixels, so equal labels (a price on
/// several buttons, the same panel built again) are rendered once and share one image and its
/// texture. Bounded by the bytes of the pixels it holds: the least recently used go first. An
/// image still shown by a label lives on with it after it leaves the cache. A new drawing
/// device starts an empty cache.
class TextImageCache {
public:
    static constexpr std::size_t kDefaultBudget = 8u << 20;

    /// The image made from `key`, or nullptr; a hit becomes the most recently used.
    static std::shared_ptr<Image> Find(const std::string& key);
    /// Keeps `image` under `key`, then drops the least recently used while over the budget
    /// (an image larger than the whole budget is not kept).
    static void Store(const std::string& key, std::shared_ptr<Image> image);
    /// Forgets every image and puts the default budget back.
    static void Clear();
    static void SetBudget(std::size_t bytes);
    static std::size_t Bytes();
    static std::size_t Count();
};

}  // namespace engine
