/*
 * Builds the arrow shop and its question panels in code, out of the prices, packs and texts of a
 * ShopContent. Parse starts from Defaults and lets Reader replace single values, so one bad entry
 * in the JSON leaves the rest of the file in effect. RegisterShopTemplates ties resource paths to
 * builder functions, which read ShopContent::Game() when they run and not at registration.
 * BuildShop creates the pieces first and hands their pointers to ArrowShopPanel at the end. The
 * kind number, 0 to 4, is the index that ties tables, columns, prices and questions together.
 */
#include "progress/ShopTemplates.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "progress/ArrowShopPanel.h"
#include "progress/ButtonAddFlies.h"
#include "progress/ButtonAddLife.h"
#include "progress/ButtonBuyArrows.h"
#include "progress/ButtonFreeCoins.h"
#include "progress/ButtonUpgradeArrows.h"
#include "ui/ButtonArrowShopBack.h"
#include "ui/ConfirmNo.h"
#include "ui/ConfirmPanel.h"
#include "ui/ConfirmYes.h"
#include "ui/PanelTitle.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace hamfall {

namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

// The sprite collections that the images below are taken from.
constexpr const char* kShop = "shop";
constexpr const char* kUi = "ui";
// 262144 bytes, the limit Load passes on to LoadContent.
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;
// The warnings in Reader spell out this limit and the next one as text; change both together.
constexpr int kMaxPrice = 1000000;
constexpr int kMaxPackAmount = 1000;

// Indexed by kind, like the two tables below and the defaults for packs and upgrade prices, so a
// reorder has to touch them all. The keys are used in the JSON and also form sprite names: "fire"
// gives "pack_fire" and "radio_fire_normal".
constexpr std::array<const char*, kArrowKinds> kKindKeys{"normal", "multi", "fire", "metal", "heavy"};
// Used in object names and question ids. Kind 1 is "multi" in the file and the sprites but
// "Double" here, so one cannot be derived from the other.
constexpr std::array<const char*, kArrowKinds> kKindNames{"Normal", "Double", "Fire", "Metal", "Heavy"};
// Kind 0 has no key, and therefore no help panel is registered for it.
constexpr std::array<const char*, kArrowKinds> kHelpKeys{"", "help_double_arrow", "help_fire_arrow", "help_metal_arrow",
                                                         "help_heavy_arrow"};

int KindOf(const std::string& key) {
    for (int i = 0; i < kArrowKinds; ++i)
        if (key == kKindKeys[static_cast<std::size_t>(i)]) return i;
    // No kind has this number; Packs takes it as a reason to leave the pack out.
    return -1;
}

