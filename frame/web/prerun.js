// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program starts once the page's own faces are loaded: labels that size themselves, and
// captions fitted to their labels, are measured in the faces they are drawn with.
Module['preRun'] = [function () {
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
