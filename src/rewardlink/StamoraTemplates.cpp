/*
 * Builds the link panel, its pop-ups and the linked parts of the arrow shop in code, and supplies
 * the texts they show. RegisterStamoraTemplates ties the builders to resource paths; a builder
 * takes its texts from StamoraContent::Game(), puts objects together with the small helpers at the
 * top, and stores the parts in the component that drives them later. Much is therefore built
 * hidden or with empty labels. Clicks reach their component through handles. The texts start from
 * Defaults, and Parse lays the file's values over them.
 */
#include "rewardlink/StamoraTemplates.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "progress/ArrowShopPanel.h"
#include "progress/ShopTemplates.h"
#include "rewardlink/StamoraBundle.h"
#include "rewardlink/StamoraErrorPanel.h"
#include "rewardlink/StamoraErrorPopup.h"
#include "rewardlink/StamoraHistoryAchievement.h"
#include "rewardlink/StamoraManager.h"
#include "rewardlink/StamoraPanel.h"
#include "rewardlink/StamoraRewardPanel.h"
#include "rewardlink/StamoraSidePanel.h"
#include "ui/ButtonOK.h"
#include "ui/GenericButton.h"
#include "ui/PanelTitle.h"
#include "ui/Popup.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::TextLabel;
using engine::Vector3;

constexpr const char* kUi = "ui";
constexpr const char* kArt = StamoraBundle::kIconCollection;
// The size limit given to the content loader for the text file: 65536 bytes.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// ---- Texts ---------------------------------------------------------------------------------------

struct TextKey {
    const char* key;
    // Points to the member to fill, so Parse can write any text through one loop instead of a
    // branch per key.
    std::string StamoraContent::*field;
};
// The keys Parse looks up. A new text needs an entry here besides its member and its default;
// without one, its value in the file is ignored without a log line.
constexpr TextKey kTextKeys[] = {
    {"title", &StamoraContent::title},
    {"info", &StamoraContent::info},
    {"connectQuestion", &StamoraContent::connectQuestion},
    {"thisDevice", &StamoraContent::thisDevice},
    {"thisDeviceText", &StamoraContent::thisDeviceText},
    {"scanQr", &StamoraContent::scanQr},
    {"scanQrText", &StamoraContent::scanQrText},
    {"confirmDirect", &StamoraContent::confirmDirect},
    {"openApp", &StamoraContent::openApp},
    {"getApp", &StamoraContent::getApp},
    {"confirmQr", &StamoraContent::confirmQr},
    {"qrCaption", &StamoraContent::qrCaption},
    {"copy", &StamoraContent::copy},
    {"unreachable", &StamoraContent::unreachable},
    {"linkedAs", &StamoraContent::linkedAs},
    {"history", &StamoraContent::history},
    {"historyTitle", &StamoraContent::historyTitle},
    {"earned", &StamoraContent::earned},
    {"unlink", &StamoraContent::unlink},
    {"close", &StamoraContent::close},
    {"join", &StamoraContent::join},
    {"dropped", &StamoraContent::dropped},
    {"ok", &StamoraContent::ok},
    {"claim", &StamoraContent::claim},
    {"disconnected", &StamoraContent::disconnected},
};

// ---- Pieces --------------------------------------------------------------------------------------

GameObject* Child(const std::string& name, Vector3 local, GameObject* parent) {
    return MakeChild(name, local, &parent->GetTransform());
}

// Lines of at most about `width` characters, broken between words (labels do not wrap).
std::string Wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string line, word;
        // Joins paragraphs with a line break, so an empty line between two paragraphs is kept,
        // while empty lines at the very start vanish because nothing has been written yet.
        if (!out.empty()) out += "\n";
        std::string lines;
        while (words >> word) {
            // The 1 is the space before the word. With a width of 10, "SCAN THE CODE" breaks
            // before CODE, as 8 + 1 + 4 = 13. An empty line takes any word, so one longer than the
            // width stands alone, unbroken. Sizes are bytes, so text with multi-byte UTF-8
            // characters breaks earlier than its visible length suggests.
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines += (lines.empty() ? "" : "\n") + line;
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        // The last line has no word after it to push it out, so it is added here.
        if (!line.empty()) lines += (lines.empty() ? "" : "\n") + line;
        out += lines;
    }
    return out;
}

