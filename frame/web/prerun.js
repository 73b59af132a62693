// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

var frameLoaded = false; // the glue runs preRun once the program's code is in

// The program starts once the page's own faces are loaded: labels that size themselves, and
// captions fitted to their labels, are measured in the faces they are drawn with.
Module['preRun'] = [function () {
  frameLoaded = true;
  document.documentElement.classList.remove('frame-not-loaded');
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
// without WebAssembly, or code that did not load. Which text shows is a class of the page's
// root (page.html); a page opened as a file cannot fetch its code, which its preload of the
// code finds (makepage.py), as the glue's fetch does not always end in an abort.
Module['onAbort'] = function () {
  var why = typeof WebAssembly !== 'object' ? 'frame-no-wasm' : frameLoaded ? null : 'frame-not-loaded';
  if (why) document.documentElement.classList.add(why);
  frameEarly.take(); // nothing waits for a program that does not run
};
