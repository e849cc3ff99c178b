/*
 * Puts one chosen screen of the platform link on display, filled with made-up data. Start runs
 * Show as a coroutine, which first feeds the manager a sample log-in or a failed connection, then
 * opens the panel that the value of shown selects. It waits some frames before it reaches into a
 * link panel or shop it has opened. A value that matches no branch is logged.
 */
#include "rewardlink/StamoraGallery.h"

#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/TextLabel.h"
#include "progress/ArrowShopPanel.h"
#include "rewardlink/StamoraBundle.h"
#include "rewardlink/StamoraErrorPanel.h"
#include "rewardlink/StamoraErrorPopup.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraPanel.h"
#include "rewardlink/StamoraRewardPanel.h"
#include "ui/PanelManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hamfall {

namespace {

using ErrorCode = StamoraService::ErrorCode;

// A made-up code picture of the platform's size: finder squares and a fixed scatter of cells.
std::vector<std::uint8_t> SampleQrPng() {
    // The picture is 25 cells of 12 pixels, so 300 pixels a side, and starts out fully white and
    // opaque.
    constexpr int kCells = 25, kCell = 12, kSide = kCells * kCell;
    engine::RgbaPixels pixels{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 255)};
    auto dark = [](int x, int y) {
        const auto finder = [](int fx, int fy) {
            // The larger of the two distances from the centre cell (3, 3) gives square rings: 0
            // and 1 make the dark 3 by 3 core, 2 is the light gap and 3 the dark outer frame.
            const int r = std::max(std::abs(fx - 3), std::abs(fy - 3));
            return r == 0 || r == 1 || r == 3;
        };
        if (x < 7 && y < 7) return finder(x, y);
        // Cells 18 to 24 are shifted back to 0 to 6, so that the same finder test serves each
        // corner.
        if (x >= kCells - 7 && y < 7) return finder(x - (kCells - 7), y);
        if (x < 7 && y >= kCells - 7) return finder(x, y - (kCells - 7));
        if (x < 8 && y < 8) return false;
        // A fixed formula gives the same picture on every run. Cell (10, 2) gives 70 + 26 + 20 =
        // 116, which leaves 1 and is dark.
        return ((x * 7 + y * 13 + x * y) % 5) < 2;
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (dark(x / kCell, y / kCell))
                for (int k = 0; k < 3; ++k) pixels.rgba[static_cast<std::size_t>((y * kSide + x) * 4 + k)] = 40;
    // The picture is written to a temporary file and read back, because the bytes of a finished
    // PNG are wanted here and not the pixels. A failed write yields an empty code.
    const std::string path = (std::filesystem::temp_directory_path() / "hamfall-gallery-qr.png").string();
    if (!engine::Png::Write(path, pixels)) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

}  // namespace

void StamoraGallery::Start() { StartCoroutine(Show()); }

engine::Routine StamoraGallery::Show() {
    PanelManager* pm = PanelManager::GetInstance();
    StamoraManager* manager = StamoraManager::Instance();
    if (!pm || !manager) co_return;
    if (shown == "unreachable") {
        // A failed connection without a link: the platform is out of reach.
        manager->OnError(ErrorCode::TokenOrProductIsNotRegistered);
    } else {
        manager->OnAuthorization("K7P2QX", SampleQrPng(), "https://stamora.example/link/K7P2QX");
    }

    const bool screen = shown.size() == 1 && shown[0] >= '0' && shown[0] <= '6';
    if (screen || shown == "unreachable") {
        pm->ShowPanel("StamoraPanel");
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        StamoraPanel* panel = StamoraPanel::Open();
        if (!panel) co_return;
        // The digit is the screen's number, so "4" opens screen 4; "unreachable" is shown on
        // screen 1.
        panel->ActivatePanel(screen ? shown[0] - '0' : 1);
        if (engine::TextLabel* who = panel->registeredText.Get()) {
            who->SetText("Linked as Sunny Runner\n(sunny.r)");
            who->Commit();
        }
        if (shown == "4" && panel->qrScreenNextButton) panel->qrScreenNextButton->SetActive(true);
        co_return;
    }
    if (shown == "errorpopup" || shown == "disconnect") {
        PanelsBase* p = pm->ShowPanel(shown == "errorpopup" ? "StamoraErrorPanel" : "StamoraDisconnectPanel");
        // Only the error pop-up passes this cast; the disconnect panel needs no further data.
        if (auto* popup = dynamic_cast<StamoraErrorPopup*>(p)) popup->Initialize(ErrorCode::GameDeletedOrInactive);
        co_return;
    }
    if (shown != "shop" && shown != "reward" && shown != "error") {
        engine::Log::Error("_stamorasample: no gallery screen \"" + shown + "\"");
        co_return;
    }
    pm->ShowPanel("ArrowShopPanel");
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    ArrowShopPanel* shop = ArrowShopPanel::Open();
    if (!shop) co_return;
    if (shown == "reward") {
        shop->SwitchToStamoraReward();
        co_await engine::NextFrame();
        if (auto* view = shop->GetGameObject().GetComponentInChildren<StamoraRewardPanel>()) {
            const auto& all = StamoraBundle::All();
            view->bundles.assign(all.begin(), all.end());
            // Starts on the fourth bundle when there are that many, otherwise on the first.
            view->UpdateBundle(all.size() > 3 ? 3 : 0);
        }
    } else if (shown == "error") {
        shop->SwitchToStamoraError();
        co_await engine::NextFrame();
        if (auto* view = shop->GetGameObject().GetComponentInChildren<StamoraErrorPanel>())
            view->Initialize(ErrorCode::TokenOrProductIsNotRegistered);
    }
}

}  // namespace hamfall