// Makes the label smaller, never larger, until it fits `room` (a height of 0 does not count).
void Fit(TextLabel* label, float width, float height = 0) {
    const engine::Vector2 m = label->MeasuredSize();
    float k = 1;
    if (m.x > width) k = width / m.x;
    // Tests the height as it will be after the width's scaling, so the smaller ratio wins. For a
    // label of 1200 x 300 in a room of 900 x 200, the width gives 0.75; 300 * 0.75 = 225 is still
    // too high, so k becomes 200 / 300 = 0.67.
    if (height > 0 && m.y * k > height) k = height / m.y;
    if (k < 1) {
        label->size *= k;
        // The outline shrinks with the letters; left at its old width it would look heavy on small
        // text.
        label->outlineWidth *= k;
        label->Commit();
    }
}

// Ink text in the body font, fitted into a box.
TextLabel* Body(GameObject* parent, const std::string& name, const std::string& text, Vector3 local, float size,
                std::size_t wrap, float width, float height) {
    TextLabel* label = AddLabel(Child(name, local, parent), Wrapped(text, wrap), size, "body", kInkColor);
    // The spacing is set and committed before Fit measures the label, so the height that is fitted
    // belongs to the lines as they will stand.
    label->lineSpacing = 0.12f;
    label->Commit();
    Fit(label, width, height);
    return label;
}

// Ties a button to a member function of its owner. The listener holds a handle, not the raw
// pointer, so a click that comes after the owner is gone does nothing. The subscription is stored
// in the owner's clicks list, which the owner's class must therefore have.
template <class Owner>
void OnClick(Owner* owner, GenericButton* button, void (Owner::*act)()) {
    engine::Handle<Owner> self(owner);
    owner->clicks.push_back(button->onClick.Listen([self, act] {
        if (Owner* o = self.Get()) (o->*act)();
    }));
}

// The same link for a callable that gets the owner by reference, for clicks that need more than a
// plain member call, such as opening one particular screen.
template <class Owner, class Act>
void OnClickDo(Owner* owner, GenericButton* button, Act act) {
    engine::Handle<Owner> self(owner);
    owner->clicks.push_back(button->onClick.Listen([self, act] {
        if (Owner* o = self.Get()) act(*o);
    }));
}

// A button of the "ui" art with a caption in the button look, fitted to `room`.
template <class B = GenericButton>
B* CaptionButton(GameObject* parent, const std::string& name, const std::string& image, const std::string& caption,
                 Vector3 local, float size, float room, float textX = 0) {
    GameObject* o = Child(name, local, parent);
    AddSprite(o, kUi, image);
    auto* button = o->AddComponent<B>();
    button->imageNormal = image;
    // The pressed look is found by name: an image "button_big_blue" needs a
    // "button_big_blue_pressed" beside it in the same collection.
    button->imageSelected = image + "_pressed";
    // No label is made for an empty caption, so size and room do not matter then; RoundButton and
    // the shop's linked button pass 0 for both. With a caption, a room of 0 would shrink the text
    // to nothing.
    if (!caption.empty()) {
        TextLabel* text = AddLabel(Child("Caption", {textX, 8, -1}, o), caption, size);
        Fit(text, room);
    }
    return button;
}

// A round button with an icon.
GenericButton* RoundButton(GameObject* parent, const std::string& name, const std::string& colour,
                           const std::string& icon, Vector3 local) {
    GenericButton* b = CaptionButton(parent, name, "button_round_" + colour, "", local, 0, 0);
    AddSprite(Child("Icon", {0, 8, -1}, &b->GetGameObject()), kUi, icon);
    return b;
}

// Adds a sliced sprite as a child named "Frame", so the same art can serve cards of different
// sizes: the border, equal on the four sides, keeps its thickness while the middle is stretched to
// the given size.
engine::SlicedSprite* Frame(GameObject* parent, const char* sprite, engine::Vector2 size, float border,
                            Vector3 local = {0, 0, 0}) {
    auto* frame = Child("Frame", local, parent)->AddComponent<engine::SlicedSprite>();
    frame->SetSprite(kUi, sprite);
    frame->dimensions = size;
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = border;
    return frame;
}

