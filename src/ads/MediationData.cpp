/*
 * Turns the service's JSON answer into a MediationData, or into a message that says what is wrong
 * with it. Parse checks that the body is a JSON object, then runs typed readers over a record that
 * starts with the defaults. The readers share one convention: true means read or left alone, false
 * means `error` is set, and the first false ends the work.
 */
#include "ads/MediationData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace Orvane::AdManagement::Common {

namespace {

using nlohmann::json;

// Each reader leaves the target alone when the member is missing and fails, naming the
// member, when it holds the wrong kind of value.
bool ReadText(const json& o, const char* name, std::string& out, std::string& error) {
    const auto it = o.find(name);
    // An explicit null counts as missing, so the default stays and the answer is still readable.
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("member \"") + name + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const json& o, const char* name, int& out, std::string& error) {
    const auto it = o.find(name);
    if (it == o.end() || it->is_null()) return true;
    // The range is tested in the type the number is stored in: 18446744073709551615 read as a
    // signed 64-bit value would become -1 and slip through. 60 passes, while 60.0, "60" and
    // 3000000000 are refused, the last for being above INT_MAX (2147483647).
    if (!it->is_number_integer() ||
        (it->is_number_unsigned() ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                  : it->get<std::int64_t>() < INT_MIN || it->get<std::int64_t>() > INT_MAX)) {
        error = std::string("member \"") + name + "\" is not a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool ReadList(const json& o, const char* name, std::vector<std::string>& out, std::string& error) {
    const auto it = o.find(name);
    if (it == o.end() || it->is_null()) return true;
    // An empty list passes and replaces the target; a single entry that is not a text refuses the
    // whole list.
    if (!it->is_array() || !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); })) {
        error = std::string("member \"") + name + "\" is not a list of texts";
        return false;
    }
    out = it->get<std::vector<std::string>>();
    return true;
}

// A nested record: its members by name, each a text.
template <class Record>
bool ReadRecord(const json& o, const char* name, Record& record,
                std::initializer_list<std::pair<const char*, std::string Record::*>> members, std::string& error) {
    const auto it = o.find(name);
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_object()) {
        error = std::string("member \"") + name + "\" is not an object";
        return false;
    }
    for (const auto& [member, field] : members) {
        // `field` is a pointer to a member of Record, so one loop fills records of different
        // shapes. A number in admob's smart_banner gives the error: admob.member "smart_banner" is
        // not a text.
        if (!ReadText(*it, member, record.*field, error)) {
            error = std::string(name) + "." + error;
            return false;
        }
    }
    return true;
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::optional<MediationData> MediationData::Parse(const std::string& body, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be
    // checked before any other use.
    const json o = json::parse(body, nullptr, false);
    if (o.is_discarded()) {
        error = "the answer is not JSON";
        return std::nullopt;
    }
    // A list such as [] is valid JSON, and find reports no member in it, so without this check it
    // would pass as a configuration made of defaults.
    if (!o.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    MediationData d;
    using M = MediationData;
    // The chain stops at the first failure, so `error` names the first bad member in this order,
    // not in the order of the body. Fields read before it are already filled, but `d` is local and
    // is dropped.
    const bool ok =
        ReadText(o, "version", d.version, error) &&
        ReadRecord(o, "chartboost", d.chartboost,
                   {{"app_id", &M::Chartboost::app_id}, {"app_signature", &M::Chartboost::app_signature}}, error) &&
        ReadRecord(o, "applovin", d.applovin,
                   {{"app_bundle_id_or_package_name", &M::Applovin::app_bundle_id_or_package_name},
                    {"sdk_key", &M::Applovin::sdk_key}},
                   error) &&
        ReadRecord(o, "admob", d.admob,
                   {{"interstitial_ad_unit_id", &M::Admob::interstitial_ad_unit_id},
                    {"rewarded_video_ad_unit_id", &M::Admob::rewarded_video_ad_unit_id},
                    {"smart_banner", &M::Admob::smart_banner}},
                   error) &&
        ReadRecord(o, "vungle", d.vungle,
                   {{"app_id", &M::Vungle::app_id},
                    {"interstitial_placement_id", &M::Vungle::interstitial_placement_id},
                    {"rewarded_placement_id", &M::Vungle::rewarded_placement_id}},
                   error) &&
        ReadRecord(o, "adcolony", d.adcolony,
                   {{"app_id", &M::AdColony::app_id},
                    {"interstitial_video_zone_id", &M::AdColony::interstitial_video_zone_id},
                    {"rewarded_video_zone_id", &M::AdColony::rewarded_video_zone_id}},
                   error) &&
        ReadInt(o, "interstitial_timer", d.interstitial_timer, error) &&
        ReadList(o, "interstitial", d.interstitial, error) && ReadList(o, "rewarded", d.rewarded, error) &&
        ReadInt(o, "app_version", d.app_version, error);
    if (!ok) return std::nullopt;
    return d;
}

bool MediationData::InInterstitialList(const std::string& provider) const { return Contains(interstitial, provider); }
bool MediationData::InRewardedList(const std::string& provider) const { return Contains(rewarded, provider); }

}  // namespace Orvane::AdManagement::Common
