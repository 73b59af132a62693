// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window layer asks of the page: library.js implements each of these on the DOM.
// Sizes are CSS pixels, colours 0xRRGGBB (-1: the page's default), texts UTF-16 with their
// length. A window given a background has fixed colours (frame/colours.h). Controls are
// numbered in the order they are added, from 0.

extern "C" {
// The window's own direction, whatever the page around it or the browser's language says.
void frame_web_form(const char16_t *caption, int length, int width, int height, int background,
                    bool rightToLeft);
int frame_web_add(int kind, const char *name, int left, int top, int width, int height, const char *font,
                  int textColour, int background, bool border, int borderColour, bool autoSize);
void frame_web_setText(int id, const char16_t *text, int length);
// A label's room for its caption, and its caption's width when drawn at `points`.
double frame_web_captionRoom(int id);
double frame_web_captionWidth(int id, double points);
void frame_web_setFontSize(int id, double points);
int frame_web_textLength(int id);
void frame_web_copyText(int id, char16_t *text, int length);
void frame_web_setAccessible(int id, const char16_t *name, int nameLength, const char16_t *description,
                             int descriptionLength, int labelledBy);
void frame_web_setPicture(int id, const unsigned char *bytes, int size);
void frame_web_setVisible(int id, bool visible);
void frame_web_addToTabOrder(int id);
void frame_web_show();
// Tells screen readers what a command did, once, in the page's polite live region.
void frame_web_announce(const char16_t *text, int length);
void frame_web_showError(const char16_t *title, int titleLength, const char16_t *text, int textLength);
void frame_web_end();
void frame_web_buildError(const char *message);
// The decimal separator of the browser's language if it is one character, else 0.
char16_t frame_web_decimalSeparator();
}