GameObject* Art(GameObject* parent, const std::string& name, const char* collection, const std::string& sprite,
                Vector3 local, float scale = 1) {
    GameObject* o = Child(name, local, parent);
    AddSprite(o, collection, sprite);
    // The scale sits on the object's transform and not on the sprite, so anything later put under
    // this object is scaled with it.
    o->GetTransform().SetLocalScale({scale, scale, 1});
    return o;
}

// A panel's ribbon with its title.
TextLabel* Ribbon(GameObject* root, const std::string& title, float y) {
    GameObject* header = Child("Header", {0, y, -1}, root);
    AddSprite(header, kUi, "panel_header");
    return PanelTitle::Create(header, title, {0, 6, -1}, PanelTitle::kRibbonRoom);
}

// ---- The link panel -------------------------------------------------------------------------------

// The panel's frame is 1640 × 1060; the screens use the room between the ribbon and the
// navigation row.
constexpr float kPanelW = 1640, kPanelH = 1060;
// Measured from the panel's centre. The frame's lower edge is at -1060 / 2 = -530, so the
// navigation row runs 135 above it; the round buttons stand 820 - 660 = 160 inside the side edges.
constexpr float kNavY = -395, kNavX = 660;
constexpr float kTextSize = 50;

// Builds the link panel's seven screens, one method for each. A method starts with Screen for the
// common parts, adds its own content, and stores in the panel the handles its actions will need.
struct Screens {
    StamoraPanel* panel;
    const StamoraContent& c;

    // Controls take touches by name, so each screen's buttons carry the screen's: "ButtonInfoNext".
    static std::string ButtonName(const std::string& screen, const char* what) {
        // "ConnectScreen" with "Prev" gives "ButtonConnectPrev". A name without "Screen" in it is
        // used whole, since rfind then returns npos.
        const std::string stem = screen.substr(0, screen.rfind("Screen"));
        return "Button" + stem + what;
    }
    // Makes the parts the screens share: back and next where asked for, the close button and the
    // page dots. The index lights a dot and nothing else; the screen's place in the panel's list
    // comes from the order of the calls, so the two must agree.
    GameObject* Screen(const char* name, int index, bool prev, bool next) {
        GameObject* s = Child(name, {0, 0, -2}, &panel->GetGameObject());
        if (prev)
            OnClick(panel, RoundButton(s, ButtonName(name, "Prev"), "blue", "icon_back", {-kNavX, kNavY, -1}),
                    &StamoraPanel::PrevPanel);
        if (next)
            OnClick(panel, RoundButton(s, ButtonName(name, "Next"), "green", "icon_next", {kNavX, kNavY, -1}),
                    &StamoraPanel::NextPanel);
        OnClick(panel, RoundButton(s, ButtonName(name, "Close"), "red", "icon_close", {700, 395, -1}),
                &StamoraPanel::Close);
        // Page dots show where the screen stands among the seven.
        for (int i = 0; i < 7; ++i)
            Art(s, "Dot" + std::to_string(i), kUi, i == index ? "page_dot_on" : "page_dot_off",
                {(static_cast<float>(i) - 3) * 56, kNavY, -1}, 1.4f);
        // Appended in building order, which BuildStamoraPanel keeps equal to the indexes 0 to 6.
        panel->panels.emplace_back(s);
        return s;
    }
    // A note for a screen that needs the service. It starts hidden and is listed in
    // unreachableNotes, the counterpart of reachableContent, where the screen's usual content
    // goes. The connect and QR screens have such a pair.
    GameObject* Unreachable(GameObject* screen, Vector3 local, float width) {
        GameObject* note = Child("Unreachable", local, screen);
        Art(note, "Badge", kArt, "stamora_badge", {0, 120, -1}, 0.6f);
        Body(note, "Text", c.unreachable, {0, -60, -1}, kTextSize, 34, width, 200)->SetColor({0.75f, 0.2f, 0.15f, 1});
        note->SetActive(false);
        panel->unreachableNotes.emplace_back(note);
        return note;
    }

