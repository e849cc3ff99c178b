#pragma once

#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Png.h"
#include "engine/Screen.h"
#include "engine/SpriteCollection.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

namespace hamfall::testing {

/// A 200 × 150 pixel software screen showing world units 0..200 × 0..150, one pixel a unit,
/// on a white background; art comes from tests/data/assets and rasters go to a temporary
/// cache. Make one inside a test's world (after the world is reset) and read pixels back.
class SmallScreen {
public:
    using Rgb = std::array<int, 3>;

    SmallScreen() : cache(std::filesystem::temp_directory_path() / ("hamfall-screen-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(cache);
        engine::GamePaths::SetRoot(std::string(HAMFALL_SOURCE_DIR) + "/tests/data");
        engine::GamePaths::SetCacheDir(cache.string());
        engine::SpriteCollection::UnloadAll();
        engine::AnimationLibrary::UnloadAll();
        engine::Screen::SetSize(200, 150);
        opened = engine::Graphics::OpenOffscreen();
        engine::Graphics::SetBackground(engine::Color::White());
        AddCamera();
    }
    ~SmallScreen() {
        engine::Graphics::Close();
        engine::SpriteCollection::UnloadAll();
        engine::AnimationLibrary::UnloadAll();
        engine::Screen::SetSize(1920, 1080);
        engine::GamePaths::SetRoot(HAMFALL_SOURCE_DIR);
        std::filesystem::remove_all(cache);
    }
    SmallScreen(const SmallScreen&) = delete;
    SmallScreen& operator=(const SmallScreen&) = delete;

    bool Opened() const { return opened; }
    const std::filesystem::path& CacheDir() const { return cache; }

    /// The camera of this screen (again, after a world reset).
    static void AddCamera() {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({100, 75, -1000});
        cam->AddComponent<engine::Camera>()->orthographicSize = 75;
    }

    /// Draws a frame and keeps its pixels.
    void Draw() {
        engine::Graphics::DrawFrame();
        pixels = engine::Graphics::ReadPixels();
    }
    /// The colour at a world point (y up) of the last drawing.
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(x), py = pixels.height - 1 - static_cast<int>(y);
        const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(py) * pixels.width + px) * 4];
        return {p[0], p[1], p[2]};
    }
    const engine::RgbaPixels& Pixels() const { return pixels; }

private:
    std::filesystem::path cache;
    bool opened = false;
    engine::RgbaPixels pixels;
};

}  // namespace hamfall::testing
