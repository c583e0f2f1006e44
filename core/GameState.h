#pragma once
// The game's process-wide state: plain globals under the names every screen
// uses, read and written on the UI thread only. Only the item locks and the
// two finished-activity flags are persisted (see GameStore.h); everything else
// starts from its initial value at each launch.

#include <string>

// Routing code: which screen the loading screen builds next.
extern int LEVELNO;
// Sound switch: 1 on, 0 off.
extern int MUSIC;
extern bool isRechability;
extern bool IS_LANDSCAPE;
// Snapshot counter, raised just before each snapshot is written.
extern int SNAP;
// Extra offset added to the y of the buttons along the top edge.
extern int I5Height;

// Lock values of the grid and the eye colours.
constexpr int kLocked = 0;
constexpr int kUnlockedByPlayer = 1;
constexpr int kFreeFromStart = 2;

// Item locks [row][column]: rows 1–7 (tops, bottoms, hair, necklaces, hair
// bands, earrings, bracelets), columns 1–8 (items). Other cells are unused.
extern int spVideoBtnadd[10][10];
// Eye-colour locks, indices 1–8.
extern int eyeballvideoadd[10];
extern int isopenMakeupView;
extern int isopenDressupView;

// Selection numbers: 0 nothing chosen, else the item's number in its category.
extern int EYEBALLNO, HAIRNO, HAIRBANDNO, EARRINGNO, NECKLASHNO, EYEBROWNO, EYELINERNO, EYELASHESNO,
    EYESHADOWNO, BLUSHERNO, LIPSNO, TOPNO, BRACLATENO, BOTTOMNO;
// Finish of the chosen eyeshadow, blusher and lipstick: 1 simple, 2 glitter.
extern int eyeshadowtype, blushertype, lipstype;

namespace core {

constexpr int kGridRows = 7;
constexpr int kGridColumns = 8;
constexpr int kEyeColours = 8;

// Routing codes held in LEVELNO.
enum RoutingCode : int {
    kRouteTitleFirst = 0,
    kRouteSpa = 1,
    kRouteMakeup = 2,
    kRouteDressup = 3,
    kRouteLevels = 4,
    kRouteTitle = 10,
};

// Puts every variable back to its value at process start (tests).
void resetGameState();
// Sets all fourteen selection numbers to 0 (the finish codes stay).
void clearSelections();
// The whole state as one JSON object, for the headless driver.
std::string gameStateJson();

}  // namespace core
