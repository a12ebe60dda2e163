// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game's WebAssembly: the canvas and its scaling, mouse, touch, keys and
// controllers handed to the game as its window messages, the page's title, dialogs and end,
// the sound through WebAudio, and the player's files kept in IndexedDB. The game calls the
// functions of VorpyPage; the page calls the game's exported vorpy_* functions.
'use strict';

var VorpyPage = (function () {
  const page = {};
  const params = new URLSearchParams(location.search);

  // The game's window messages (platform/desktop.h) and the keys it acts on, by the classic
  // virtual-key codes that keyCode also gives.
  const message = { activate: 3, keyDown: 6, character: 7, mouseMove: 8, leftButton: 9, mouseLeave: 10 };
  const gameKeys = new Set([13, 32, 37, 38, 39, 40, 72, 77, 122]);
  const arrows = new Set([37, 38, 39, 40]);
  const controlCharacters = { Backspace: 8, Tab: 9, Escape: 27 };

  // The player's files in the page's file system, stored in IndexedDB.
  const playerFolder = '/vorpy/player';
  let canvas = null;
  let context = null;
  let english = false;
  let ended = false;
  let active = true;
  let escape = false;
  let padEscape = false;
  let typing = null;
  let wantsText = false;

  // --- The game's start: arguments from the address, the locale from the browser.

  const args = [];
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
  const lang = params.get('lang');
  if (lang === 'ru' || lang === 'en') args.push('--language', lang);

  page.arguments = args;

  // --- Canvas.

  page.openCanvas = function (width, height, inEnglish) {
    canvas = document.getElementById('board');
    canvas.width = width;
    canvas.height = height;
    context = canvas.getContext('2d', { alpha: false });
    english = !!inEnglish;
    document.documentElement.lang = english ? 'en' : 'ru';
    fit();
    listen();
  };

  // The largest scale that fits the viewport: a whole factor when one fits, with crisp
  // pixels; else (a phone) the fraction that fits, smoothly.
  function fit() {
    if (!canvas) return;
    const fits = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    const whole = Math.floor(fits);
    const scale = whole >= 1 ? whole : fits;
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
    canvas.classList.toggle('crisp', whole >= 1);
  }

  // What the game changed: rectangles (left, top, right, bottom words at rects in heap32) of
  // its copy of the canvas, kept in its memory in the canvas's RGBA order, put straight from
  // there through one ImageData that stays as long as the memory does.
  let image = null;
  page.present = function (heap8, heap32, rgba, width, height, rects, count) {
    if (!context) return;
    if (image === null || image.data.buffer !== heap8.buffer || image.data.byteOffset !== rgba ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(heap8.buffer, rgba, width * height * 4), width,
                            height);
    }
    for (let at = rects; at < rects + 4 * count; at += 4) {
      const left = heap32[at], top = heap32[at + 1];
      context.putImageData(image, 0, 0, left, top, heap32[at + 2] - left, heap32[at + 3] - top);
    }
    page.presents = (page.presents || 0) + 1;
    if (page.presents === 1) {
      page.firstFrameAt = performance.now();
      setTimeout(loadRest, 0);
    }
  };

  // --- The data packages (shells/web/CMakeLists.txt). Each loader, run after the game's
  // runtime has started, writes its files at once and ends by removing its run dependency,
  // named by its data file.

  const packageWaits = new Map();
  let watchingPackages = false;
  function loadPackage(name) {
    if (!watchingPackages) {
      watchingPackages = true;
      const remove = Module.removeRunDependency;
      Module.removeRunDependency = function (id) {
        remove(id);
        for (const [data, arrived] of packageWaits) {
          if (String(id).endsWith(data)) {
            packageWaits.delete(data);
            arrived();
          }
        }
      };
    }
    return new Promise((resolve) => {
      packageWaits.set(name + '.data', resolve);
      const script = document.createElement('script');
      script.src = name + '.js';
      document.body.appendChild(script);
    });
  }

  // The English set's part of the main menu, for a game in English: the game starts once it
  // is there.
  page.loadEnglishFirst = function () {
    loadPackage('vorpy-english').then(() => Module._vorpy_start());
  };

  // Once the first frame is on the canvas: the other screens' pictures, for which the game
  // holds the player's presses until they are there, then the music.
  function loadRest() {
    const packages = english ? ['vorpy-rest', 'vorpy-rest-english'] : ['vorpy-rest'];
    Promise.all(packages.map(loadPackage)).then(() => {
      if (ended) return;
      page.restArrived = true;
      page.restArrivedAt = performance.now();
      Module._vorpy_rest_arrived();
      return loadPackage('vorpy-music').then(writeMusic).then(() => {
        if (ended) return;
        page.musicArrived = true;
        page.musicArrivedAt = performance.now();
        Module._vorpy_music_arrived();
      });
    });
  }

  // The music's waves come as FLAC of their samples, each with its wave's header and the
  // CRC-32 of the whole wave. The browser decodes a FLAC file at the file's own rate into
  // floats, from which the 16-bit samples come back exactly; the page writes the very bytes
  // of the wave into the data folder. A wave whose bytes do not come back is left out, so
  // that the game plays nothing rather than something else.
  const musicFolder = '/vorpy/music';
  function writeMusic() {
    const FS = Module.FS;
    let tracks = [];
    try {
      tracks = JSON.parse(new TextDecoder().decode(FS.readFile(musicFolder + '/tracks.json')));
    } catch (e) {
      console.warn('vorpy: no list of the music:', e);
    }
    page.musicWritten = [];
    // One track that cannot be read or decoded leaves only itself out.
    return Promise.all(tracks.map((track) => Promise.resolve().then(() => {
      const flac = FS.readFile(musicFolder + '/' + track.flac);
      FS.unlink(musicFolder + '/' + track.flac);
      const header = Uint8Array.from(atob(track.header), (c) => c.charCodeAt(0));
      return waveFromFlac(track, header, flac);
    }).then((wave) => {
      if (wave === null) {
        console.warn('vorpy: ' + track.wave + ' did not decode to its own bytes');
        return;
      }
      FS.writeFile('/vorpy/data/' + track.wave, wave);
      page.musicWritten.push(track.wave);
    }, (error) => console.warn('vorpy: ' + track.wave + ' could not be decoded:', error))));
  }

  function waveFromFlac(track, header, flac) {
    const { channels, rate, frames } = track;
    const size = frames * channels * 2;
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline || !(channels >= 1 && rate >= 3000 && frames >= 1)) return Promise.resolve(null);
    const context = new Offline(channels, frames, rate);
    return context.decodeAudioData(flac.buffer.slice(flac.byteOffset, flac.byteOffset + flac.length))
      .then((buffer) => {
        if (buffer.sampleRate !== rate || buffer.numberOfChannels !== channels ||
            buffer.length !== frames) return null;
        const planes = [];
        for (let c = 0; c < channels; c++) planes.push(buffer.getChannelData(c));
        // Decoders scale negative samples by 1/32768 and positive ones by 1/32767 (Chromium),
        // or all by 1/32768: whichever gives the wave's own bytes.
        for (const positive of [32767, 32768]) {
          const wave = new Uint8Array(header.length + size);
          wave.set(header);
          const samples = new DataView(wave.buffer, header.length);
          for (let i = 0, at = 0; i < frames; i++) {
            for (let c = 0; c < channels; c++, at += 2) {
              const x = planes[c][i];
              const v = Math.round(x < 0 ? x * 32768 : x * positive);
              samples.setInt16(at, Math.max(-32768, Math.min(32767, v)), true);
            }
          }
          if (crc32(wave) === track.crc32) return wave;
        }
        return null;
      });
  }

  let crcTable = null;
  function crc32(bytes) {
    if (crcTable === null) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // --- Desktop services.

  page.setTitle = function (title) {
    document.title = title;
  };

  // --- Message boxes: a modal dialog of the page's own. The game's call returns at once and
  // the game stands held (no pass, no input) until the player's OK, by click, tap, Enter,
  // Escape or a controller's A or B; boxes asked for meanwhile come one after another.

  const boxes = [];
  let afterBoxes = null;
  let boxesListened = false;
  page.boxesDismissed = 0;

  page.messageBox = function (text, caption) {
    boxes.push({ text: text, caption: caption });
    if (boxes.length === 1) showBox();
  };
  page.boxOpen = () => boxes.length > 0;

  function showBox() {
    const dialog = document.getElementById('message');
    if (!boxesListened) listenToBoxes();
    document.getElementById('message-caption').textContent = boxes[0].caption;
    document.getElementById('message-text').textContent = boxes[0].text;
    if (!dialog.open) dialog.showModal();
    document.getElementById('message-ok').focus({ preventScroll: true });
  }

  function dismissBox() {
    if (boxes.length === 0) return;
    boxes.shift();
    page.boxesDismissed++;
    if (boxes.length > 0) {
      showBox();
      return;
    }
    document.getElementById('message').close();
    if (!ended) Module._vorpy_dialog_closed();
    if (afterBoxes !== null) {
      const then = afterBoxes;
      afterBoxes = null;
      then();
    }
  }

  function listenToBoxes() {
    boxesListened = true;
    const dialog = document.getElementById('message');
    document.getElementById('message-ok').addEventListener('click', dismissBox);
    // Any other way the browser has of closing a dialog (a phone's back gesture) is an OK too.
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      dismissBox();
    });
  }

  page.toggleFullScreen = function () {
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  };
  page.isFullScreen = () => !!document.fullscreenElement;
  page.escapeDown = () => escape || padEscape;

  // A box open at the end (a fatal error's) stays until its OK; the offer to play again
  // comes after it.
  page.gameEnded = function () {
    ended = true;
    stopControllers();
    sound.silence();
    storePlayerFiles();
    if (boxes.length > 0) afterBoxes = offerAgain;
    else offerAgain();
  };

  function offerAgain() {
    document.getElementById('ended-text').textContent =
      english ? 'The game has ended.' : 'Игра окончена.';
    const again = document.getElementById('again');
    again.textContent = english ? 'Play again' : 'Играть снова';
    again.onclick = () => location.reload();
    document.getElementById('ended').hidden = false;
  }

  function notice(text) {
    const box = document.getElementById('notice');
    box.textContent = text;
    box.hidden = false;
    setTimeout(() => { box.hidden = true; }, 8000);
  }

  // --- Input.

  function send(type, code, x, y) {
    if (ended || !Module.calledRun) return 0;
    const result = Module._vorpy_input(type, code, x | 0, y | 0);
    setWantsText(result === 1);
    return result;
  }

  function typeText(text) {
    if (ended || !Module.calledRun || text === '') return;
    Module.ccall('vorpy_type', null, ['string'], [text]);
  }

  function gamePoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((clientX - box.left) * canvas.width / box.width),
            Math.floor((clientY - box.top) * canvas.height / box.height)];
  }

  function activate(on) {
    if (active === on) return;
    active = on;
    send(message.activate, on ? 1 : 0, 0, 0);
  }

  function click(clientX, clientY) {
    const [x, y] = gamePoint(clientX, clientY);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    // A click that brings the page back is a click on the game too, as on the desktop.
    activate(true);
    send(message.mouseMove, 0, x, y);
    send(message.leftButton, 0, x, y);
  }

  // On a touch screen the name entry brings up the keyboard: a focused text field does,
  // and only from the player's own tap.
  function setWantsText(on) {
    if (on === wantsText) return;
    wantsText = on;
    if (!on && document.activeElement === typing) typing.blur();
  }
  function offerKeyboard() {
    if (wantsText && document.activeElement !== typing) {
      typing.value = ' ';
      typing.focus({ preventScroll: true });
    }
  }

  function onKeyDown(event) {
    sound.unlock();
    // Under a message box the keys are the box's: Enter and Escape are its OK.
    if (boxes.length > 0) {
      event.preventDefault();
      if ((event.key === 'Enter' || event.key === 'Escape') && !event.repeat) dismissBox();
      return;
    }
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const fromField = event.target === typing;
    if (event.key === 'Escape') escape = true;
    const key = event.keyCode;
    let handled = false;
    if (gameKeys.has(key)) {
      // Letters typed into the field come as its text.
      const printable = event.key.length === 1;
      if (!(fromField && printable) && (!event.repeat || arrows.has(key))) {
        send(message.keyDown, key, 0, 0);
      }
      handled = true;
    }
    if (!fromField && event.key.length === 1) {
      typeText(event.key);
      handled = true;
    } else if (event.key in controlCharacters) {
      // Escape's character comes once a press, as on the desktop: a held Escape is one
      // step back, not one a repeat.
      if (!(event.key === 'Escape' && event.repeat)) {
        send(message.character, controlCharacters[event.key], 0, 0);
      }
      handled = true;
    }
    if (handled) event.preventDefault();
  }

  function onKeyUp(event) {
    if (event.key === 'Escape') escape = false;
  }

  // The field keeps one space, so that a backspace always has something to delete.
  function onFieldInput() {
    const value = typing.value;
    if (value.length === 0) {
      send(message.character, 8, 0, 0);
    } else if (value.length > 1) {
      typeText(value.slice(1));
    }
    typing.value = ' ';
  }

  function listen() {
    typing = document.getElementById('typing');
    canvas.addEventListener('mousemove', (event) => {
      const [x, y] = gamePoint(event.clientX, event.clientY);
      send(message.mouseMove, 0, x, y);
    });
    // A light follows the pointer only while it is over the game.
    canvas.addEventListener('mouseleave', () => send(message.mouseLeave, 0, 0, 0));
    canvas.addEventListener('mousedown', (event) => {
      sound.unlock();
      if (event.button !== 0) return;
      event.preventDefault();
      click(event.clientX, event.clientY);
      offerKeyboard();
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    // A tap is a click; handled here, it brings no emulated mouse events after it.
    canvas.addEventListener('touchstart', (event) => {
      event.preventDefault();
      const touch = event.changedTouches[0];
      if (touch) click(touch.clientX, touch.clientY);
    }, { passive: false });
    canvas.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
    canvas.addEventListener('touchend', (event) => {
      event.preventDefault();
      sound.unlock();
      offerKeyboard();
    }, { passive: false });
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    typing.addEventListener('input', onFieldInput);
    window.addEventListener('resize', fit);
    window.addEventListener('blur', () => activate(false));
    window.addEventListener('focus', () => activate(true));
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') {
        keepGame();
        activate(false);
      } else if (document.hasFocus()) {
        activate(true);
      }
    });
    // Closed or reloaded: a game under way is kept as an end from outside keeps it.
    window.addEventListener('pagehide', keepGameOnLeaving);
    window.addEventListener('gamepadconnected', startControllers);
    if (!document.hasFocus() && document.visibilityState !== 'visible') activate(false);
  }

  function keepGame() {
    if (ended || !Module.calledRun) return;
    Module._vorpy_keep_game();
    storePlayerFiles();
  }

  // A page that goes away ends before IndexedDB has stored anything asked of it then, so
  // the game file kept at that moment also goes into the page's synchronous storage, and
  // the next visit moves it into the player's folder.
  const keptGameFile = playerFolder + '/game.sav';
  const keptGameKey = 'vorpy-kept-game';
  function keepGameOnLeaving() {
    keepGame();
    if (!restored) return;
    try {
      const bytes = Module.FS.readFile(keptGameFile);
      localStorage.setItem(keptGameKey, btoa(String.fromCharCode.apply(null, bytes)));
    } catch (e) {
      try { localStorage.removeItem(keptGameKey); } catch (e2) { /* no storage */ }
    }
  }
  function takeGameKeptOnLeaving() {
    let text = null;
    try { text = localStorage.getItem(keptGameKey); } catch (e) { return; }
    if (text === null) return;
    try {
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      Module.FS.writeFile(keptGameFile, bytes);
      storePlayerFiles();
    } catch (e) { /* not one to take */ }
    localStorage.removeItem(keptGameKey);
  }

  // --- Game controllers: the desktop's buttons (A Enter, B Escape, Y H, Back M, the D-pad
  // and the left stick the arrows, held arrows repeating), looked at once per animation
  // frame while a controller is connected.

  const padButtons = [
    { index: 0, press: () => (boxes.length > 0 ? dismissBox() : send(message.keyDown, 13, 0, 0)) },
    { index: 1, press: () => (boxes.length > 0 ? dismissBox() : send(message.character, 27, 0, 0)) },
    { index: 3, press: () => { send(message.keyDown, 72, 0, 0); typeText('h'); } },
    { index: 8, press: () => send(message.keyDown, 77, 0, 0) },
  ];
  const padArrows = [
    { index: 12, key: 38, axis: 1, sign: -1 }, { index: 13, key: 40, axis: 1, sign: 1 },
    { index: 14, key: 37, axis: 0, sign: -1 }, { index: 15, key: 39, axis: 0, sign: 1 },
  ];
  const repeatDelay = 400;
  const repeatInterval = 100;
  let padFrame = 0;
  const padHeld = new Map();

  function startControllers() {
    if (padFrame === 0 && !ended) padFrame = requestAnimationFrame(pollControllers);
  }
  function stopControllers() {
    if (padFrame !== 0) cancelAnimationFrame(padFrame);
    padFrame = 0;
  }

  function pollControllers(now) {
    padFrame = 0;
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter((p) => p) : [];
    if (pads.length === 0) {
      padEscape = false;
      return;
    }
    // B is Escape, held as long as it is down: set before its press is handed over.
    padEscape = pads.some((pad) => !!(pad.buttons[1] && pad.buttons[1].pressed));
    for (const pad of pads) {
      const pressed = (i) => !!(pad.buttons[i] && pad.buttons[i].pressed);
      for (const button of padButtons) {
        const id = pad.index + ':' + button.index;
        if (pressed(button.index) && !padHeld.has(id)) {
          sound.unlock();
          button.press();
          padHeld.set(id, Infinity);
        } else if (!pressed(button.index)) {
          padHeld.delete(id);
        }
      }
      for (const arrow of padArrows) {
        const id = pad.index + ':' + arrow.index;
        const held = pressed(arrow.index) || (pad.axes[arrow.axis] || 0) * arrow.sign > 0.5;
        if (!held) {
          padHeld.delete(id);
        } else if (!padHeld.has(id)) {
          send(message.keyDown, arrow.key, 0, 0);
          padHeld.set(id, now + repeatDelay);
        } else if (now >= padHeld.get(id)) {
          send(message.keyDown, arrow.key, 0, 0);
          padHeld.set(id, now + repeatInterval);
        }
      }
    }
    startControllers();
  }

  // --- Sound: an AudioContext made at the player's first gesture, when the browser lets it
  // run. One made before it would wait suspended, and even so cost the browser about 2 % of a
  // core (measured in the main menu, headless chromium): until then effects are dropped and
  // the music the game plays starts at the gesture, from its beginning, as a suspended
  // context would start it.

  const sound = (function () {
    const s = {};
    let audio = null;
    let allowed = false;
    let effect = null;
    const effects = new Map();
    const players = new Map();
    let sounding = 0;  // sources started and not yet ended or stopped

    function context() {
      if (audio === null && allowed) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        audio = new Context();
      }
      return audio;
    }

    // A RIFF WAVE file of 8- or 16-bit PCM as an AudioBuffer; null for anything else.
    function wave(bytes) {
      const ctx = context();
      if (ctx === null || bytes.length < 12) return null;
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      const tag = (at) => String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
      if (tag(0) !== 'RIFF' || tag(8) !== 'WAVE') return null;
      let format = null;
      for (let at = 12; at + 8 <= bytes.length;) {
        const size = view.getUint32(at + 4, true);
        const body = at + 8;
        if (tag(at) === 'fmt ' && size >= 16 && body + 16 <= bytes.length) {
          format = { code: view.getUint16(body, true), channels: view.getUint16(body + 2, true),
                     rate: view.getUint32(body + 4, true), bits: view.getUint16(body + 14, true) };
        } else if (tag(at) === 'data') {
          if (!format || format.code !== 1 || format.channels < 1 || format.rate < 3000 ||
              (format.bits !== 8 && format.bits !== 16)) return null;
          const step = format.bits / 8;
          const length = Math.min(size, bytes.length - body);
          const frames = Math.floor(length / (step * format.channels));
          if (frames < 1) return null;
          const buffer = ctx.createBuffer(format.channels, frames, format.rate);
          for (let c = 0; c < format.channels; c++) {
            const out = buffer.getChannelData(c);
            for (let i = 0, at2 = body + c * step; i < frames; i++, at2 += step * format.channels) {
              out[i] = step === 2 ? view.getInt16(at2, true) / 32768 : (bytes[at2] - 128) / 128;
            }
          }
          return buffer;
        }
        at = body + size + (size & 1);
      }
      return null;
    }

    function start(buffer, offset) {
      const ctx = context();
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(ctx.destination);
      source.start(0, Math.max(0, offset));
      sounding++;
      source.onended = () => { sounding--; };
      return source;
    }

    s.unlock = function () {
      allowed = true;
      const ctx = context();
      if (ctx === null) return;
      if (ctx.state === 'suspended') ctx.resume().catch(() => {});
      for (const p of players.values()) {
        if (!p.beforeGesture) continue;
        p.beforeGesture = false;
        play(p);
      }
    };

    s.playEffect = function (name, bytes) {
      if (context() === null) return;
      if (!effects.has(name)) effects.set(name, wave(bytes));
      const buffer = effects.get(name);
      if (effect !== null) {
        try { effect.stop(); } catch (e) { /* already ended */ }
        effect = null;
      }
      if (buffer !== null) effect = start(buffer, 0);
    };

    s.openMusic = function (player, path) {
      players.set(player, { path: path, buffer: undefined, source: null, offset: 0, began: 0,
                            waiting: false, beforeGesture: false });
    };

    function halt(p) {
      p.waiting = false;
      p.beforeGesture = false;
      if (p.source !== null) {
        try { p.source.stop(); } catch (e) { /* already ended */ }
        p.source = null;
      }
    }

    // A file still on its way is waited for: it starts, where it would be by then, when it
    // comes (musicArrived).
    function play(p) {
      if (context() === null) {
        p.beforeGesture = !allowed;
        return;
      }
      p.began = context().currentTime;
      if (p.buffer === undefined) {
        let bytes = null;
        try { bytes = Module.FS.readFile(p.path); } catch (e) { bytes = null; }
        if (bytes === null && !page.musicArrived) {
          p.waiting = true;
          return;
        }
        p.buffer = bytes === null ? null : wave(bytes);
      }
      if (p.buffer === null) return;
      p.source = start(p.buffer, p.offset);
    }

    s.musicArrived = function () {
      for (const p of players.values()) {
        if (!p.waiting) continue;
        p.waiting = false;
        p.offset += context().currentTime - p.began;
        play(p);
      }
    };

    // The model's actions (shells/web/web_audio.cpp): close, play from the start, stop,
    // pause, resume.
    s.music = function (player, action) {
      const p = players.get(player);
      if (p === undefined) return;
      if (action === 0) {
        halt(p);
        players.delete(player);
      } else if (action === 1) {
        halt(p);
        p.offset = 0;
        play(p);
      } else if (action === 2) {
        halt(p);
        p.offset = 0;
      } else if (action === 3) {
        if (p.source !== null || p.waiting) p.offset += context().currentTime - p.began;
        halt(p);
      } else if (action === 4) {
        halt(p);
        play(p);
      }
    };

    s.silence = function () {
      for (const p of players.values()) halt(p);
      if (effect !== null) {
        try { effect.stop(); } catch (e) { /* already ended */ }
      }
    };

    // What the player can hear: whether the browser lets the context run, and how many
    // sources play in it.
    s.state = () => ({ context: audio === null ? 'none' : audio.state, sounding: sounding });
    return s;
  })();
  page.sound = sound;

  // --- The player's files: IndexedDB under /vorpy/player, restored before the game starts.
  // A failed restore leaves the stored files alone for the whole visit; one store at a time.

  let restored = false;
  let storing = false;
  let storeAgain = false;
  let storeQueued = false;
  let quotaSaid = false;

  function restorePlayerFiles() {
    const FS = Module.FS;
    try { FS.mkdir('/vorpy'); } catch (e) { /* made by the data package */ }
    FS.mkdir(playerFolder);
    FS.mount(FS.filesystems.IDBFS, {}, playerFolder);
    reportRefusedStores(FS.filesystems.IDBFS);
    // Every write of the game's file layer ends with a rename (its safe replace) or an
    // unlink; either in the player's folder asks for a store.
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.call(FS, from, to);
      if (String(to).startsWith(playerFolder + '/')) queueStore();
      return result;
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      const result = unlink.call(FS, path);
      if (String(path).startsWith(playerFolder + '/')) queueStore();
      return result;
    };
    Module.addRunDependency('vorpy-player-files');
    FS.syncfs(true, (error) => {
      restored = !error;
      if (error) console.warn('vorpy: the stored files could not be read:', error);
      else takeGameKeptOnLeaving();
      Module.removeRunDependency('vorpy-player-files');
    });
  }

  // A store the browser refuses at its commit (a full quota) only aborts IndexedDB's
  // transaction, and emscripten's IDBFS listens for its error and its completion alone: the
  // store would never end, and no store after it would start. Its one transaction is made
  // to report its abort as the store's failure.
  function reportRefusedStores(IDBFS) {
    const reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      let answered = false;
      const answer = (error) => {
        if (answered) return;
        answered = true;
        callback(error);
      };
      const db = src.type === 'remote' ? src.db : dst.db;
      db.transaction = function (...args) {
        const transaction = IDBDatabase.prototype.transaction.apply(db, args);
        transaction.addEventListener('abort', () => {
          answer(transaction.error || new Error('the browser refused the store'));
        });
        return transaction;
      };
      try {
        reconcile.call(IDBFS, src, dst, answer);
      } finally {
        delete db.transaction;
      }
    };
  }

  function queueStore() {
    if (storeQueued) return;
    storeQueued = true;
    setTimeout(() => { storeQueued = false; storePlayerFiles(); }, 0);
  }

  function storePlayerFiles() {
    if (!restored) return;
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    Module.FS.syncfs(false, (error) => {
      storing = false;
      page.stores = (page.stores || 0) + 1;
      if (error && !quotaSaid) {
        quotaSaid = true;
        notice(english ? 'The browser keeps no more data for this page: scores and games are not kept.'
                       : 'Браузер больше не хранит данные этой страницы: очки и игры не сохраняются.');
      }
      if (storeAgain) {
        storeAgain = false;
        storePlayerFiles();
      }
    });
  }
  page.storePlayerFiles = storePlayerFiles;
  page.idle = () => !storing && !storeQueued && !storeAgain;

  // The locale as the desktop's variables give it: the browser's languages in order.
  function setLocale() {
    const languages = (navigator.languages || [navigator.language || '']).filter((l) => l);
    if (languages.length > 0) Module.ENV.LANGUAGE = languages.map((l) => l.replace('-', '_')).join(':');
  }

  page.preRun = [setLocale, restorePlayerFiles];

  // The service worker makes the page work offline once it has been visited.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }

  return page;
})();

var Module = {
  arguments: VorpyPage.arguments,
  preRun: VorpyPage.preRun.slice(),
  printErr: (text) => console.warn(text),
  onAbort: () => VorpyPage.gameEnded(1),
};
