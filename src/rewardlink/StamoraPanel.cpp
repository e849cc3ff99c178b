/*
 * Runs a panel made of several screens, driven by button calls, the platform client's events and a
 * routine that waits for the QR code. Both forms of ActivatePanel switch the screens, and
 * CheckActivePanel then refreshes what depends on the link. Awake records the open panel, OnEnable
 * starts the wait for the code and Start subscribes to the client; OnDestroy drops the
 * subscriptions and the record. Leaving goes through HideThen, whose callbacks run later and so
 * use only the game's managers, not this panel.
 */
#include "rewardlink/StamoraPanel.h"

#include "engine/Clipboard.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Png.h"
#include "engine/TextLabel.h"
#include "game/GameManager.h"
#include "rewardlink/StamoraManager.h"
#include "ui/PanelManager.h"

#include <algorithm>

namespace hamfall {

namespace {

using State = StamoraService::State;
using ErrorCode = StamoraService::ErrorCode;

// The largest QR picture taken from the platform; its own is 600 pixels.
constexpr int kMaxQrPixels = 2048;

// Without a client there is no link, so a missing one counts as not authorized.
bool Authorized() {
    const StamoraService* client = StamoraService::Instance();
    return client && client->CurrentState() == State::Authorized;
}

// Acts only on a live object whose own state differs, so Update can call it every frame without
// switching anything twice.
void SetActive(const engine::Handle<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get(); g && g->ActiveSelf() != active) g->SetActive(active);
}

}  // namespace

StamoraPanel* StamoraPanel::Open() { return openPanel.Get(); }

void StamoraPanel::ResetStatics() {
    PanelIndex = 0;
    openPanel.Reset();
}

bool StamoraPanel::ShowsUnreachable() {
    return StamoraManager::PlatformUnreachable() && StamoraManager::QrCode().empty();
}

void StamoraPanel::Awake() {
    PanelsBase::Awake();
    openPanel = this;
    UsePopupGeometry();
}

void StamoraPanel::OnEnable() {
    qrShown = false;
    // An earlier wait is stopped first, so a panel switched off and on again has one routine
    // filling the picture, not two.
    StopCoroutine(qrRoutine);
    qrRoutine = StartCoroutine(ShowQrCode());
}

void StamoraPanel::Start() {
    ActivatePanel(PanelIndex);
    if (StamoraService* client = StamoraService::Instance()) {
        // The listeners hold a handle instead of the bare pointer and look it up on each event, so
        // an event that finds the panel gone does nothing.
        engine::Handle<StamoraPanel> self(this);
        authorizedEvent =
            client->OnAuthorized.Listen([self](const std::string& u, const std::string& n, const std::string& a) {
                if (StamoraPanel* p = self.Get()) p->OnAuthorized(u, n, a);
            });
        errorEvent = client->OnError.Listen([self](ErrorCode e) {
            if (StamoraPanel* p = self.Get()) p->OnError(e);
        });
        engine::Log::Info(std::string("Stamora state: ") + StamoraService::StateName(client->CurrentState()));
    } else {
        engine::Log::Info(std::string("Stamora state: ") + StamoraService::StateName(State::NotAuthorized));
    }
    if (Authorized())
        ActivatePanel(registeredScreen.Get());
    else
        ActivatePanel(0);
}

// Polled each frame, because the failed-connection flag and the QR code live in StamoraManager and
// can change while the panel is open without an event reaching it.
void StamoraPanel::Update() {
    const bool unreachable = ShowsUnreachable();
    for (const auto& note : unreachableNotes) SetActive(note, unreachable);
    for (const auto& content : reachableContent) SetActive(content, !unreachable);
}

void StamoraPanel::OnDestroy() {
    authorizedEvent.Reset();
    errorEvent.Reset();
    // Another panel may have recorded itself in its own Awake since; only the panel still on
    // record may clear the entry.
    if (openPanel.Get() == this) openPanel.Reset();
}