// ---- Reading the file ----------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::string source) : source(std::move(source)) {}

    // Leaves `out` untouched when the key is missing or its value is refused, so the caller puts
    // the fallback there first. A missing key is no error and logs nothing.
    void Price(const json& doc, const char* key, int& out, const std::string& where) const {
        const auto it = doc.find(key);
        if (it == doc.end()) return;
        // The range is checked as long long, before the value is narrowed to int: 3000000000 is
        // refused and not wrapped. A number written as 250.0 is a float to the parser and is
        // refused too.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kMaxPrice) {
            Bad(where + key, "a whole number of coins from 0 to 1000000");
            return;
        }
        out = it->get<int>();
    }
    void Text(const json& doc, const char* key, std::string& out, const std::string& where) const {
        const auto it = doc.find(key);
        if (it == doc.end()) return;
        // An empty string passes and replaces the built-in text.
        if (!it->is_string()) {
            Bad(where + key, "a text");
            return;
        }
        out = it->get<std::string>();
    }
    void Packs(const json& doc, ShopContent& c) const {
        const auto it = doc.find("packs");
        if (it == doc.end()) return;
        // An empty list counts as a mistake and keeps the built-in packs; a shop without packs
        // cannot be asked for this way.
        if (!it->is_array() || it->empty()) {
            Bad("packs", "a list of packs");
            return;
        }
        // Gathered apart from `c`, so the file's packs replace the built-in ones as a whole and
        // the two never mix.
        std::vector<ShopContent::Pack> packs;
        std::array<bool, kArrowKinds> seen{};
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            const std::string where = "packs[" + std::to_string(i) + "]";
            // The order of the tests matters: `[]` on a const object needs the key to exist, and
            // `get` throws on a wrong type.
            const int kind = p.is_object() && p.contains("kind") && p["kind"].is_string()
                                 ? KindOf(p["kind"].get<std::string>())
                                 : -1;
            const bool amountOk = p.is_object() && p.contains("amount") && p["amount"].is_number_integer() &&
                                  p["amount"].get<long long>() >= 1 && p["amount"].get<long long>() <= kMaxPackAmount;
            // -1 survives if Price finds nothing or refuses the value, and so marks the pack as
            // faulty. A price of 0 is valid.
            int price = -1;
            if (p.is_object()) Price(p, "price", price, where + ".");
            if (kind < 0 || !amountOk || price < 0) {
                Bad(where,
                    "a pack with a kind (normal, multi, fire, metal, heavy), an amount from 1 to 1000 and a price",
                    "it is left out");
                continue;
            }
            // One column per kind on the panel.
            if (seen[static_cast<std::size_t>(kind)]) {
                Bad(where, "the only pack of its kind", "it is left out");
                continue;
            }
            // Marked after the checks, so a faulty pack does not use up its kind: with a bad
            // "fire" pack followed by a good one, the good one is kept.
            seen[static_cast<std::size_t>(kind)] = true;
            packs.push_back({kind, p["amount"].get<int>(), price});
        }
        // If no pack got through, the built-in ones stay.
        if (!packs.empty()) c.packs = std::move(packs);
    }

private:
    // `expected` has to complete the sentence "... is not ...", as in "packs[2] is not the only
    // pack of its kind; it is left out".
    void Bad(const std::string& what, const char* expected, const char* outcome = "the built-in one is used") const {
        engine::Log::Warning("Shop content: " + source + ": " + what + " is not " + expected + "; " + outcome);
    }
    std::string source;
};

// ---- Pieces --------------------------------------------------------------------------------------

GameObject* Child(const std::string& name, Vector3 local, GameObject* parent) {
    // `parent` is dereferenced and must exist; the roots are made with GameObject::Create instead.
    return MakeChild(name, local, &parent->GetTransform());
}

engine::TextLabel* Label(GameObject* parent, const std::string& name, const std::string& text, Vector3 local,
                         float size, const char* font = "display", engine::Color color = engine::Color::White()) {
    return AddLabel(Child(name, local, parent), text, size, font, color);
}

