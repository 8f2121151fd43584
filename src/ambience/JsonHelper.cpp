/*
 * Converts the promotion's game list between JSON text and Game values. Reading goes from cheap
 * checks to costly ones: byte size, nesting depth, parsing, then the shape of the document and of
 * each game. A structural error refuses the whole list, while a game with an unusable address is
 * only left out and noted in skipped. Both directions use the kMembers table.
 */
#include "ambience/JsonHelper.h"

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

namespace vel {

namespace {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects, counted without parsing, so a hostile document
// cannot make the parser recurse without bound.
int nestingDepth(const std::string& text) {
    // Brackets inside strings do not count, and an escaped quote does not end a string. For
    // example, {"Items":[{"GameId":"a[["}]} has depth 3: object, array, object.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

// Ties a JSON key to the Game field it fills. A new text field needs a row in kMembers to be both
// read and written; an address also needs its own check in FromJson().
struct Member {
    const char* name;
    std::string Game::*field;
};
constexpr Member kMembers[] = {
    {"GameId", &Game::GameId}, {"GameLink", &Game::GameLink}, {"Interstitial", &Game::Interstitial},
    {"Banner", &Game::Banner}, {"Native", &Game::Native},
};

}  // namespace

GameList JsonHelper::FromJson(const std::string& json) {
    GameList out;
    if (json.size() > kMaxDocumentBytes) {
        out.error = "the game list is " + std::to_string(json.size()) + " bytes, more than " +
                    std::to_string(kMaxDocumentBytes);
        return out;
    }
    if (nestingDepth(json) > kMaxDepth) {
        out.error = "the game list is nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return out;
    }
    // With exceptions off, a syntax error yields a discarded value, which has to be tested before
    // anything is read from it.
    const Json doc = Json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        out.error = "the game list is not valid JSON";
        return out;
    }
    // The order matters: on a const document, operator[] with a missing key is undefined, so
    // contains() must come first.
    if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) {
        out.error = "the game list has no \"Items\" array";
        return out;
    }
    const Json& items = doc["Items"];
    if (items.size() > kMaxGames) {
        out.error = "the game list holds " + std::to_string(items.size()) + " games, more than " +
                    std::to_string(kMaxGames);
        return out;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        const std::string where = "game " + std::to_string(i) + " of the game list";
        if (!item.is_object()) {
            out.error = where + " is not an object";
            // Earlier games may already be in the list; clearing them keeps a refused document
            // from returning a partial result.
            out.games.clear();
            return out;
        }
        Game g;
        for (const Member& m : kMembers) {
            auto it = item.find(m.name);
            // A missing or null member leaves the field empty; whether that is allowed is settled
            // by the address checks below.
            if (it == item.end() || it->is_null()) continue;
            if (!it->is_string()) {
                out.error = where + ": \"" + m.name + "\" is not a string";
                out.games.clear();
                return out;
            }
            std::string value = it->get<std::string>();
            if (value.size() > kMaxTextLength) {
                out.error = where + ": \"" + m.name + "\" is longer than " + std::to_string(kMaxTextLength);
                out.games.clear();
                return out;
            }
            g.*m.field = std::move(value);
        }
        std::string bad;
        auto check = [&](const char* name, const std::string& address, bool required) {
            // An empty address passes only if it is optional; any other must be fetchable. With an
            // empty GameLink and an unfetchable Banner, bad becomes "GameLink", "Banner" and the
            // game is reported in a single line.
            if (address.empty() ? !required : HttpClient::isFetchable(address)) return;
            bad += (bad.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        };
        check("GameLink", g.GameLink, true);
        check("Interstitial", g.Interstitial, false);
        check("Banner", g.Banner, false);
        check("Native", g.Native, false);
        if (!bad.empty()) {
            out.skipped.push_back(where + " (\"" + g.GameId + "\") left out: " + bad +
                                  " must be an http or https address");
            continue;
        }
        out.games.push_back(std::move(g));
    }
    return out;
}

std::string JsonHelper::ToJson(const std::vector<Game>& games, bool prettyPrint) {
    Json items = Json::array();
    for (const Game& g : games) {
        Json o = Json::object();
        for (const Member& m : kMembers) o[m.name] = g.*m.field;
        items.push_back(std::move(o));
    }
    // A braced pair whose first element is a string becomes an object, so an empty list is written
    // as {"Items":[]}.
    Json doc = {{"Items", std::move(items)}};
    // An indent of -1 writes everything on one line; 4 indents each level by four spaces.
    return doc.dump(prettyPrint ? 4 : -1);
}

}  // namespace vel