    void Info() {
        GameObject* s = Screen("InfoScreen", 0, false, true);
        panel->infoScreen = s;
        Art(s, "Badge", kArt, "stamora_badge", {-470, 20, -1}, 1.4f);
        Body(s, "Text", c.info, {190, 20, -1}, kTextSize, 34, 900, 640);
    }
    // The fork of the panel: one choice leads to the screen for this device, the other to the one
    // for scanning a code. The question hangs on the screen itself, outside the group of choices,
    // so hiding that group leaves the question in place.
    void Connect() {
        GameObject* s = Screen("ConnectScreen", 1, true, true);
        panel->connectScreen = s;
        Body(s, "Question", c.connectQuestion, {0, 300, -1}, 58, 40, 1300, 90);
        GameObject* choices = Child("Choices", {0, 0, 0}, s);
        // Makes one choice, a button with its explanation below, and returns the button so that
        // the caller can attach the action. The explanation's name is derived from the button's,
        // for example "ButtonScanQrText".
        auto choice = [&](const char* name, const char* image, const std::string& caption, const std::string& text,
                          float x) {
            GenericButton* b = CaptionButton(choices, name, image, caption, {x, 100, -1}, 56, 360);
            Body(choices, std::string(name) + "Text", text, {x, -80, -1}, 44, 22, 560, 160);
            return b;
        };
        GenericButton* direct = choice("ButtonThisDevice", "button_big_green", c.thisDevice, c.thisDeviceText, -330);
        GenericButton* qr = choice("ButtonScanQr", "button_big_blue", c.scanQr, c.scanQrText, 330);
        // The target is read from the panel at the click, not now: the confirm screens are built
        // after this one, so their handles are not yet set here.
        OnClickDo(panel, direct, [](StamoraPanel& p) { p.ActivatePanel(p.confirmDirectScreen.Get()); });
        OnClickDo(panel, qr, [](StamoraPanel& p) { p.ActivatePanel(p.confirmQrCodeScreen.Get()); });
        panel->reachableContent.emplace_back(choices);
        Unreachable(s, {0, 0, -3}, 1200);
    }
    void ConfirmDirect() {
        GameObject* s = Screen("ConfirmDirectScreen", 2, true, true);
        panel->confirmDirectScreen = s;
        Art(s, "Badge", kArt, "stamora_badge", {-500, 60, -1}, 1.1f);
        Body(s, "Text", c.confirmDirect, {170, 150, -1}, kTextSize, 34, 920, 360);
        OnClick(panel, CaptionButton(s, "ButtonOpenApp", "button_big_green", c.openApp, {-60, -150, -1}, 56, 360),
                &StamoraPanel::OpenStamoraApp);
        OnClick(panel, CaptionButton(s, "ButtonGetApp", "button_big_blue", c.getApp, {400, -150, -1}, 56, 360),
                &StamoraPanel::ShowStamoraGooglePlay);
    }
    void ConfirmQr() {
        GameObject* s = Screen("ConfirmQrCodeScreen", 3, true, true);
        panel->confirmQrCodeScreen = s;
        Art(s, "Phone", kArt, "phone_qr", {-480, 20, -1}, 1.35f);
        Body(s, "Text", c.confirmQr, {170, 20, -1}, kTextSize, 34, 920, 620);
    }
    void Qr() {
        // Next is refused here although the screen has such a button; it is made at the end of
        // this method, where its object can be kept.
        GameObject* s = Screen("QrScreen", 4, true, false);
        panel->qrScreen = s;
        // Groups the card, the code and the copy button, so that they can be hidden together when
        // the note takes their place.
        GameObject* content = Child("QrContent", {0, 0, 0}, s);
        panel->reachableContent.emplace_back(content);
        // A white card behind the code keeps it readable for the phone's camera.
        Frame(content, "panel_small", {560, 560}, 60, {-330, 20, -1});
        GameObject* qr = Child("QrImage", {-330, 20, -2}, content);
        auto* picture = qr->AddComponent<engine::Picture>();
        picture->size = {440, 440};
        panel->qrImage = picture;
        // Shown with the connection's code (StamoraPanel::ShowQrCode).
        qr->SetActive(false);
        Body(content, "Caption", c.qrCaption, {300, 210, -1}, kTextSize, 30, 560, 80);
        // Empty at first; the panel holds the label to write the connection's code into it.
        TextLabel* code = AddLabel(Child("AppCode", {300, 80, -1}, content), "", 110, "sans", kInkColor);
        panel->appCodeText = code;
        OnClick(panel, CaptionButton(content, "ButtonCopy", "button_big_blue", c.copy, {300, -110, -1}, 56, 360),
                &StamoraPanel::CopyCode);
        Unreachable(s, {0, 20, -3}, 1200);
        // Same name, look and place as the one Screen would make. It hangs on the screen and not
        // on the content group, so hiding the group does not hide it; the panel controls it
        // through qrScreenNextButton.
        GenericButton* next = RoundButton(s, ButtonName("QrScreen", "Next"), "green", "icon_next", {kNavX, kNavY, -1});
        OnClick(panel, next, &StamoraPanel::NextPanel);
        panel->qrScreenNextButton = &next->GetGameObject();
    }
    void Registered() {
        GameObject* s = Screen("RegisteredScreen", 5, true, true);
        panel->registeredScreen = s;
        Art(s, "Check", kArt, "linked_check", {-480, 150, -1}, 1.5f);
        Art(s, "Badge", kArt, "stamora_badge", {-330, 60, -2}, 0.7f);
        // Left empty, because the player is not known while building. The panel gets the label and
        // the format with its {0} and {1} separately.
        TextLabel* who = AddLabel(Child("LinkedAs", {170, 160, -1}, s), "", 64, "body", kInkColor);
        panel->registeredText = who;
        panel->registeredFormat = c.linkedAs;
        const float y = -150;
        // As on the connect screen, the target is looked up at the click, since the history screen
        // is built after this one.
        OnClickDo(panel, CaptionButton(s, "ButtonHistory", "button_big_blue", c.history, {-470, y, -1}, 56, 360),
                  [](StamoraPanel& p) { p.ActivatePanel(p.historyScreen.Get()); });
        OnClick(panel, CaptionButton(s, "ButtonUnlink", "button_big_pink", c.unlink, {0, y, -1}, 56, 360),
                &StamoraPanel::Disconnect);
        OnClick(panel, CaptionButton(s, "ButtonDone", "button_big_green", c.close, {470, y, -1}, 56, 360),
                &StamoraPanel::Close);
    }
    // Lists the bundles from StamoraBundle::All(), one row for each, whether or not it was ever
    // earned. The rows are made once, here; their amounts are left blank for the entry component.
    void History() {
        GameObject* s = Screen("HistoryScreen", 6, true, false);
        panel->historyScreen = s;
        Body(s, "Heading", c.historyTitle, {0, 330, -1}, 58, 40, 1100, 80);
        const auto& all = StamoraBundle::All();
        // Two columns of rows, filled top to bottom.
        const std::size_t perColumn = (all.size() + 1) / 2;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const float x = i < perColumn ? -380.0f : 380.0f;
            // The rows of a column stand at 160, -70, -300: steps of 230 for cards 200 high leave
            // a gap of 30.
            const float y = 160 - 230 * static_cast<float>(i % perColumn);
            GameObject* row = Child("HistoryRow" + std::to_string(i), {x, y, -1}, s);
            Frame(row, "panel_small", {720, 200}, 50);
            auto* entry = row->AddComponent<StamoraHistoryAchievement>();
            entry->bundle = all[i];
            entry->amountFormat = c.earned;
            GameObject* icon = Art(row, "Icon", kArt, all[i].Icon(), {-245, 0, -1}, 0.62f);
            entry->iconImage = icon->GetComponent<engine::Sprite>();
            TextLabel* name = AddLabel(Child("Name", {-150, 0, -1}, row), all[i].DisplayName(), 50, "body", kInkColor);
            // Anchored at its left end, so names of different lengths begin at the same x beside
            // the icon. Fitted to 330, a name ends at -150 + 330 = 180 at most, short of the
            // centre of the amount at 260.
            name->anchor = engine::TextAnchor::MiddleLeft;
            name->alignment = engine::TextAlignment::Left;
            name->Commit();
            Fit(name, 330);
            entry->nameText = name;
            entry->amountText = AddLabel(Child("Amount", {260, 0, -1}, row), "", 56, "body", kInkColor);
        }
    }
};