// Lines of at most about `width` characters, broken between words: labels do not wrap by themselves.
std::string Wrapped(const std::string& text, std::size_t width) {
    // Reading word by word turns any run of spaces or line breaks in the text into a single break
    // between words.
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        // The 1 is the space before the word. With a width of 10, "fire arrow bursts" fills the
        // first line with "fire arrow" (4 + 1 + 5 = 10) and puts "bursts" on the next. A word
        // longer than the width gets its own line uncut. Sizes are in bytes, so accented letters
        // in UTF-8 count for more than one.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// The pressed look is found by name: "button_yes" needs a "button_yes_pressed" beside it in the
// same collection. B must have imageNormal and imageSelected.
template <class B>
B* Button(GameObject* parent, const std::string& name, const char* collection, const std::string& image,
          Vector3 local) {
    GameObject* o = Child(name, local, parent);
    AddSprite(o, collection, image);
    auto* button = o->AddComponent<B>();
    button->imageNormal = image;
    button->imageSelected = image + "_pressed";
    return button;
}

// A coin and its price, side by side, centred together on `local` (the width of the text is
// guessed from its length: labels measure themselves only when drawn). The coin hangs on the
// label, so taking the label away takes the coin too.
engine::TextLabel* PriceTag(GameObject* parent, Vector3 local, float size, const std::string& text) {
    // Size 44 and "250" give a text width of 66 and a coin room of 59.4, 125.4 together. The pair
    // then starts 62.7 left of `local`, and the text starts 3.3 left of it and ends 62.7 to its
    // right.
    const float textWidth = 0.5f * size * static_cast<float>(text.size());
    const float left = local.x - (size * 1.35f + textWidth) / 2;
    engine::TextLabel* price = Label(parent, "PriceLabel", text, {left + size * 1.35f, local.y, local.z}, size);
    // Makes the label's position the left end of its text, so the coin keeps its distance however
    // long the price is.
    price->anchor = engine::TextAnchor::MiddleLeft;
    price->alignment = engine::TextAlignment::Left;
    price->Commit();
    // At size 44 the coin's centre lies 33 left of where the text starts, and its scale is 0.55.
    GameObject* coin = Child("Coin", {-size * 0.75f, 0, 0}, &price->GetGameObject());
    AddSprite(coin, kUi, "icon_coin")->GetTransform().SetLocalScale({size / 80, size / 80, 1});
    return price;
}

// ---- The shop --------------------------------------------------------------------------------------

constexpr float kColumnStep = 340;
// Heights of the rows from top to bottom: cards, buy buttons, upgrades, offers. The back button
// shares the offer row.
constexpr float kCardY = 215, kBuyY = -95, kUpgradeY = -285, kOfferY = -500;

// Kind 2 stands in the middle, so the columns lie at -680, -340, 0, 340 and 680. With another
// number of kinds the 2 would no longer centre them.
float ColumnX(int kind) { return (static_cast<float>(kind) - 2) * kColumnStep; }

// Fills the `kind` slot of `counts` and `icons`, which BuildShop passes on to the upgrade buttons
// and to the shop panel.
void BuildKindColumn(GameObject* main, int kind, const ShopContent& c,
                     std::array<engine::TextLabel*, kArrowKinds>& counts,
                     std::array<BasicSwitch*, kArrowKinds>& icons) {
    const std::string key = kKindKeys[static_cast<std::size_t>(kind)];
    const float x = ColumnX(kind);
    GameObject* card = Child(std::string("Card") + kKindNames[static_cast<std::size_t>(kind)], {x, kCardY, -1}, main);
    AddSprite(card, kShop, "pack_" + key);
    // The kind's emblem turns to its upgraded look once upgraded; it is no control.
    GameObject* icon = Child(std::string("Icon") + kKindNames[static_cast<std::size_t>(kind)], {0, 40, -1}, card);
    icon->GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    AddSprite(icon, kUi, "radio_" + key + "_normal");
    auto* emblem = icon->AddComponent<BasicSwitch>();
    emblem->imageNormal = "radio_" + key + "_normal";
    emblem->imageSelected = "radio_" + key + "_upgraded";
    emblem->isInteractive = false;
    icons[static_cast<std::size_t>(kind)] = emblem;
    const std::string& name = c.kinds[static_cast<std::size_t>(kind)].name;
    // The card shows the first word alone: "NORMAL ARROWS" becomes "NORMAL". A name without a
    // space is kept whole, since `find` then returns npos.
    Label(card, "Name", name.substr(0, name.find(' ')), {0, -82, -1}, 42, "body", kInkColor);
    // Starts empty; the shop panel receives it through amountLabels.
    counts[static_cast<std::size_t>(kind)] = Label(card, "ArrowCount" + std::to_string(kind), "", {0, -128, -2}, 46);
}

// `number` is the place in the list, counted from 1, and names the object, while the column
// follows the pack's kind. A list in another order still puts its packs under the right cards, and
// a kind without a pack leaves its place empty.
void BuildPack(GameObject* main, const ShopContent::Pack& pack, int number) {
    auto* buy = Button<ButtonBuyArrows>(main, "buy" + std::to_string(number), kShop, "buy_button",
                                        {ColumnX(pack.kind), kBuyY, -2});
    GameObject* o = &buy->GetGameObject();
    buy->amount = pack.amount;
    buy->type = pack.kind;
    buy->price = pack.price;
    buy->amountLabel = Label(o, "AmountLabel", "", {0, 26, -1}, 48);
    // Filled in by the button when it wakes, after the template is built.
    buy->priceLabel = PriceTag(o, {0, -34, -1}, 44, std::to_string(pack.price));
}

void BuildUpgrade(GameObject* main, int kind, const ShopContent& c, BasicSwitch* emblem) {
    GameObject* o = Child(std::string("Upgrade") + kKindNames[static_cast<std::size_t>(kind)],
                          {ColumnX(kind), kUpgradeY, -2}, main);
    AddSprite(o, kShop, "upgrade_off");
    engine::TextLabel* caption = Label(o, "Caption", c.upgrade, {-20, 24, -1}, 42);
    engine::TextLabel* price =
        PriceTag(o, {-20, -26, -1}, 42, engine::FormatNumber(c.upgradePrices[static_cast<std::size_t>(kind)], "N0"));
    // Not made with Button, because the selected image is "upgrade_on" and not the normal name
    // with "_pressed".
    auto* upgrade = o->AddComponent<ButtonUpgradeArrows>();
    upgrade->imageNormal = "upgrade_off";
    upgrade->imageSelected = "upgrade_on";
    upgrade->type = kind;
    upgrade->price = c.upgradePrices[static_cast<std::size_t>(kind)];
    upgrade->priceLabel = price;
    // The emblem on this kind's card, so the upgrade button can reach the switch that shows the
    // upgraded look.
    upgrade->weaponIcon = emblem;
    upgrade->captionLabel = caption;
    upgrade->upgradedCaption = c.upgraded;
}

// An offer of the utility row: its art with an icon circle on the left carrying `count`.
template <class B>
B* Offer(GameObject* utility, const char* name, const char* image, const std::string& caption, float x, int price,
         const char* countName, engine::TextLabel*& count) {
    // An offer needs three sprites: for "offer_life" also "offer_life_pressed" and
    // "offer_life_disabled". B must have the fields of ShopOfferButton set here.
    auto* offer = Button<B>(utility, name, kShop, image, {x, kOfferY, -2});
    offer->imageDisabled = std::string(image) + "_disabled";
    offer->price = price;
    GameObject* o = &offer->GetGameObject();
    // Returned through the reference so that BuildShop can hand the label to the shop panel.
    count = Label(o, countName, "", {-128, -30, -2}, 40);
    Label(o, "Caption", caption, {50, 26, -1}, 40);
    offer->theLabel = PriceTag(o, {50, -30, -1}, 42, engine::FormatNumber(price, "N0"));
    return offer;
}

}  // namespace

