#pragma once
// The page's side of the web backend, written in JavaScript (WebPage.js):
// the canvas, the page's events and the test hook's clock. Main thread only.

#include <cstdint>

extern "C" {
// Listens to the page and calls the sb_page_* functions of WebLoop.cpp,
// sb_page_resize with the canvas's pixels at once and whenever they change.
// The design's size is the least frame it asks for.
void sb_page_attach(int designWidth, int designHeight);
// Copies an RGBA frame onto the canvas, whose backing store takes its size.
void sb_page_present(const uint8_t* rgba, int width, int height);
// True while the game's clock is to wait in the scene called `scene`, shown
// for `seconds` of game time: the page holds it near the end of its loading
// scene until the asset packages it has asked for are in.
int sb_page_hold(const char* scene, double seconds);
// True when the page asked for the test hook's clock: frames advance only
// through window.shellbright.step(). Always false in the shipped page.
int sb_page_manual_clock();
}
