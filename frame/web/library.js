// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page side of the browser window layer: draws what the C++ layer describes with plain
// DOM elements and sends clicks and decoded pictures back. Every fact about the window
// (positions, colours, fonts, tab order) comes from the C++ side; this file only renders.

var FrameWebLibrary = {
  $FrameWeb: {
    form: null,
    elements: [],
    kinds: [],
    order: [],
    dialog: null,
    announcements: 0,
    // Where each picture's bytes lie in the program's memory, by control.
    pictures: [],
    fitter: null,

    text: function (pointer, length) {
      return String.fromCharCode.apply(null, HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length));
    },

    colour: function (rgb) {
      return '#' + (0x1000000 + rgb).toString(16).slice(1);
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
      if (!FrameWeb.form.isConnected || FrameWeb.dialogOpen() || event.altKey || event.ctrlKey || event.metaKey)
        return;
      if (event.key === 'Enter' || event.key === 'Escape') {
        // What they click is the frame's to say (frame/keys.h), a held key's repeats included:
        // the browser's own Enter on a button would click it once per repeat.
        event.preventDefault();
        _frame_web_key(event.key === 'Escape', event.repeat, FrameWeb.elements.indexOf(document.activeElement));
      } else if (event.key === 'Tab') {
        // The focus cycles the window's controls in tab order, both ways, and never leaves.
        var order = FrameWeb.order;
        var at = order.indexOf(FrameWeb.elements.indexOf(document.activeElement));
        var step = event.shiftKey ? order.length - 1 : 1;
        var next = at < 0 ? (event.shiftKey ? order.length - 1 : 0) : (at + step) % order.length;
        FrameWeb.elements[order[next]].focus();
        event.preventDefault();
      }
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
      caption.frameScale = scale;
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
      if (FrameWeb.fitter === null) {
        FrameWeb.fitter = new ResizeObserver(function (entries) {
          entries.forEach(function (entry) {
            var size = entry.borderBoxSize[0];
            FrameWeb.fit(entry.target, size.inlineSize, size.blockSize);
          });
        });
      }
      var caption = document.createElement('span');
      caption.className = 'frame-caption';
      caption.frameScale = 1;
      element.appendChild(caption);
      if (fixed) FrameWeb.fitter.observe(caption);
      return caption;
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

  frame_web_form__deps: ['$FrameWeb'],
  frame_web_form: function (caption, length, width, height, background, rightToLeft) {
    document.title = FrameWeb.text(caption, length);
    var form = document.createElement('div');
    form.className = 'frame-form';
    form.dir = rightToLeft ? 'rtl' : 'ltr';
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    if (background >= 0) form.style.setProperty('--frame-background', FrameWeb.colour(background));
    document.addEventListener('keydown', FrameWeb.keydown);
    // As in a desktop window, clicking where there is no control leaves the focus where it is.
    form.addEventListener('mousedown', function (event) {
      if (event.target === form || event.target.tabIndex < 0) event.preventDefault();
    });
    // On the page from the start, unseen, so that captions can be measured as they are set.
    form.style.visibility = 'hidden';
    document.getElementById('frame-page').appendChild(form);
    FrameWeb.form = form;
  },

  frame_web_add__deps: ['$FrameWeb'],
  frame_web_add: function (kind, name, left, top, width, height, font, textColour, background, border, borderColour,
                           autoSize) {
    var tags = ['button', 'input', 'div', 'div', 'img'];
    var classes = ['frame-button', 'frame-text', 'frame-label', 'frame-line', 'frame-image'];
    var element = document.createElement(tags[kind]);
    var id = FrameWeb.elements.length;
    element.className = classes[kind];
    element.id = 'frame-control-' + id;
    element.dataset.name = UTF8ToString(name);
    var style = element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    if (kind === 3) {
      // A line from (left, top) to (left + width, top + height); the form cuts it at its edge.
      var length = Math.sqrt(width * width + height * height);
      style.width = Math.max(length, 1) + 'px';
      style.transform = 'rotate(' + Math.atan2(height, width) + 'rad)';
    } else if (!autoSize) {
      style.width = width + 'px';
      style.height = height + 'px';
    }
    if (kind !== 3 && kind !== 4) {
      style.font = UTF8ToString(font);
    }
    // A line's colour is its ink; the rest paint text in theirs.
    if (textColour >= 0) {
      if (kind === 3) style.borderTopColor = FrameWeb.colour(textColour);
      else style.color = FrameWeb.colour(textColour);
    }
    if (background >= 0) style.backgroundColor = FrameWeb.colour(background);
    if (kind === 0) {
      element.type = 'button';
      element.addEventListener('click', function () {
        FrameWeb.click(id);
      });
    } else if (kind === 1) {
      element.type = 'text';
      element.maxLength = 32767;
      element.spellcheck = false;
      element.autocomplete = 'off';
    } else if (kind === 2) {
      if (border) {
        // Framed text keeps half an 'x' (at the described size) off the frame, at the left and
        // the top, and leaves the same room at the right.
        element.classList.add('frame-border');
        if (borderColour >= 0) style.borderColor = FrameWeb.colour(borderColour);
        var measure = document.createElement('canvas').getContext('2d');
        measure.font = style.font;
        var indent = Math.floor(Math.round(measure.measureText('x').width) / 2) + 'px';
        style.paddingLeft = style.paddingTop = style.paddingRight = indent;
      }
      if (autoSize) element.classList.add('frame-autosize');
    } else if (kind === 4) {
      element.hidden = true;
      element.alt = '';
    }
    if (kind <= 1) element.tabIndex = 0;
    if (kind === 0 || kind === 2) element.caption = FrameWeb.caption(element, !autoSize);
    FrameWeb.elements.push(element);
    FrameWeb.kinds.push(kind);
    FrameWeb.form.appendChild(element);
    return id;
  },

  frame_web_setText__deps: ['$FrameWeb'],
  frame_web_setText: function (id, text, length) {
    var element = FrameWeb.elements[id];
    var value = FrameWeb.text(text, length);
    if (FrameWeb.kinds[id] === 1) {
      element.value = value;
      return;
    }
    element.caption.textContent = value;
  },

  frame_web_captionRoom__deps: ['$FrameWeb'],
  frame_web_captionRoom: function (id) {
    var element = FrameWeb.elements[id];
    var style = getComputedStyle(element);
    return element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  },

  frame_web_captionWidth__deps: ['$FrameWeb'],
  frame_web_captionWidth: function (id, points) {
    var element = FrameWeb.elements[id];
    element.style.fontSize = points + 'pt';
    var range = document.createRange();
    range.selectNodeContents(element.caption);
    // As laid out, before any scaling to fit.
    return range.getBoundingClientRect().width / element.caption.frameScale;
  },

  frame_web_setFontSize__deps: ['$FrameWeb'],
  frame_web_setFontSize: function (id, points) {
    FrameWeb.elements[id].style.fontSize = points + 'pt';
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

  frame_web_setAccessible__deps: ['$FrameWeb'],
  frame_web_setAccessible: function (id, name, nameLength, description, descriptionLength, labelledBy) {
    var element = FrameWeb.elements[id];
    if (nameLength > 0) {
      var text = FrameWeb.text(name, nameLength);
      if (FrameWeb.kinds[id] === 4) element.alt = text;
      else element.setAttribute('aria-label', text);
    }
    if (descriptionLength > 0) {
      // A result: described by what it is and named by its own caption, as on the desktop.
      // Its changes are told by the page's announcer, with what it is, not by itself.
      element.setAttribute('role', 'status');
      element.setAttribute('aria-labelledby', element.id);
      element.setAttribute('aria-description', FrameWeb.text(description, descriptionLength));
      element.setAttribute('aria-live', 'off');
    }
    if (labelledBy >= 0) element.setAttribute('aria-labelledby', FrameWeb.elements[labelledBy].id);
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

  frame_web_addToTabOrder__deps: ['$FrameWeb'],
  frame_web_addToTabOrder: function (id) {
    FrameWeb.order.push(id);
  },

  frame_web_show__deps: ['$FrameWeb'],
  frame_web_show: function () {
    FrameWeb.form.style.visibility = '';
    if (FrameWeb.order.length > 0) FrameWeb.elements[FrameWeb.order[0]].focus();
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
  frame_web_showError: function (title, titleLength, text, textLength) {
    if (FrameWeb.dialog === null) {
      var dialog = document.createElement('dialog');
      dialog.className = 'frame-error';
      // An error box, as the desktop's is: screen readers say it as it opens.
      dialog.setAttribute('role', 'alertdialog');
      dialog.setAttribute('aria-labelledby', 'frame-error-title');
      dialog.setAttribute('aria-describedby', 'frame-error-text');
      dialog.innerHTML = '<h1 id="frame-error-title"></h1><p id="frame-error-text"></p>' +
        '<form method="dialog"><button class="frame-button">OK</button></form>';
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
        if (returnTo && document.contains(returnTo)) returnTo.focus();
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
    FrameWeb.dialog.querySelector('h1').textContent = FrameWeb.text(title, titleLength);
    FrameWeb.dialog.querySelector('p').textContent = FrameWeb.text(text, textLength);
    if (!FrameWeb.dialog.open) FrameWeb.dialog.showError();
    else FrameWeb.dialog.place();
  },

  frame_web_end__deps: ['$FrameWeb'],
  frame_web_end: function () {
    // A page cannot close itself: the window goes away and the page says how to start again.
    FrameWeb.form.remove();
    var ended = document.getElementById('frame-ended');
    ended.hidden = false;
    ended.focus();
  },

  frame_web_decimalSeparator: function () {
    var parts = new Intl.NumberFormat(navigator.languages).formatToParts(1.5);
    var decimal = parts.filter(function (part) { return part.type === 'decimal'; })[0];
    return decimal && decimal.value.length === 1 ? decimal.value.charCodeAt(0) : 0;
  },

  frame_web_buildError: function (message) {
    var text = UTF8ToString(message);
    console.error(text);
    var shown = document.getElementById('frame-build-error');
    shown.textContent = 'Окно программы не может быть построено. ' + text;
    shown.hidden = false;
  },
};

mergeInto(LibraryManager.library, FrameWebLibrary);
