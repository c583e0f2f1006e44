/*
 * Holds the game's process-wide variables at their launch values, with functions to reset them,
 * clear the selections and dump the state as JSON. Reset and dump both walk one table of names and
 * addresses, so a plain number added there takes part in both; the two bools and the two lock
 * arrays are handled by hand in each. Clearing walks a separate list of addresses. None of these
 * functions writes to the persistent store.
 */
#include "core/GameState.h"

#include <cstring>

#include "core/ProgressNotice.h"
#include "engine/base/JsonString.h"

int LEVELNO = 0;
int MUSIC = 1;
bool isRechability = true;
bool IS_LANDSCAPE = false;
int SNAP = 0;
int I5Height = 0;
int spVideoBtnadd[10][10] = {};
int eyeballvideoadd[10] = {};
int isopenMakeupView = 0;
int isopenDressupView = 0;
int EYEBALLNO = 0, HAIRNO = 0, HAIRBANDNO = 0, EARRINGNO = 0, NECKLASHNO = 0, EYEBROWNO = 0,
    EYELINERNO = 0, EYELASHESNO = 0, EYESHADOWNO = 0, BLUSHERNO = 0, LIPSNO = 0, TOPNO = 0,
    BRACLATENO = 0, BOTTOMNO = 0;
int eyeshadowtype = 0, blushertype = 0, lipstype = 0;

namespace core {
namespace {

// The pointer refers to the live global, so walking the table reads and writes current values, not
// copies.
struct NamedNumber {
    const char* name;
    int* value;
};

// Every plain number of the state, written once for reset and for JSON.
const NamedNumber kNumbers[] = {
    {"LEVELNO", &LEVELNO},
    {"MUSIC", &MUSIC},
    {"SNAP", &SNAP},
    {"I5Height", &I5Height},
    {"isopenMakeupView", &isopenMakeupView},
    {"isopenDressupView", &isopenDressupView},
    {"EYEBALLNO", &EYEBALLNO},
    {"HAIRNO", &HAIRNO},
    {"HAIRBANDNO", &HAIRBANDNO},
    {"EARRINGNO", &EARRINGNO},
    {"NECKLASHNO", &NECKLASHNO},
    {"EYEBROWNO", &EYEBROWNO},
    {"EYELINERNO", &EYELINERNO},
    {"EYELASHESNO", &EYELASHESNO},
    {"EYESHADOWNO", &EYESHADOWNO},
    {"BLUSHERNO", &BLUSHERNO},
    {"LIPSNO", &LIPSNO},
    {"TOPNO", &TOPNO},
    {"BRACLATENO", &BRACLATENO},
    {"BOTTOMNO", &BOTTOMNO},
    {"eyeshadowtype", &eyeshadowtype},
    {"blushertype", &blushertype},
    {"lipstype", &lipstype},
};

int* const kSelections[] = {&EYEBALLNO, &HAIRNO,     &HAIRBANDNO,  &EARRINGNO,   &NECKLASHNO,
                            &EYEBROWNO, &EYELINERNO, &EYELASHESNO, &EYESHADOWNO, &BLUSHERNO,
                            &LIPSNO,    &TOPNO,      &BRACLATENO,  &BOTTOMNO};
static_assert(std::size(kSelections) == 14);

}  // namespace

void resetGameState() {
    for (auto& n : kNumbers) *n.value = 0;
    // The loop has just zeroed MUSIC along with the other numbers, so its launch value of 1 must
    // be put back afterwards.
    MUSIC = 1;
    isRechability = true;
    IS_LANDSCAPE = false;
    std::memset(spVideoBtnadd, 0, sizeof spVideoBtnadd);
    std::memset(eyeballvideoadd, 0, sizeof eyeballvideoadd);
    resetProgressNotice();
}

void clearSelections() {
    for (int* s : kSelections) *s = 0;
}

std::string gameStateJson() {
    std::string out = "{";
    auto member = [&out](std::string_view name) {
        engine::appendJsonString(out, name);
        out += ':';
    };
    for (auto& n : kNumbers) {
        member(n.name);
        // Each number can end in a comma because isRechability follows the last of them.
        out += std::to_string(*n.value) + ",";
    }
    member("isRechability");
    out += std::string(isRechability ? "true" : "false") + ",";
    member("IS_LANDSCAPE");
    out += std::string(IS_LANDSCAPE ? "true" : "false") + ",";
    member("spVideoBtnadd");
    out += "[";
    // Separators go before each element except the first, so no row ends in a comma. Row 0 and
    // column 0 are written too, which keeps the JSON indices equal to the array's.
    for (int r = 0; r < 10; ++r) {
        out += r ? ",[" : "[";
        for (int c = 0; c < 10; ++c) out += (c ? "," : "") + std::to_string(spVideoBtnadd[r][c]);
        out += "]";
    }
    out += "],";
    member("eyeballvideoadd");
    out += "[";
    for (int i = 0; i < 10; ++i) out += (i ? "," : "") + std::to_string(eyeballvideoadd[i]);
    out += "]}";
    return out;
}

}  // namespace core