// Builds the frame and ribbon first, then the component, which the screens need because they
// register themselves and their buttons with it.
GameObject* BuildStamoraPanel() {
    const StamoraContent& c = StamoraContent::Game();
    GameObject* root = GameObject::Create("StamoraPanel");
    Frame(root, "panel", {kPanelW, kPanelH}, 100);
    // 1060 / 2 - 20 = 510, just under the frame's top edge, so the ribbon lies across that edge.
    Ribbon(root, c.title, kPanelH / 2 - 20);
    auto* panel = root->AddComponent<StamoraPanel>();
    Screens s{panel, c};
    // The order of these calls is the order of the panel's list and must follow the indexes the
    // screens pass for their dots.
    s.Info();
    s.Connect();
    s.ConfirmDirect();
    s.ConfirmQr();
    s.Qr();
    s.Registered();
    s.History();
    return root;
}

// ---- Pop-ups --------------------------------------------------------------------------------------

// A pop-up's card: its frame, ribbon, the badge and a message.
GameObject* MessageCard(GameObject* parent, const std::string& title, const std::string& message, Vector3 local) {
    GameObject* card = Child("Message", local, parent);
    Frame(card, "panel_small", {1240, 720}, 80);
    Ribbon(card, title, 340);
    Art(card, "Badge", kArt, "stamora_badge", {-400, 40, -1}, 0.9f);
    Body(card, "Text", message, {140, 50, -1}, kTextSize, 28, 700, 380);
    return card;
}