engine::GameObject* BuildShop() {
    const ShopContent& c = ShopContent::Game();
    GameObject* root = GameObject::Create("ArrowShopPanel");
    auto* frame = Child("Frame", {0, 0, 0}, root)->AddComponent<engine::SlicedSprite>();
    frame->SetSprite(kShop, "shop_panel");
    frame->dimensions = {1900, 1340};
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = 120;
    GameObject* header = Child("Header", {0, 640, -1}, root);
    AddSprite(header, kUi, "panel_header");
    PanelTitle::Create(header, c.title, {0, 6, -1}, PanelTitle::kRibbonRoom);

    GameObject* counter = Child("CoinCounter", {700, 520, -1}, root);
    AddSprite(counter, kShop, "coin_counter");
    engine::TextLabel* coins = Label(counter, "AmountOfCoinsLabel", "", {40, 0, -1}, 50);

    GameObject* main = Child("ArrowShopMain", {0, 0, 0}, root);
    std::array<engine::TextLabel*, kArrowKinds> counts{};
    std::array<BasicSwitch*, kArrowKinds> emblems{};
    // The columns come first: BuildUpgrade below needs the emblems they create, and the shop panel
    // needs their counts.
    for (int k = 0; k < kArrowKinds; ++k) BuildKindColumn(main, k, c, counts, emblems);
    // The first pack becomes "buy1".
    for (std::size_t i = 0; i < c.packs.size(); ++i) BuildPack(main, c.packs[i], static_cast<int>(i) + 1);
    for (int k = 0; k < kArrowKinds; ++k) BuildUpgrade(main, k, c, emblems[static_cast<std::size_t>(k)]);

    GameObject* utility = Child("UtilityPanel", {0, 0, 0}, root);
    engine::TextLabel* life = nullptr;
    engine::TextLabel* flies = nullptr;
    // The three offers and the play button share the bottom row with even gaps; the video offer
    // must keep clear of the play button when it shows.
    Offer<ButtonAddLife>(utility, "ButtonAddLife", "offer_life", c.life, -620, c.lifePrice, "LifeLabel", life);
    Offer<ButtonAddFlies>(utility, "ButtonAddFlies", "offer_flies", c.flies, -180, c.fliesPrice, "FliesLabel", flies);
    // Built without Offer, since it has no price and no disabled look; it is hidden instead while
    // it does not apply.
    auto* video = Button<ButtonFreeCoins>(utility, "ButtonFreeCoins", kShop, "offer_video", {260, kOfferY, -2});
    GameObject* videoObject = &video->GetGameObject();
    Label(videoObject, "Caption", c.freeCoins, {50, 26, -1}, 40);
    engine::TextLabel* free = Label(videoObject, "FreeCoinsLabel", "", {50, -30, -1}, 42);
    // Shown by the shop only while a video can be played.
    videoObject->SetActive(false);

    // The platform's side panel and its views; filled in by the platform link where it exists.
    GameObject* side = Child("StamoraSidePanel", {0, 0, 0}, root);
    GameObject* error = Child("StamoraErrorView", {0, 0, 0}, root);
    GameObject* reward = Child("StamoraRewardView", {0, 0, 0}, root);

    // Hangs on the root and not in `main` or `utility`, so hiding either group leaves the way out
    // in place.
    auto* back = Button<ButtonArrowShopBack>(root, "ButtonBack", kUi, "button_big_green", {680, kOfferY, -2});
    GameObject* backObject = &back->GetGameObject();
    backObject->GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    AddSprite(Child("Icon", {-138, 4, -1}, backObject), kUi, "icon_play");
    Label(backObject, "Caption", c.back, {38, 8, -1}, 60);

    // Added last, when the objects it points to exist. A piece added to the shop above has to be
    // connected here before the panel can use it.
    auto* shop = root->AddComponent<ArrowShopPanel>();
    shop->doneButton = back;
    for (int k = 0; k < kArrowKinds; ++k)
        shop->amountLabels[static_cast<std::size_t>(k)] = counts[static_cast<std::size_t>(k)];
    shop->videoButton = videoObject;
    shop->lifeLabel = life;
    shop->fliesLabel = flies;
    shop->coinsLabel = coins;
    shop->freeCoinsLabel = free;
    // This is the group with the cards, packs and upgrades, not the root of the whole panel.
    shop->arrowShopPanel = main;
    shop->utilityPanel = utility;
    shop->stamoraSidePanel = side;
    shop->stamoraErrorPanel = error;
    shop->stamoraRewardPanel = reward;
    return root;
}

