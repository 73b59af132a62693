// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program starts once the page's own faces are loaded: labels that size themselves, and
// captions fitted to their labels, are measured in the faces they are drawn with.
var frameLoaded = false;
Module['preRun'] = [function () {
  frameLoaded = true;
  addRunDependency('frame-fonts');
  var loads = [];
  document.fonts.forEach(function (face) {
    loads.push(face.load());
  });
  var started = function () {
    removeRunDependency('frame-fonts');
  };
  Promise.all(loads).then(started, started);
}];

// A page whose program cannot start says why, in words, not only in the console: a browser
// without WebAssembly, or code that did not load (a page opened as a file cannot fetch it;
// the glue's fetch then fails as a rejected promise, not always through abort).
var frameCannotRun = function () {
  var why = typeof WebAssembly !== 'object' ? 'frame-no-wasm' : frameLoaded ? null : 'frame-not-loaded';
  if (why) document.getElementById(why).hidden = false;
};
Module['onAbort'] = frameCannotRun;
addEventListener('unhandledrejection', frameCannotRun);
