// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page side of the browser window layer: draws the window's plan (frame/planjson.h) with
// plain DOM elements and sends clicks, keys and decoded pictures back. Every fact about the
// window (positions, colours, faces, focus order, texts) is the plan's; this file only renders.

var FrameWebLibrary = {
  $FrameWeb: {
    plan: null,
    form: null,
    elements: [],
    order: [],
    firstFocus: -1,
    dialog: null,
    announcements: 0,
    // Where each picture's bytes lie in the program's memory, by control.
    pictures: [],
    fitter: null,
    measurer: null,

    text: function (pointer, length) {
      return String.fromCharCode.apply(null, HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length));
    },

    // The CSS font of a planned face: the page ships that face and draws in it alone.
    font: function (face) {
      return (face.italic ? 'italic ' : '') + face.weight + ' ' + face.pixels + 'px "' + face.family + '"';
    },

    // Laid out as a caption is, where nobody sees it; a minimum font size set in the browser
    // holds here as it does on the controls. Ink that reaches past the advance counts too.
    measure: function (face, text) {
      if (FrameWeb.measurer === null) {
        var box = document.createElement('span');
        box.setAttribute('aria-hidden', 'true');
        box.style.cssText = 'position: absolute; left: 0; top: 0; visibility: hidden; white-space: pre; ' +
          'display: inline-block';
        document.body.appendChild(box);
        FrameWeb.measurer = { box: box, canvas: document.createElement('canvas').getContext('2d') };
      }
      var measurer = FrameWeb.measurer;
      var font = FrameWeb.font(face);
      measurer.box.style.font = font;
      measurer.box.textContent = text;
      var range = document.createRange();
      range.selectNodeContents(measurer.box);
      var advance = range.getBoundingClientRect().width;
      measurer.box.textContent = '';
      measurer.canvas.font = font;
      var ink = measurer.canvas.measureText(text);
      return Math.max(advance, ink.actualBoundingBoxLeft + ink.actualBoundingBoxRight);
    },

    // One control of the plan as an element, by its kind.
    build: function (control, id) {
      var element = FrameWeb.create[control.kind](control, id);
      element.id = 'frame-control-' + id;
      element.dataset.name = control.name;
      var style = element.style;
      if (control.kind !== 'line') {
        style.left = control.rect.left + 'px';
        style.top = control.rect.top + 'px';
      }
      if (control.kind !== 'line' && control.fit !== 'grow') {
        style.width = control.rect.width + 'px';
        style.height = control.rect.height + 'px';
      }
      if (control.fills && control.background !== null) style.backgroundColor = control.background;
      if (control.focusPosition >= 0) element.tabIndex = 0;
      if (control.accessibleName !== '' && control.labelledBy === '') {
        if (control.kind === 'image') element.alt = control.accessibleName;
        else element.setAttribute('aria-label', control.accessibleName);
      }
      if (control.accessibleDescription !== '') {
        // A result: described by what it is and named by its own caption, as on the desktop.
        // Its changes are told by the page's announcer, with what it is, not by itself.
        element.setAttribute('role', 'status');
        element.setAttribute('aria-labelledby', element.id);
        element.setAttribute('aria-description', control.accessibleDescription);
        element.setAttribute('aria-live', 'off');
      }
      FrameWeb.elements.push(element);
      return element;
    },

    // A button's or label's caption, at the size the plan draws it.
    captioned: function (element, control) {
      element.style.font = FrameWeb.font(control.face);
      element.style.fontSize = control.captionPoints + 'pt';
      if (control.text !== null) element.style.color = control.text;
      element.caption = FrameWeb.caption(element, control.fit !== 'grow');
      element.caption.textContent = control.caption;
      return element;
    },

    create: {
      button: function (control, id) {
        var element = document.createElement('button');
        element.className = 'frame-button';
        element.type = 'button';
        element.addEventListener('click', function () {
          FrameWeb.click(id);
        });
        return FrameWeb.captioned(element, control);
      },
      // Takes any text: no length is set.
      textBox: function (control) {
        var element = document.createElement('input');
        element.className = 'frame-text';
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
        element.style.font = FrameWeb.font(control.face);
        if (control.text !== null) element.style.color = control.text;
        element.value = control.caption;
        return element;
      },
      label: function (control) {
        var element = document.createElement('div');
        element.className = 'frame-label';
        if (control.border > 0) {
          element.classList.add('frame-border');
          element.style.borderWidth = control.border + 'px';
          if (control.borderColour !== null) element.style.borderColor = control.borderColour;
          // The caption keeps its gap off the frame at its start, top and end.
          var gap = control.captionGap + 'px';
          element.style.paddingLeft = element.style.paddingTop = element.style.paddingRight = gap;
        }
        if (control.fit === 'grow') element.classList.add('frame-autosize');
        return FrameWeb.captioned(element, control);
      },
      // From one end to the other; the form cuts it at its edge. Its colour is its ink.
      line: function (control) {
        var element = document.createElement('div');
        element.className = 'frame-line';
        var width = control.to.x - control.from.x, height = control.to.y - control.from.y;
        element.style.left = control.from.x + 'px';
        element.style.top = control.from.y + 'px';
        element.style.width = Math.max(Math.sqrt(width * width + height * height), 1) + 'px';
        element.style.transform = 'rotate(' + Math.atan2(height, width) + 'rad)';
        if (control.text !== null) element.style.borderTopColor = control.text;
        return element;
      },
      image: function (control) {
        var element = document.createElement('img');
        element.className = 'frame-image';
        element.hidden = !control.shownAtStart;
        element.alt = '';
        return element;
      },
    },

    dialogOpen: function () {
      return FrameWeb.dialog !== null && FrameWeb.dialog.open;
    },

    click: function (id) {
      // The window's own error dialog is modal: nothing behind it runs while it is open.
      if (!FrameWeb.dialogOpen()) _frame_web_click(id);
    },

    // Keys anywhere on the page go to the window, as a desktop window gets them whichever of
    // its parts was clicked last; once the program has ended, to nothing.
    keydown: function (event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (FrameWeb.press(event.key, event.shiftKey, event.repeat) || FrameWeb.toEdge(event)) event.preventDefault();
    },

    // Home and End in a text box go to the start and the end of its text, as on the desktop:
    // the browser's go to the visual ends of the line, which in a text with Arabic-Indic digits
    // (a right-to-left run in a left-to-right box) lie inside it, so what is typed next would
    // land in the middle of the number.
    toEdge: function (event) {
      var box = event.target;
      if ((event.key !== 'Home' && event.key !== 'End') || !(box instanceof HTMLInputElement) ||
          FrameWeb.elements.indexOf(box) < 0)
        return false;
      var end = event.key === 'End' ? box.value.length : 0;
      if (!event.shiftKey) {
        box.setSelectionRange(end, end);
        return true;
      }
      var anchor = box.selectionDirection === 'backward' ? box.selectionEnd : box.selectionStart;
      box.setSelectionRange(Math.min(anchor, end), Math.max(anchor, end), end < anchor ? 'backward' : 'forward');
      return true;
    },

    // A key the window answers itself; whether it did.
    press: function (key, shift, repeat) {
      if (!FrameWeb.form.isConnected || FrameWeb.dialogOpen()) return false;
      if (key === 'Enter' || key === 'Escape') {
        // What they click is the frame's to say (frame/keys.h), a held key's repeats included:
        // the browser's own Enter on a button would click it once per repeat.
        _frame_web_key(key === 'Escape', repeat, FrameWeb.elements.indexOf(document.activeElement));
        return true;
      }
      if (key === 'Tab') {
        // The focus cycles the window's controls in tab order, both ways, and never leaves.
        var order = FrameWeb.order;
        var at = order.indexOf(FrameWeb.elements.indexOf(document.activeElement));
        var step = shift ? order.length - 1 : 1;
        var next = at < 0 ? (shift ? order.length - 1 : 0) : (at + step) % order.length;
        FrameWeb.elements[order[next]].focus();
        return true;
      }
      return false;
    },

    // What was done to the pre-rendered window before the program ran (page.html), done now
    // in the order it was done: clicks, the window's own keys, focus changes and typed text.
    replay: function (waiting) {
      waiting.forEach(function (what) {
        var at = FrameWeb.elements.indexOf(document.activeElement);
        if (what.click !== undefined) {
          FrameWeb.click(FrameWeb.named(what.click));
        } else if (what.focus !== undefined) {
          if (!FrameWeb.dialogOpen()) FrameWeb.elements[FrameWeb.named(what.focus)].focus();
        } else if (FrameWeb.dialogOpen()) {
          // The error box a click opened takes the keys after it, as it would have.
          if ((what.key === 'Escape' || what.key === 'Enter') && !what.repeat) FrameWeb.dialog.close();
        } else if (!FrameWeb.press(what.key, what.shift, what.repeat) && at >= 0) {
          FrameWeb.typed(FrameWeb.elements[at], at, what.key);
        }
      });
    },

    // A key that waited, as the focused control itself takes it: Space clicks a button, a text
    // box takes a character or Backspace.
    typed: function (element, id, key) {
      if (element.tagName === 'BUTTON') {
        if (key === ' ') FrameWeb.click(id);
        return;
      }
      if (element.tagName !== 'INPUT') return;
      var start = element.selectionStart, end = element.selectionEnd;
      if (key === 'Backspace') {
        if (start === end && start > 0) --start;
        element.setRangeText('', start, end, 'end');
      } else {
        element.setRangeText(key, start, end, 'end');
      }
      element.dispatchEvent(new Event('input', { bubbles: true }));
    },

    named: function (name) {
      return FrameWeb.plan.controls.findIndex(function (control) { return control.name === name; });
    },

    // A browser may draw text larger than asked (a minimum font size) and so past its control:
    // a result cut there reads as another number. A caption that overflows its control's room
    // is drawn scaled down to it, which no font setting undoes. At the sizes asked for every
    // caption fits (frame/captionfit.h), so this changes nothing then.
    fit: function (caption, width, height) {
      var element = caption.parentNode;
      var style = getComputedStyle(element);
      var left = parseFloat(style.paddingLeft), top = parseFloat(style.paddingTop);
      var roomWidth = element.clientWidth - left - parseFloat(style.paddingRight);
      var roomHeight = element.clientHeight - top - parseFloat(style.paddingBottom);
      var scale = width > 0 && height > 0 ? Math.min(1, roomWidth / width, roomHeight / height) : 1;
      if (scale === 1) {
        caption.style.transform = '';
        return;
      }
      // A label's caption stays at its start; a button's is centred in it, as one that fits is
      // (one that overflows is laid out from the start).
      var x = 0, y = 0;
      if (element.tagName === 'BUTTON') {
        x = left + (roomWidth - width * scale) / 2 - caption.offsetLeft;
        y = top + (roomHeight - height * scale) / 2 - caption.offsetTop;
      }
      caption.style.transform = 'translate(' + x + 'px, ' + y + 'px) scale(' + scale + ')';
    },

    // A caption's box, untransformed, is watched: it changes with the text, the font and any
    // setting that changes what the font comes to. A label that takes its caption's size has
    // nothing to fit.
    caption: function (element, fixed) {
      var caption = document.createElement('span');
      caption.className = 'frame-caption';
      element.appendChild(caption);
      if (fixed) FrameWeb.watch(caption);
      return caption;
    },

    watch: function (caption) {
      if (FrameWeb.fitter === null) {
        FrameWeb.fitter = new ResizeObserver(function (entries) {
          entries.forEach(function (entry) {
            var size = entry.borderBoxSize[0];
            FrameWeb.fit(entry.target, size.inlineSize, size.blockSize);
          });
        });
      }
      FrameWeb.fitter.observe(caption);
    },

    // The window the page was written with (makepage.py), if it has every control of the plan.
    prerendered: function (plan) {
      var form = document.querySelector('#frame-page > .frame-form');
      if (form === null) return null;
      var whole = plan.controls.every(function (control) {
        return form.querySelector('[data-name="' + control.name + '"]') !== null;
      });
      if (whole) return form;
      form.remove();
      return null;
    },

    // Its elements become the window's: handlers and fitting wired, nothing laid out again.
    adopt: function (form, plan) {
      plan.controls.forEach(function (control, id) {
        var element = form.querySelector('[data-name="' + control.name + '"]');
        if (control.kind === 'button') {
          element.addEventListener('click', function () {
            FrameWeb.click(id);
          });
        }
        if (control.kind === 'button' || control.kind === 'label') {
          element.caption = element.querySelector('.frame-caption');
          if (control.fit !== 'grow') FrameWeb.watch(element.caption);
          FrameWeb.correct(element, control);
        }
        FrameWeb.elements.push(element);
      });
    },

    // The page was written from a plan that measured nothing; this one measured the page's
    // faces. Only what differs is set, so a window written right is left as it was painted.
    correct: function (element, control) {
      if (control.kind === 'label' && control.border > 0) {
        var gap = control.captionGap + 'px';
        if (element.style.paddingLeft !== gap || element.style.paddingTop !== gap || element.style.paddingRight !== gap)
          element.style.paddingLeft = element.style.paddingTop = element.style.paddingRight = gap;
      }
      var size = control.captionPoints + 'pt';
      if (element.style.fontSize !== size) element.style.fontSize = size;
    },

    decodePictures: function () {
      var pending = 0;
      var settled = function () {
        // For the benchmarks: when every picture is ready to show.
        if (--pending === 0) performance.mark('frame-pictures-decoded');
      };
      FrameWeb.pictures.forEach(function (picture, id) {
        ++pending;
        var element = FrameWeb.elements[id];
        // The blob takes a copy of the bytes.
        var bytes = HEAPU8.subarray(picture.bytes, picture.bytes + picture.size);
        element.src = URL.createObjectURL(new Blob([bytes], { type: 'image/jpeg' }));
        element.decode().then(function () {
          _frame_web_pictureDecoded(id, 1);
          settled();
        }, function () {
          _frame_web_pictureDecoded(id, 0);
          settled();
        });
      });
    },
  },

  frame_web_build__deps: ['$FrameWeb'],
  frame_web_build: function (json) {
    var plan = JSON.parse(UTF8ToString(json));
    FrameWeb.plan = plan;
    document.title = plan.pageTitle;
    // The title bar is the window's too: a click on it leaves the focus where it is.
    var bar = document.querySelector('.frame-titlebar');
    if (bar !== null) bar.addEventListener('mousedown', function (event) { event.preventDefault(); });
    var form = FrameWeb.prerendered(plan);
    var index = {};
    plan.controls.forEach(function (control, id) {
      index[control.name] = id;
    });
    if (form !== null) {
      FrameWeb.adopt(form, plan);
    } else {
      form = document.createElement('div');
      form.className = 'frame-form';
      form.dir = plan.direction;
      form.style.width = plan.width + 'px';
      form.style.height = plan.height + 'px';
      if (plan.background !== null) form.style.setProperty('--frame-background', plan.background);
      // On the page from the start, unseen, so that it is laid out once before it shows.
      form.style.visibility = 'hidden';
      document.getElementById('frame-page').appendChild(form);
      plan.controls.forEach(function (control, id) {
        form.appendChild(FrameWeb.build(control, id));
      });
    }
    FrameWeb.form = form;
    document.addEventListener('keydown', FrameWeb.keydown);
    // As in a desktop window, clicking where there is no control leaves the focus where it is.
    form.addEventListener('mousedown', function (event) {
      if (event.target === form || event.target.tabIndex < 0) event.preventDefault();
    });
    // Names refer to other controls, so they are resolved once all exist.
    plan.controls.forEach(function (control, id) {
      if (control.labelledBy !== '')
        FrameWeb.elements[id].setAttribute('aria-labelledby', FrameWeb.elements[index[control.labelledBy]].id);
    });
    FrameWeb.order = plan.focusOrder.map(function (name) { return index[name]; });
    FrameWeb.firstFocus = plan.firstFocus === null ? -1 : index[plan.firstFocus];
  },

  frame_web_measure__deps: ['$FrameWeb'],
  frame_web_measure: function (family, familyLength, pixels, weight, italic, text, length) {
    var face = { family: FrameWeb.text(family, familyLength), pixels: pixels, weight: weight, italic: italic };
    return FrameWeb.measure(face, FrameWeb.text(text, length));
  },

  frame_web_setCaption__deps: ['$FrameWeb'],
  frame_web_setCaption: function (id, text, length, points) {
    var element = FrameWeb.elements[id];
    element.caption.textContent = FrameWeb.text(text, length);
    element.style.fontSize = points + 'pt';
  },

  frame_web_textLength__deps: ['$FrameWeb'],
  frame_web_textLength: function (id) {
    return FrameWeb.elements[id].value.length;
  },

  frame_web_copyText__deps: ['$FrameWeb'],
  frame_web_copyText: function (id, text, length) {
    var value = FrameWeb.elements[id].value;
    for (var i = 0; i < length; ++i) HEAPU16[(text >> 1) + i] = value.charCodeAt(i);
  },

  frame_web_setPicture__deps: ['$FrameWeb'],
  frame_web_setPicture: function (id, bytes, size) {
    // Only noted: copying the bytes into a blob and registering its address with the
    // browser takes longer than drawing the window, so it waits for the decode.
    FrameWeb.pictures[id] = { bytes: bytes, size: size };
  },

  frame_web_setVisible__deps: ['$FrameWeb'],
  frame_web_setVisible: function (id, visible) {
    FrameWeb.elements[id].hidden = !visible;
  },

  frame_web_show__deps: ['$FrameWeb'],
  frame_web_show: function () {
    FrameWeb.form.style.visibility = '';
    // A window that showed before the program ran has the focus where the person left it.
    if (FrameWeb.firstFocus >= 0 && FrameWeb.elements.indexOf(document.activeElement) < 0)
      FrameWeb.elements[FrameWeb.firstFocus].focus();
    FrameWeb.replay(frameEarly.take());
    // For the tests and benchmarks: the program answers its window from here on.
    performance.mark('frame-running');
    // Pictures decode off the start-up path: once the window has painted.
    requestAnimationFrame(function () {
      setTimeout(FrameWeb.decodePictures, 0);
    });
  },

  frame_web_announce__deps: ['$FrameWeb'],
  frame_web_announce: function (text, length) {
    // A live region speaks text put into it, and the same text put in again is no change,
    // nor is it to a screen reader that skips a message the same as the last: each outcome
    // goes into the other of two regions, the last one emptied, every other one with a
    // trailing no-break space, which nothing says. So the same outcome twice is said twice.
    var regions = document.querySelectorAll('.frame-announcer');
    var turn = ++FrameWeb.announcements % 2;
    regions[turn].textContent = '';
    regions[1 - turn].textContent = FrameWeb.text(text, length) + (turn ? '\u00a0' : '');
  },

  frame_web_showError__deps: ['$FrameWeb'],
  frame_web_showError: function (text, length) {
    if (FrameWeb.dialog === null) {
      var dialog = document.createElement('dialog');
      dialog.className = 'frame-error';
      // An error box, as the desktop's is: screen readers say it as it opens.
      dialog.setAttribute('role', 'alertdialog');
      dialog.setAttribute('aria-labelledby', 'frame-error-title');
      dialog.setAttribute('aria-describedby', 'frame-error-text');
      dialog.innerHTML = '<h1 id="frame-error-title"></h1><p id="frame-error-text"></p>' +
        '<form method="dialog"><button class="frame-button"></button></form>';
      dialog.querySelector('h1').textContent = FrameWeb.plan.texts.errorTitle;
      dialog.querySelector('button').textContent = FrameWeb.plan.texts.errorButton;
      var returnTo = null;
      // As a desktop message box: the keys stay in it. Tab and Shift+Tab go round its controls
      // (a modal dialog alone would hand the focus on to the browser's own), Esc and Enter
      // close it; none goes on to the window behind.
      dialog.addEventListener('keydown', function (event) {
        if (event.altKey || event.ctrlKey || event.metaKey) return;
        if (event.key === 'Tab') {
          var controls = Array.prototype.slice.call(dialog.querySelectorAll('button'));
          var at = controls.indexOf(document.activeElement);
          var step = event.shiftKey ? controls.length - 1 : 1;
          controls[at < 0 ? 0 : (at + step) % controls.length].focus();
        } else if (event.key === 'Escape' || event.key === 'Enter') {
          if (!event.repeat) dialog.close();
        } else {
          return;
        }
        event.preventDefault();
        event.stopPropagation();
      });
      dialog.addEventListener('close', function () {
        // The control that had the focus gets it back, as after any dialog.
        // The close event comes a task later than the close: a key pressed in between (a Tab
        // right after Space on OK) has already moved the focus on, and keeps it there.
        var moved = document.activeElement && document.activeElement !== document.body &&
          !dialog.contains(document.activeElement);
        if (returnTo && document.contains(returnTo) && !moved) returnTo.focus();
      });
      dialog.showError = function () {
        returnTo = document.activeElement;
        // The page behind a modal dialog is hidden from screen readers, and shown again when
        // it closes: an earlier outcome left in the announcer would then be said again, as
        // if it were this command's.
        document.querySelectorAll('.frame-announcer').forEach(function (region) {
          region.textContent = '';
        });
        dialog.showModal();
        dialog.place();
        dialog.querySelector('button').focus();
      };
      // Over the program's window, centred on it, as a desktop box is on its owner; kept
      // inside the browser's window.
      dialog.place = function () {
        var owner = (FrameWeb.form.isConnected ? FrameWeb.form : document.body).getBoundingClientRect();
        var box = dialog.getBoundingClientRect();
        var left = Math.min(owner.left + (owner.width - box.width) / 2, innerWidth - box.width);
        var top = Math.min(owner.top + (owner.height - box.height) / 2, innerHeight - box.height);
        dialog.style.left = Math.round(Math.max(0, left)) + 'px';
        dialog.style.top = Math.round(Math.max(0, top)) + 'px';
      };
      addEventListener('resize', function () {
        if (dialog.open) dialog.place();
      });
      document.body.appendChild(dialog);
      FrameWeb.dialog = dialog;
    }
    FrameWeb.dialog.querySelector('p').textContent = FrameWeb.text(text, length);
    if (!FrameWeb.dialog.open) FrameWeb.dialog.showError();
    else FrameWeb.dialog.place();
  },

  frame_web_end__deps: ['$FrameWeb'],
  frame_web_end: function () {
    // A page cannot close itself: the window goes away and the page says how to start again.
    FrameWeb.form.remove();
    var bar = document.querySelector('.frame-titlebar');
    if (bar !== null) bar.hidden = true;
    var ended = document.getElementById('frame-ended');
    ended.textContent = FrameWeb.plan.texts.ended;
    ended.hidden = false;
    ended.focus();
  },

  frame_web_decimalSeparator: function () {
    var format;
    try {
      format = new Intl.NumberFormat(navigator.languages);
    } catch (error) {
      // A language that is no language tag (WebKitGTK in the C locale says "C") is a range
      // error: the browser's default locale then.
      format = new Intl.NumberFormat();
    }
    var parts = format.formatToParts(1.5);
    var decimal = parts.filter(function (part) { return part.type === 'decimal'; })[0];
    return decimal && decimal.value.length === 1 ? decimal.value.charCodeAt(0) : 0;
  },

  frame_web_buildError: function (message) {
    var text = UTF8ToString(message);
    console.error(text);
    frameEarly.take(); // nothing waits for a window that is not there
    var written = document.querySelector('#frame-page > .frame-form');
    if (written) written.remove();
    var shown = document.getElementById('frame-build-error');
    shown.textContent = text;
    shown.hidden = false;
  },
};

mergeInto(LibraryManager.library, FrameWebLibrary);