namespace {

// ---- The questions ---------------------------------------------------------------------------------

// A question of the shop: a title, a text, and either yes and no or a single OK (a "ConfirmYes").
GameObject* BuildQuestion(const std::string& name, const std::string& title, const std::string& text,
                          const std::string& price, bool yesNo) {
    GameObject* root = GameObject::Create(name);
    auto* frame = Child("Frame", {0, 0, 0}, root)->AddComponent<engine::SlicedSprite>();
    frame->SetSprite(kUi, "panel_small");
    frame->dimensions = {1240, 720};
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = 80;
    // The question's label comes first: the panel takes the first label as the one to change.
    // Without a price line the text stands in the middle of the room left by the title and the buttons.
    const float bodyY = price.empty() ? 30 : 70;
    // Wrapped by hand at 40 characters to suit the 1240 wide frame at this text size; a change to
    // one calls for a look at the others.
    engine::TextLabel* body = Label(root, "Label", Wrapped(text, 40), {0, bodyY, -1}, 46, "body", kInkColor);
    body->lineSpacing = 0.15f;
    body->Commit();
    // No ribbon on a question: the title keeps clear of the frame by a border and a margin.
    PanelTitle::Create(root, title, {0, 255, -1}, 1240 - 2 * 170);
    // Made after the body, because the price is a label too and must not come first. Help panels
    // pass an empty price and get no tag.
    if (!price.empty()) {
        GameObject* tag = Child("Price", {0, -110, -1}, root);
        engine::TextLabel* p = PriceTag(tag, {0, 0, 0}, 50, price);
        p->SetColor(kInkColor);
        p->outlineWidth = 0;
        // PriceTag has already committed the label, so the new colour and outline need a commit of
        // their own.
        p->Commit();
    }
    const float buttonsY = -245;
    // Two answers stand 200 to either side of the middle. A single OK is the same ConfirmYes,
    // centred, so closing a help text takes the route of a yes.
    if (yesNo) {
        Button<ConfirmYes>(root, "ConfirmYes", kUi, "button_yes", {-200, buttonsY, -2});
        Button<ConfirmNo>(root, "ConfirmNo", kUi, "button_no", {200, buttonsY, -2});
    } else {
        Button<ConfirmYes>(root, "ConfirmYes", kUi, "button_yes", {0, buttonsY, -2});
    }
    root->AddComponent<ConfirmPanel>();
    return root;
}

void RegisterOnce(const std::string& path, engine::Template::Builder builder) {
    // A template already found at the path is kept, so calling RegisterShopTemplates again changes
    // nothing.
    if (!engine::Resources::Load(path)) engine::Resources::Register(path, std::move(builder));
}

}  // namespace

