// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window layer asks of the page: library.js implements each of these on the DOM.
// The window comes as its plan (frame/planjson.h); controls are then numbered in the plan's
// order, from 0. Sizes are CSS pixels, texts UTF-16 with their length.

extern "C" {
// Builds the whole window from the plan's JSON, unseen until it is shown.
void frame_web_build(const char *planJson);
// The width in CSS pixels that `text` takes drawn on the page in the face given, its ink
// included where that reaches further.
double frame_web_measure(const char16_t *family, int familyLength, double pixels, int weight, bool italic,
                         const char16_t *text, int length);
// A label's caption, drawn at `points`.
void frame_web_setCaption(int id, const char16_t *text, int length, double points);
int frame_web_textLength(int id);
void frame_web_copyText(int id, char16_t *text, int length);
void frame_web_setPicture(int id, const unsigned char *bytes, int size);
void frame_web_setVisible(int id, bool visible);
void frame_web_show();
// Tells screen readers what a command did, once, in the page's polite live region.
void frame_web_announce(const char16_t *text, int length);
// The error box, under the plan's title and with its button.
void frame_web_showError(const char16_t *text, int length);
// The window goes and the page shows the plan's end text.
void frame_web_end();
void frame_web_buildError(const char *message);
// The decimal separator of the browser's language if it is one character, else 0.
char16_t frame_web_decimalSeparator();
}