GameObject* BuildErrorPopup() {
    const StamoraContent& c = StamoraContent::Game();
    GameObject* root = GameObject::Create("StamoraErrorPanel");
    GameObject* message = MessageCard(root, c.title, c.dropped, {0, 0, 0});
    // The message starts hidden and is handed to the pop-up, which decides when it shows. The OK
    // button is a child of the root, so it does not vanish with the message.
    message->SetActive(false);
    auto* popup = root->AddComponent<StamoraErrorPopup>();
    popup->disconnectedPanel = message;
    OnClick(popup, CaptionButton(root, "ButtonOK", "button_big_green", c.ok, {0, -250, -3}, 60, 360),
            &StamoraErrorPopup::Close);
    return root;
}

// Needs no component of its own: the message is visible from the start, and a plain Popup does the
// closing.
GameObject* BuildDisconnectPanel() {
    const StamoraContent& c = StamoraContent::Game();
    GameObject* root = GameObject::Create("StamoraDisconnectPanel");
    MessageCard(root, c.title, c.disconnected, {0, 0, 0});
    auto* popup = root->AddComponent<Popup>();
    // Back to the link panel.
    CaptionButton<ButtonOK>(root, "ButtonOK", "button_big_green", c.ok, {0, -250, -3}, 60, 360)
        ->SetCallback([popup = engine::Handle<Popup>(popup)] {
            // The button keeps a handle to the pop-up, so a callback that runs after the pop-up is
            // gone does nothing.
            if (Popup* p = popup.Get()) p->Close();
        });
    return root;
}

// ---- The shop's views -----------------------------------------------------------------------------

void FillSidePanel(GameObject* side, const StamoraContent& c) {
    side->GetTransform().SetLocalPosition({-700, 520, -2});
    auto* panel = side->AddComponent<StamoraSidePanel>();
    GameObject* join = Child("JoinPanel", {0, 0, 0}, side);
    // Wrapped at 8, "JOIN STAMORA" takes two lines, as 4 + 1 + 7 = 12 is too long for one. The
    // caption is moved 55 to the right to make room for the badge at -140, and is then fitted to
    // 270.
    GenericButton* joinButton =
        CaptionButton(join, "ButtonJoin", "button_big_blue", Wrapped(c.join, 8), {0, 0, -1}, 40, 270, 55);
    Art(&joinButton->GetGameObject(), "Badge", kArt, "stamora_badge", {-140, 6, -1}, 0.45f);
    OnClick(panel, joinButton, &StamoraSidePanel::ShowStamoraPanel);
    GameObject* connected = Child("ConnectedPanel", {0, 0, 0}, side);
    // Made without a caption, because the nickname changes at run time and the side panel fits it
    // by itself.
    GenericButton* linked = CaptionButton(connected, "ButtonLinked", "button_big_green", "", {0, 0, -1}, 0, 0);
    Art(&linked->GetGameObject(), "Check", kArt, "linked_check", {-140, 6, -1}, 0.7f);
    // The check mark says linked; the one line left is the player's name, large enough to read
    // on a small screen.
    TextLabel* nick = AddLabel(Child("Nickname", {55, 6, -1}, &linked->GetGameObject()), "", 50);
    panel->nicknameText = nick;
    // The base size must match the label's own 50 above. Sync starts from it for a new nickname
    // and shrinks from there when the name is wider than the room.
    panel->nicknameSize = 50;
    panel->nicknameRoom = 270;
    OnClick(panel, linked, &StamoraSidePanel::ShowStamoraPanel);
    // Starts as not linked, with the invitation showing; Sync corrects this from the service's
    // state.
    connected->SetActive(false);
    panel->joinPanel = join;
    panel->connectedPanel = connected;
}