// ---- Content -----------------------------------------------------------------------------------------

ShopContent ShopContent::Defaults() {
    ShopContent c;
    // Kind, amount and price: {1, 15, 450} sells 15 multi arrows for 450 coins. Keep one pack per
    // kind, as Packs demands of the file.
    c.packs = {{0, 25, 250}, {1, 15, 450}, {2, 10, 500}, {3, 10, 600}, {4, 8, 720}};
    // Indexed by kind, from normal to heavy.
    c.upgradePrices = {6000, 7500, 9000, 10500, 12000};
    c.lifePrice = 3000;
    c.fliesPrice = 1000;
    c.title = "ARROW SHOP";
    c.upgrade = "UPGRADE";
    c.upgraded = "UPGRADED";
    c.life = "+1 TREASURE";
    c.flies = "+10 FLIES";
    c.freeCoins = "FREE";
    c.back = "PLAY";
    // Name, help, upgrade title and upgrade text of each kind. The normal arrows have no help
    // text, matching their empty help key. The name's first word also appears on the card, so it
    // should make sense alone.
    c.kinds = {{
        {"NORMAL ARROWS", "", "Upgrade normal arrows?", "Upgraded arrows fly faster and hit twice as hard."},
        {"MULTI ARROWS", "Each shot fires a fan of two arrows.", "Upgrade multi arrows?",
         "The fan grows to three arrows and opens wider."},
        {"FIRE ARROWS", "A fire arrow sets a balloon burning until it bursts.", "Upgrade fire arrows?",
         "The fire arrow becomes a fire bomb: tap again while it flies and it explodes."},
        {"METAL ARROWS", "A metal arrow is fast and twice as strong.", "Upgrade metal arrows?",
         "Tap again while it flies and the metal arrow bursts into twelve shurikens."},
        {"HEAVY ARROWS", "A heavy arrow smashes through two balloons.", "Upgrade heavy arrows?",
         "Tap again while it flies and the heavy arrow drops a second heavy projectile."},
    }};
    return c;
}

