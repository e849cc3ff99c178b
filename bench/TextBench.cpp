// Building a panel's labels at once, as the arrow shop does at every day start.
#include "SceneEntry.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

const Color kInk{0.29f, 0.17f, 0.1f, 1};

struct LabelSpec {
    std::string text;
    float size;
    const char* font;
    bool outlined;
};

// The shop's labels: a name and a count per arrow kind, three packs per kind (amount and
// price), an upgrade caption and price per kind, the coin counter and the offer captions.
std::vector<LabelSpec> ShopLabels(int salt) {
    const char* names[] = {"Normal", "Multi", "Fire", "Metal", "Heavy"};
    const int amounts[] = {10, 25, 50};
    std::vector<LabelSpec> out;
    auto number = [&](int n) { return std::to_string(n + salt); };
    for (int kind = 0; kind < 5; ++kind) {
        out.push_back({names[kind], 42, "body", false});
        out.push_back({number(kind * 7 + 3), 46, "display", true});
        for (int amount : amounts) {
            out.push_back({"BUY " + std::to_string(amount), 48, "display", true});
            out.push_back({number(amount * (kind + 1) * 5), 44, "display", true});
        }
        out.push_back({"UPGRADE", 42, "display", true});
        out.push_back({number(1500 + kind * 500), 42, "display", true});
    }
    out.push_back({number(1234), 50, "display", true});
    out.push_back({"FREE COINS", 40, "display", true});
    out.push_back({"LIFE", 40, "display", true});
    out.push_back({"FLIES", 40, "display", true});
    out.push_back({"BACK", 60, "display", true});
    return out;
}

void Build(const std::vector<LabelSpec>& specs, std::vector<std::unique_ptr<TextLabel>>& labels) {
    labels.clear();
    for (const LabelSpec& s : specs) {
        auto t = std::make_unique<TextLabel>();
        t->font = s.font;
        t->size = s.size;
        if (s.outlined) {
            t->outlineWidth = s.size * 0.08f;
            t->outlineColor = kInk;
        }
        t->SetText(s.text);
        t->Commit();
        labels.push_back(std::move(t));
    }
}

bool Open(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    TextLabel::ResetShared();
    Screen::SetSize(1920, 1080);
    if (!Graphics::OpenOffscreen()) {
        state.SkipWithError("no offscreen device");
        return false;
    }
    return true;
}

// Warm: the same panel built again, as every day start after the first builds it.
void BM_ShopLabelsWarm(benchmark::State& state) {
    if (!Open(state)) return;
    std::vector<std::unique_ptr<TextLabel>> labels;
    const auto specs = ShopLabels(0);
    Build(specs, labels);
    for (auto _ : state) Build(specs, labels);
    state.counters["labels"] = static_cast<double>(specs.size());
    labels.clear();
    TextLabel::ResetShared();
    Graphics::Close();
}
BENCHMARK(BM_ShopLabelsWarm)->Unit(benchmark::kMillisecond);

// Fonts open, but every number new: what a panel of changed prices and counts costs.
void BM_ShopLabelsNewNumbers(benchmark::State& state) {
    if (!Open(state)) return;
    std::vector<std::unique_ptr<TextLabel>> labels;
    Build(ShopLabels(0), labels);
    int salt = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const auto specs = ShopLabels(salt++);
        state.ResumeTiming();
        Build(specs, labels);
    }
    labels.clear();
    TextLabel::ResetShared();
    Graphics::Close();
}
BENCHMARK(BM_ShopLabelsNewNumbers)->Unit(benchmark::kMillisecond);

// The first build in a process: every font read and opened, nothing rendered before.
void BM_ShopLabelsFirstInProcess(benchmark::State& state) {
    if (!Open(state)) return;
    std::vector<std::unique_ptr<TextLabel>> labels;
    const auto specs = ShopLabels(0);
    for (auto _ : state) {
        state.PauseTiming();
        labels.clear();
        TextLabel::ResetShared();
        state.ResumeTiming();
        Build(specs, labels);
    }
    labels.clear();
    TextLabel::ResetShared();
    Graphics::Close();
}
BENCHMARK(BM_ShopLabelsFirstInProcess)->Unit(benchmark::kMillisecond);

// The arrow shop panel itself built in a day, as a day start opens it: its art and its labels,
// with every raster cached; warm, as the second and later days of a process build it, or with
// the fonts closed and no text rendered before, as the first does.
void ArrowShopPanel(benchmark::State& state, bool firstInProcess) {
    if (!Open(state)) return;
    hamfall::bench::EnterScene("_ingame");
    const Template* shop = Resources::Load("Panels/ArrowShopPanel");
    if (!shop) {
        state.SkipWithError("no arrow shop template");
        return;
    }
    Destroy(Instantiate(shop, {1024, 768, 0}, {0, 0, 0}));
    World::Get().Step(1.0 / 60);
    for (auto _ : state) {
        if (firstInProcess) {
            state.PauseTiming();
            TextLabel::ResetShared();
            state.ResumeTiming();
        }
        GameObject* panel = Instantiate(shop, {1024, 768, 0}, {0, 0, 0});
        state.PauseTiming();
        int rendered = 0;
        for (const TextLabel* t : panel->GetComponentsInChildren<TextLabel>(true))
            rendered += t->RenderedImage() != nullptr;
        state.counters["labels"] = rendered;
        Destroy(panel);
        World::Get().Step(1.0 / 60);
        state.ResumeTiming();
    }
    World::Reset();
    PlayerPrefs::Close();
    TextLabel::ResetShared();
    Graphics::Close();
}
void BM_ArrowShopPanelWarm(benchmark::State& state) { ArrowShopPanel(state, false); }
void BM_ArrowShopPanelFirstInProcess(benchmark::State& state) { ArrowShopPanel(state, true); }
BENCHMARK(BM_ArrowShopPanelWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrowShopPanelFirstInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
