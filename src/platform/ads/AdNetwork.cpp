/*
 * Turns network numbers into names and cleans SDK text for the log. adTextForLog() splits the text
 * at blanks and control characters, has looksLikeSecret() judge each token, and joins the results
 * into one bounded line.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace vel {

std::string adNetworkName(int network) {
    // Indexed by network number, so the order must match the AdNetwork values.
    static const char* const kNames[] = {"AdMob",        "Vungle", "AdColony", "Chartboost",
                                         "EngineVendor", "Heyzap", "AppLovin", "Facebook"};
    if (network >= 0 && network < static_cast<int>(std::size(kNames))) return kNames[network];
    if (network == kMediatedNetwork) return "mediation";
    return "network " + std::to_string(network);
}

namespace {

constexpr size_t kMaxLogText = 200;

// Ids and keys look like long runs of digits ("ca-app-pub-3940256099942544/6300978111", "207845211")
// or long mixed tokens; ordinary SDK messages ("No fill", "timeout after 30 s") do not.
bool looksLikeSecret(const std::string& token) {
    int digits = 0, alnum = 0, longestDigitRun = 0, run = 0;
    for (unsigned char c : token) {
        if (std::isdigit(c)) {
            ++digits;
            longestDigitRun = std::max(longestDigitRun, ++run);
        } else {
            run = 0;
        }
        if (std::isalnum(c)) ++alnum;
    }
    // "207845211" has a run of nine digits and is caught here; the "30" of an ordinary message is
    // not. The second test catches long mixed tokens whose digits are scattered.
    if (longestDigitRun >= 6) return true;
    return alnum >= 20 && digits >= 2;
}

}  // namespace

std::string adTextForLog(const std::string& text) {
    std::string out;
    std::string token;
    auto flush = [&] {
        // A token is judged only once it is complete, because its first part alone could look
        // harmless.
        out += looksLikeSecret(token) ? "[redacted]" : token;
        token.clear();
    };
    for (unsigned char c : text) {
        if (std::isspace(c) || std::iscntrl(c)) {
            flush();
            // Runs of blanks shrink to one space, and leading ones vanish because out is still
            // empty.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            token += static_cast<char>(c);
        }
    }
    flush();
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // Cut after redaction, so no key is shortened before it is judged; 197 characters plus the
    // dots make 200.
    if (out.size() > kMaxLogText) out = out.substr(0, kMaxLogText - 3) + "...";
    return out;
}

}  // namespace vel