void FillErrorView(GameObject* view, ArrowShopPanel* shop, const StamoraContent& c) {
    auto* error = view->AddComponent<StamoraErrorPanel>();
    // Gives the view its way back to the shop it is part of.
    error->arrowShop = shop;
    GameObject* message = MessageCard(view, c.title, c.dropped, {0, 20, -2});
    // Hidden until the error component shows it; the button below belongs to the view, not to the
    // message.
    message->SetActive(false);
    error->disconnectedPanel = message;
    // Its own name: a question of the shop may stand over it with an OK of its own.
    OnClick(error, CaptionButton(view, "ButtonErrorOK", "button_big_green", c.ok, {0, -230, -4}, 60, 360),
            &StamoraErrorPanel::Close);
}

// The reward card: the bundle's icon and name on the left, its rewards on the right, the claim
// button under them; it stays clear of the shop's ribbon and its play button.
void FillRewardView(GameObject* view, ArrowShopPanel* shop, const StamoraContent& c) {
    // Used twice: in the shop, and in the pop-up for rewards outside it. The second passes a null
    // shop, so the component must be able to work without one and reports its end through
    // onFinished instead.
    auto* reward = view->AddComponent<StamoraRewardPanel>();
    reward->arrowShop = shop;
    GameObject* card = Child("RewardCard", {0, 20, -2}, view);
    Frame(card, "panel_small", {1240, 880}, 80);
    GameObject* ribbon = Child("Header", {0, 420, -1}, card);
    AddSprite(ribbon, kUi, "panel_header");
    // Smaller than the ribbons of the other cards, which is why the shared Ribbon helper is not
    // used. The title is a child and shrinks with it, so its room can stay the usual one in the
    // ribbon's own units.
    ribbon->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    reward->titleRoom = PanelTitle::kRibbonRoom;
    reward->titleText = PanelTitle::Create(ribbon, "REWARD", {0, 6, -1}, reward->titleRoom);
    // A starting picture only; the component holds the sprite, the empty name label and the empty
    // list below to fill them for the reward at hand.
    GameObject* icon = Art(card, "Icon", kArt, "bundle_walk", {-330, 40, -1}, 1.5f);
    reward->iconImage = icon->GetComponent<engine::Sprite>();
    TextLabel* name = AddLabel(Child("Name", {-330, -170, -1}, card), "", 58, "body", kInkColor);
    reward->nameText = name;
    reward->rewardList = Child("Rewards", {0, 40, -1}, card);
    OnClick(reward, CaptionButton(card, "ButtonClaim", "button_big_green", c.claim, {0, -320, -1}, 62, 360),
            &StamoraRewardPanel::Collect);
}

// Extends the shop's own template instead of building another. BuildShop must return a root with
// an ArrowShopPanel whose side, error and reward objects are already set, as they are used here
// without a check.
GameObject* BuildShopWithLink() {
    GameObject* root = BuildShop();
    const StamoraContent& c = StamoraContent::Game();
    auto* shop = root->GetComponent<ArrowShopPanel>();
    FillSidePanel(shop->stamoraSidePanel.Get(), c);
    FillErrorView(shop->stamoraErrorPanel.Get(), shop, c);
    FillRewardView(shop->stamoraRewardPanel.Get(), shop, c);
    return root;
}

GameObject* BuildRewardPopup() {
    const StamoraContent& c = StamoraContent::Game();
    GameObject* root = GameObject::Create("StamoraRewardPanel");
    GameObject* view = Child("StamoraRewardView", {0, 0, 0}, root);
    FillRewardView(view, nullptr, c);
    auto* popup = root->AddComponent<Popup>();
    // The card has no shop to return to, so finishing closes the pop-up. The Popup is added first
    // because the callback needs a handle to it.
    view->GetComponent<StamoraRewardPanel>()->onFinished = [popup = engine::Handle<Popup>(popup)] {
        if (Popup* p = popup.Get()) p->Close();
    };
    return root;
}

}  // namespace