void StamoraPanel::ReportFields(engine::Fields& f) const {
    const engine::Picture* qr = qrImage.Get();
    const engine::TextLabel* code = appCodeText.Get();
    f("PanelIndex", PanelIndex)("PreviousPanel", PreviousPanel)("qrShown", qrShown)("qrPicture", qr && qr->HasPixels())(
        "appCode", code ? code->Text() : std::string());
}

// ---- The QR code ------------------------------------------------------------------------------------

engine::Routine StamoraPanel::ShowQrCode() {
    // No connection may have been asked for yet: the code arrives with the client's data.
    co_await engine::WaitUntil([] { return !StamoraManager::QrCode().empty(); });
    // Empty when the bytes do not decode within kMaxQrPixels a side. The picture is then cleared
    // and its object hidden, but the app code below is written all the same.
    std::optional<engine::RgbaPixels> pixels =
        engine::Png::Decode(StamoraManager::QrCode(), kMaxQrPixels, kMaxQrPixels);
    if (engine::Picture* picture = qrImage.Get()) {
        if (pixels) {
            picture->SetPixels(std::move(*pixels));
        } else {
            engine::Log::Error("Stamora: the platform's QR code is not a PNG picture; none is shown");
            picture->Clear();
        }
        // The code's object shows only with a code on it, so a look (or a script) that finds
        // it finds a code to scan.
        picture->GetGameObject().SetActive(picture->HasPixels());
    }
    if (engine::TextLabel* code = appCodeText.Get()) {
        code->SetText(StamoraManager::AppCode());
        code->Commit();
    }
    // Says that the wait is over, not that a picture is up: it is set after a failed decode too,
    // which is why ReportFields gives qrPicture separately.
    qrShown = true;
}

// ---- Screens ----------------------------------------------------------------------------------------

void StamoraPanel::ActivatePanel(int index) {
    const int count = static_cast<int>(panels.size());
    if (count == 0) return;
    // Clamped, so NextPanel on the last screen and PrevPanel on the first stay where they are:
    // with seven screens, index 7 becomes 6 and -1 becomes 0.
    PanelIndex = std::clamp(index, 0, count - 1);
    for (int i = 0; i < count; ++i) SetActive(panels[static_cast<std::size_t>(i)], i == PanelIndex);
    CheckActivePanel();
}

void StamoraPanel::ActivatePanel(engine::GameObject* screen) {
    // The screen has to be one of the panels. With one that is not listed, the loop switches the
    // listed screens off and PanelIndex keeps its former value.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool shown = panels[i].Get() == screen;
        SetActive(panels[i], shown);
        if (shown) PanelIndex = static_cast<int>(i);
    }
    CheckActivePanel();
}

void StamoraPanel::CheckActivePanel() {
    const auto shown = static_cast<std::size_t>(PanelIndex);
    // The button follows the link as it stands when the screen is activated. A link made later
    // arrives through OnAuthorized, which moves on to the registered screen.
    if (shown < panels.size() && panels[shown].Get() == qrScreen.Get()) SetActive(qrScreenNextButton, Authorized());
    if (shown < panels.size() && panels[shown].Get() == registeredScreen.Get()) WriteRegistered();
}

void StamoraPanel::WriteRegistered() {
    engine::TextLabel* label = registeredText.Get();
    const StamoraService* client = StamoraService::Instance();
    if (!label || !client) return;
    label->SetText(engine::Format(registeredFormat, client->Nickname(), client->Username()));
    // Put back to full size before measuring, or a second call would shrink text that was already
    // shrunk. A text 1200 wide at size 64 with a room of 900 is scaled by 0.75 to size 48; a
    // narrower one keeps 64.
    label->size = registeredSize;
    if (const float w = label->MeasuredSize().x; w > registeredRoom) label->size *= registeredRoom / w;
    label->Commit();
}