ShopContent ShopContent::Parse(std::string_view text, const std::string& source) {
    ShopContent c = Defaults();
    const json doc = engine::ParseJsonText(text, source);
    // A text that cannot be parsed, or whose top level is a list or a plain value, gives the
    // complete built-in shop. Smaller mistakes further down cost just the value concerned.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Shop content: " + source + " is not a JSON object; the built-in shop is used");
        return c;
    }
    const Reader r(source);
    r.Packs(doc, c);
    // A section that is missing or is not an object is passed over, and its defaults stay.
    if (const auto u = doc.find("upgrades"); u != doc.end() && u->is_object())
        for (int k = 0; k < kArrowKinds; ++k)
            r.Price(*u, kKindKeys[static_cast<std::size_t>(k)], c.upgradePrices[static_cast<std::size_t>(k)],
                    "upgrades.");
    r.Price(doc, "life", c.lifePrice, "");
    r.Price(doc, "flies", c.fliesPrice, "");
    if (const auto t = doc.find("texts"); t != doc.end() && t->is_object()) {
        r.Text(*t, "title", c.title, "texts.");
        r.Text(*t, "upgrade", c.upgrade, "texts.");
        r.Text(*t, "upgraded", c.upgraded, "texts.");
        r.Text(*t, "life", c.life, "texts.");
        r.Text(*t, "flies", c.flies, "texts.");
        r.Text(*t, "freeCoins", c.freeCoins, "texts.");
        r.Text(*t, "back", c.back, "texts.");
        if (const auto kinds = t->find("kinds"); kinds != t->end() && kinds->is_object())
            for (int k = 0; k < kArrowKinds; ++k) {
                const auto kt = kinds->find(kKindKeys[static_cast<std::size_t>(k)]);
                // A kind may be left out, and a kind that is given may change a single text; the
                // others keep their defaults.
                if (kt == kinds->end() || !kt->is_object()) continue;
                // Gives the warning its full path, such as "texts.kinds.fire.name".
                const std::string where = std::string("texts.kinds.") + kKindKeys[static_cast<std::size_t>(k)] + ".";
                KindTexts& out = c.kinds[static_cast<std::size_t>(k)];
                r.Text(*kt, "name", out.name, where);
                r.Text(*kt, "help", out.help, where);
                r.Text(*kt, "upgradeTitle", out.upgradeTitle, where);
                r.Text(*kt, "upgradeText", out.upgradeText, where);
            }
    }
    return c;
}

ShopContent ShopContent::Load(const std::string& path) {
    // Defaults goes along as the fallback for a file that cannot be used.
    return LoadContent<ShopContent>(path, kMaxFileBytes, "Shop content", "the built-in shop is used", Defaults);
}

// The upgrade buttons and the upgrade questions both take their prices from here, so they quote
// the same number.
const ShopContent& ShopContent::Game() { return GameContent<ShopContent>::Get(kShopFile); }

// The kind is checked before it is used as an index; an unknown kind gives an empty key, as kind 0
// does.
std::string ShopHelpKey(int kind) { return IsAmmunitionKind(kind) ? kHelpKeys[static_cast<std::size_t>(kind)] : ""; }

std::string ShopHelpPanelId(int kind) {
    const std::string key = ShopHelpKey(kind);
    // An empty key stays empty instead of turning into "_shop", so callers can test the id. Kind 2
    // gives "help_fire_arrow_shop".
    return key.empty() ? key : key + "_shop";
}

std::string UpgradeQuestionId(int kind) {
    // Kind 1 gives "ConfirmUpgrDouble", registered below as "Panels/ConfirmUpgrDouble". An unknown
    // kind gives an empty id.
    return IsAmmunitionKind(kind) ? std::string("ConfirmUpgr") + kKindNames[static_cast<std::size_t>(kind)] : "";
}

void RegisterShopTemplates() {
    RegisterOnce(kArrowShopPanelPath, BuildShop);
    for (int k = 0; k < kArrowKinds; ++k) {
        // Captures the number alone and fetches the content inside, so registering reads no file
        // and the builder holds no reference to old content.
        RegisterOnce("Panels/" + UpgradeQuestionId(k), [k] {
            const ShopContent& c = ShopContent::Game();
            const ShopContent::KindTexts& t = c.kinds[static_cast<std::size_t>(k)];
            return BuildQuestion(UpgradeQuestionId(k), t.upgradeTitle, t.upgradeText,
                                 engine::FormatNumber(c.upgradePrices[static_cast<std::size_t>(k)], "N0"), true);
        });
        // Ends the round for kind 0, which has an upgrade question but no help panel.
        if (ShopHelpPanelId(k).empty()) continue;
        RegisterOnce("Panels/" + ShopHelpPanelId(k), [k] {
            const ShopContent::KindTexts& t = ShopContent::Game().kinds[static_cast<std::size_t>(k)];
            return BuildQuestion(ShopHelpPanelId(k), t.name, t.help, "", false);
        });
    }
}

}  // namespace hamfall