// ---- Content ---------------------------------------------------------------------------------------

StamoraContent StamoraContent::Defaults() {
    StamoraContent c;
    c.title = "STAMORA";
    c.info =
        "Stamora turns your workouts into achievements. Link Hamfall to your Stamora account and every achievement "
        "brings a reward bundle here: coins, arrows, flies and even lost treasures.";
    c.connectQuestion = "How do you want to link?";
    c.thisDevice = "THIS DEVICE";
    c.thisDeviceText = "Stamora is on this phone or tablet";
    c.scanQr = "SCAN QR";
    c.scanQrText = "Scan a code with the phone that runs Stamora";
    c.confirmDirect =
        "Open the Stamora app on this device and confirm the link there. No app yet? Get it from the store first.";
    c.openApp = "OPEN APP";
    c.getApp = "GET APP";
    c.confirmQr =
        "Open Stamora on your phone, choose \"Link a game\" and scan the code on the next screen. You can also type "
        "the code.";
    c.qrCaption = "Your code";
    c.copy = "COPY";
    c.unreachable = "Stamora cannot be reached right now. The game will try again at the next day.";
    // {0} and {1} are places for values put in later, so a replacement from the file has to keep
    // them. The line break is written out because labels do not wrap and this text does not pass
    // through Wrapped.
    c.linkedAs = "Linked as {0}\n({1})";
    c.history = "HISTORY";
    c.historyTitle = "Rewards earned";
    c.earned = "x {0}";
    c.unlink = "UNLINK";
    c.close = "CLOSE";
    c.join = "JOIN STAMORA";
    c.dropped = "Your Stamora link was dropped. Link again to keep earning rewards.";
    c.ok = "OK";
    c.claim = "CLAIM";
    c.disconnected = "Hamfall is no longer linked to Stamora. Link again any time to keep earning rewards.";
    return c;
}

StamoraContent StamoraContent::Parse(std::string_view text, const std::string& source) {
    // Starts from the full set, so whatever the file leaves out or gets wrong still has a text.
    StamoraContent c = Defaults();
    const nlohmann::json doc = engine::ParseJsonText(text, source);
    // Covers both text that cannot be parsed and valid JSON of another kind, such as an array;
    // either way the whole file is put aside, not just a part.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Stamora content: " + source + " is not a JSON object; the built-in texts are used");
        return c;
    }
    for (const TextKey& k : kTextKeys) {
        const auto it = doc.find(k.key);
        // A missing key is normal and not logged, so a file may hold just the texts it changes.
        if (it == doc.end()) continue;
        if (!it->is_string()) {
            engine::Log::Warning("Stamora content: " + source + ": " + k.key +
                                 " is not a text; the built-in one is used");
            continue;
        }
        // An empty string counts as a text and replaces the default. For a button that means no
        // caption at all, since CaptionButton then makes no label.
        c.*k.field = it->get<std::string>();
    }
    return c;
}

StamoraContent StamoraContent::Load(const std::string& path) {
    // Defaults is passed as a function, to supply the texts when the file gives none; the two
    // phrases are wording for the loader's messages.
    return LoadContent<StamoraContent>(path, kMaxFileBytes, "Stamora content", "the built-in texts are used", Defaults);
}

const StamoraContent& StamoraContent::Game() { return GameContent<StamoraContent>::Get(kFileName); }

void RegisterStamoraTemplates() {
    // Hands over the builders without running them, so no panel is made and no text is read at
    // this point.
    engine::Resources::Register(kStamoraPanelPath, BuildStamoraPanel);
    engine::Resources::Register(kStamoraErrorPopupPath, BuildErrorPopup);
    engine::Resources::Register(kStamoraDisconnectPanelPath, BuildDisconnectPanel);
    engine::Resources::Register(kStamoraRewardPopupPath, BuildRewardPopup);
    // Uses the shop's own path, so code that asks for the shop there gets the one with the linked
    // views and needs no change.
    engine::Resources::Register(kArrowShopPanelPath, BuildShopWithLink);
}

}  // namespace hamfall
