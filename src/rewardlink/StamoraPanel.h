#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "rewardlink/StamoraService.h"
#include "ui/PanelsBase.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Picture;
class TextLabel;
}  // namespace engine

namespace hamfall {

/// The link panel: what the platform is, the two ways to link (the app on this device, or a QR
/// code scanned with the phone), the QR code with the app code, the linked player, and how often
/// each reward bundle was earned. Opens on the linked screen while linked, else on the first.
class StamoraPanel : public PanelsBase {
public:
    /// The screen on show, kept across openings.
    static inline int PanelIndex = 0;
    /// The panel to go back to when closing (set by the shop's side panel); empty: resume play.
    std::string PreviousPanel;

    engine::Handle<engine::GameObject> infoScreen, connectScreen, confirmDirectScreen, confirmQrCodeScreen, qrScreen,
        registeredScreen, historyScreen;
    /// The screens in navigation order.
    std::vector<engine::Handle<engine::GameObject>> panels;
    engine::Handle<engine::GameObject> qrScreenNextButton;
    engine::Handle<engine::Picture> qrImage;
    engine::Handle<engine::TextLabel> appCodeText;
    /// "Linked as …" on the registered screen.
    engine::Handle<engine::TextLabel> registeredText;
    /// What needs a connection (the link choices, the QR picture and code), and the notes shown
    /// instead while the platform cannot be reached and no connection is held.
    std::vector<engine::Handle<engine::GameObject>> reachableContent;
    std::vector<engine::Handle<engine::GameObject>> unreachableNotes;
    /// What "Linked as …" says: "{0}" the nickname, "{1}" the username.
    std::string registeredFormat = "Linked as {0}\n({1})";
    /// The text's size, made smaller for long names so it keeps within `registeredRoom`.
    float registeredSize = 64;
    float registeredRoom = 900;
    /// The buttons' actions, held while the panel lives.
    std::vector<engine::Subscription> clicks;

    /// The panel on show, or nullptr.
    static StamoraPanel* Open();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    void ActivatePanel(int index);
    void ActivatePanel(engine::GameObject* screen);
    void CheckActivePanel();
    void NextPanel();
    void PrevPanel();
    void Close();
    void ShowRewardPanel();
    void ShowDisconnectPanel();
    void ShowStamoraGooglePlay();
    void OpenStamoraApp();
    void CopyCode();
    void Logout();
    void Disconnect();
    void OnAuthorized(const std::string& username, const std::string& nickname, const std::string& applink);
    void OnError(StamoraService::ErrorCode error);

    /// Whether the platform could not be reached and no QR code is held: the panel says so
    /// rather than wait.
    static bool ShowsUnreachable();
    /// Forgets the screen on show (a fresh process, for tests).
    static void ResetStatics();

private:
    static inline engine::Handle<StamoraPanel> openPanel;
    engine::Routine ShowQrCode();
    /// Hides this panel, then runs `then` once it is hidden.
    void HideThen(std::function<void()> then);
    void WriteRegistered();
    engine::Subscription authorizedEvent, errorEvent;
    engine::RoutineHandle qrRoutine;
    bool qrShown = false;
};

}  // namespace hamfall
