/*
 * Reads the house network's delays, rates and advert catalogue from JSON. FromFile loads the text
 * and FromText checks it entry by entry, so one bad value costs only itself and the rest still
 * applies. Fields start at their defaults and are overwritten only by accepted values.
 */
#include "engine/services/HouseAdSettings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kw {
namespace {

using Json = nlohmann::json;

// A number in [lo, hi]; anything else keeps the default and says so.
void ReadNumber(const Json& obj, const char* key, float& out, float lo, float hi, const std::string& source) {
    const auto it = obj.find(key);
    // A missing key is normal and keeps the default without a message.
    if (it == obj.end()) return;
    if (!it->is_number()) {
        Log::Error(source, ": Network.", key, " is not a number; ", out, " is used");
        return;
    }
    const float v = it->get<float>();
    // The bounds themselves are allowed. Writing the test as a negation also refuses NaN, for
    // which both comparisons are false. A NoFillRate of 1.5 is logged and the earlier value stays.
    if (!(v >= lo && v <= hi)) {
        Log::Error(source, ": Network.", key, " = ", v, " lies outside ", lo, "..", hi, "; ", out, " is used");
        return;
    }
    out = v;
}

std::string ReadString(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    // Missing keys and values of another type both become empty text, which lets the caller check
    // for one case only.
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string HouseAdSettings::DefaultPath() { return Application::resourcesPath() + "/Settings/Ads.json"; }

HouseAdSettings HouseAdSettings::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("No advert settings at ", path, "; the house network runs on its defaults");
        return {};
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text, path);
}

HouseAdSettings HouseAdSettings::FromText(const std::string& text, const std::string& source) {
    HouseAdSettings s;
    // Parsing without exceptions turns broken text into a discarded value, handled just below.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(source, " is not a JSON object; the house network runs on its defaults");
        return s;
    }
    const auto net = doc.find("Network");
    if (net == doc.end()) return s;
    if (!net->is_object()) {
        Log::Error(source, ": \"Network\" is not an object; the house network runs on its defaults");
        return s;
    }
    // The lower bound is above zero here, unlike for the delays, so an advert always has some
    // running time.
    ReadNumber(*net, "AdvertSeconds", s.advertSeconds, 0.1f, 3600.f, source);
    ReadNumber(*net, "InitDelay", s.initDelay, 0.f, 60.f, source);
    ReadNumber(*net, "LoadDelay", s.loadDelay, 0.f, 60.f, source);
    ReadNumber(*net, "CacheDelay", s.cacheDelay, 0.f, 60.f, source);
    ReadNumber(*net, "NoFillRate", s.noFillRate, 0.f, 1.f, source);
    // Only a non-negative whole number is taken; -3, 2.5 or a text leaves the default seed without
    // a message.
    if (const auto seed = net->find("Seed"); seed != net->end() && seed->is_number_unsigned())
        s.seed = seed->get<unsigned>();
    if (const auto list = net->find("Adverts"); list != net->end() && list->is_array()) {
        for (const Json& a : *list) {
            // An entry that is not an object gets three empty texts, so the check below rejects it
            // like an incomplete one.
            HouseAdvert ad{a.is_object() ? ReadString(a, "Id") : "", a.is_object() ? ReadString(a, "Picture") : "",
                           a.is_object() ? ReadString(a, "Line") : ""};
            if (ad.id.empty() || ad.picture.empty() || ad.line.empty()) {
                Log::Error(source, ": an advert needs the texts Id, Picture and Line; it is left out");
                // Only this entry is skipped. The others keep their file order, which is the order
                // in which the network hands them out.
                continue;
            }
            s.adverts.push_back(std::move(ad));
        }
    }
    return s;
}

}  // namespace kw