void StamoraPanel::NextPanel() { ActivatePanel(PanelIndex + 1); }
void StamoraPanel::PrevPanel() { ActivatePanel(PanelIndex - 1); }

// ---- Leaving --------------------------------------------------------------------------------------

void StamoraPanel::HideThen(std::function<void()> then) { HidePanel(std::move(then)); }

void StamoraPanel::Close() {
    // Read now and captured by value: PreviousPanel is cleared below, and the callback may run
    // after that, when this panel is no longer there to ask.
    const bool backToShop = !PreviousPanel.empty();
    HideThen([backToShop] {
        PanelManager* pm = PanelManager::GetInstance();
        if (!pm) return;
        if (!backToShop) {
            pm->RemovePanel(nullptr, false, true);
            return;
        }
        pm->RemovePanel(nullptr, false, false);
        pm->ShowPanel("ArrowShopPanel");
        if (GameManager* gm = GameManager::GetInstance()) gm->PauseGame();
    });
    PreviousPanel.clear();
}

void StamoraPanel::ShowRewardPanel() {
    HideThen([] {
        if (PanelManager* pm = PanelManager::GetInstance()) {
            pm->RemovePanel(nullptr, false, false);
            pm->ShowPanel("StamoraRewardPanel");
        }
    });
}

void StamoraPanel::ShowDisconnectPanel() {
    HideThen([] {
        if (PanelManager* pm = PanelManager::GetInstance()) {
            pm->RemovePanel(nullptr, false, false);
            pm->ShowPanel("StamoraDisconnectPanel");
        }
    });
}

// ---- The platform -----------------------------------------------------------------------------------

void StamoraPanel::ShowStamoraGooglePlay() {
    if (StamoraManager* m = StamoraManager::Instance()) m->OpenStamoraStore();
}

void StamoraPanel::OpenStamoraApp() {
    if (StamoraManager* m = StamoraManager::Instance()) m->OpenStamoraApp();
}

void StamoraPanel::CopyCode() {
    if (const engine::TextLabel* code = appCodeText.Get()) engine::Clipboard::SetText(code->Text());
}

void StamoraPanel::Logout() {
    // Ends the link and nothing more; unlike Disconnect, it does not ask for a new connection or
    // pick another screen itself.
    if (StamoraService* client = StamoraService::Instance()) client->DeAuthorize();
}

// Drops the link, asks for a new one at once and takes the panel back to the connect screen with
// the old code wiped from picture and label.
void StamoraPanel::Disconnect() {
    if (StamoraService* client = StamoraService::Instance()) {
        client->DeAuthorize();
        client->Authorize();
    }
    if (StamoraManager::Instance()) StamoraManager::ClearAuthorizationData();
    // The new connection's code replaces the old one on the QR screen when it arrives.
    if (engine::Picture* qr = qrImage.Get()) {
        qr->Clear();
        qr->GetGameObject().SetActive(false);
    }
    if (engine::TextLabel* code = appCodeText.Get()) {
        code->SetText("");
        code->Commit();
    }
    // Restarted because the earlier routine has usually run to its end. It waits only while
    // StamoraManager holds no QR code, so the stored data has to be cleared before this point, or
    // the old code would be drawn again.
    StopCoroutine(qrRoutine);
    qrShown = false;
    qrRoutine = StartCoroutine(ShowQrCode());
    ActivatePanel(connectScreen.Get());
}

void StamoraPanel::OnAuthorized(const std::string&, const std::string&, const std::string&) {
    ActivatePanel(registeredScreen.Get());
}

void StamoraPanel::OnError(ErrorCode error) {
    // Only these two errors send the player back to link again; on others the screen stays as it
    // is.
    if (error == ErrorCode::TokenOrProductIsNotRegistered || error == ErrorCode::GameDeletedOrInactive)
        ActivatePanel(connectScreen.Get());
}

}  // namespace hamfall
