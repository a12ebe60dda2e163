// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web build in Debian's chromium, by real mouse, touch and key events: its canvas
// against the headless game's framebuffer for the same clicks and seed, the page's title,
// the player's files across reloads and browser restarts, a corrupt stored file, sound only
// after the first gesture, the data in parts (a press made before the later part came, the
// music's waves written back byte for byte, names of every sort of character), an offline
// reload, a phone played by taps, the page's message boxes, the page out of sight or out of
// focus, and a full storage quota.
// Usage: node browser_test.js SITE_FOLDER GAME_FOLDER VORPY_BINARY [PART...]
// (the parts are the names of the functions main runs, all of them when none is named)
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const t = require('./support.js');

const [site, gameFolder, vorpy, ...onlyParts] = process.argv.slice(2);
const cellW = 36, cellH = 48;
const boardW = 648, boardH = 528;

// FreeType built for wasm32, whose long is 32 bits, rounds a few glyph edges one coverage
// level differently from the desktop's: a text screen may differ in this many pixels, each
// by at most this much in a colour channel.
const glyphPixels = 40;
const glyphLevel = 8;

function sameWithinGlyphs(name, expected, shown, rect) {
  const [l, tp, r, b] = rect || [0, 0, boardW, boardH];
  const d = t.differing(expected, shown, l, tp, r, b);
  return t.check(name, d.count <= glyphPixels && d.largest <= glyphLevel,
                 d.count + ' pixels differ, by up to ' + d.largest);
}

// The border cells of the menus and the score table flicker with random faces.
function animatedBorderCell(column, row) {
  return (column === 1 || column === 16) && row >= 2 && row <= 8;
}
function sameMenu(name, expected, shown) {
  let count = 0, largest = 0;
  for (let column = 0; column < 18; column++) {
    for (let row = 0; row < 11; row++) {
      if (animatedBorderCell(column, row)) continue;
      const d = t.differing(expected, shown, column * cellW, row * cellH, (column + 1) * cellW,
                            (row + 1) * cellH);
      count += d.count;
      largest = Math.max(largest, d.largest);
    }
  }
  return t.check(name, count <= glyphPixels && largest <= glyphLevel,
                 count + ' pixels differ, by up to ' + largest);
}

// The play screen: the ring, the button and the panel, and the tile plate's top strip in
// every cell, whatever the faces the random draws gave.
function samePlay(name, expected, shown) {
  const rects = [[0, 0, boardW, cellH], [0, 10 * cellH, boardW, boardH], [0, 0, cellW, boardH],
                 [17 * cellW, 0, boardW, boardH]];
  for (let column = 1; column <= 16; column++) {
    for (let row = 1; row <= 9; row++) {
      rects.push([column * cellW + 10, row * cellH + 1, column * cellW + 26, row * cellH + 3]);
    }
  }
  let count = 0, largest = 0;
  for (const [l, tp, r, b] of rects) {
    const d = t.differing(expected, shown, l, tp, r, b);
    count += d.count;
    largest = Math.max(largest, d.largest);
  }
  return t.check(name, count <= glyphPixels && largest <= glyphLevel,
                 count + ' pixels differ, by up to ' + largest);
}

// The cells framed by the hint's red outline.
function outlinedCells(picture) {
  const cells = [];
  for (let column = 1; column <= 16; column++) {
    for (let row = 1; row <= 9; row++) {
      let red = 0;
      for (let x = column * cellW; x < (column + 1) * cellW; x++) {
        const p = picture.pixels[row * cellH * picture.width + x];
        if (((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) < 60 && (p & 0xff) < 60) red++;
      }
      if (red > cellW / 2) cells.push([column, row]);
    }
  }
  return cells;
}

function centre(dump, menu, item) {
  return dump.item_centres[menu][item - 1];
}

async function click(page, [x, y]) {
  const [px, py] = await t.pagePoint(page, x, y);
  await page.mouse.click(px, py);
}

async function settle(page, ms) {
  await page.waitForTimeout(ms || 300);
}

// The pointer over a game pixel, where it lights no item, then a moment for the frame.
async function pointAt(page, [x, y]) {
  const [px, py] = await t.pagePoint(page, x, y);
  await page.mouse.move(px, py);
  await settle(page);
}

async function escape(page) {
  await page.keyboard.down('Escape');
  await settle(page, 200);
  await page.keyboard.up('Escape');
  await settle(page);
}

async function playing(page) {
  await t.waitFor(page, () => /\(\D*\d+/.test(document.title), null, 10000);
}

// A new game ended at once from the pause menu, which brings the name entry: in the headless
// game's script, and in the page.
function nameEntryScript(newGame, endGame, name) {
  return 'frames 2\nclick ' + newGame.join(' ') + '\nframes 3\nescape down\nframes 2\n' +
         'escape up\nframes 2\nclick ' + endGame.join(' ') + '\nframes 3\ntype ' + name +
         '\nframes 20\nscreenshot name.png\n';
}
async function toNameEntry(page, newGame, endGame) {
  await click(page, newGame);
  await playing(page);
  await escape(page);
  await click(page, endGame);
  await settle(page);
}

// Waits until the page has stored the player's files in IndexedDB.
async function stored(page) {
  await settle(page, 100);
  await t.waitFor(page, () => VorpyPage.idle(), null, 10000);
}

// From the main menu: a new game, ended at once from the pause menu, its score kept under
// the name typed, then back to the main menu.
async function scoreAGame(page, [newGame, endGame], name) {
  await toNameEntry(page, newGame, endGame);
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
  await settle(page);
  await click(page, [324, 100]);
  await escape(page);
}

async function screens(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const training = centre(probe, 'main', 4), start = centre(probe, 'back', 8);
  const newGame = centre(probe, 'main', 3);
  const clickLine = ([x, y]) => 'click ' + x + ' ' + y + '\n';
  const reference = t.headless(gameFolder, vorpy,
    'frames 3\nscreenshot menu.png\n' + clickLine(training) + 'frames 3\nscreenshot rules.png\n' +
    clickLine(start) + 'frames 3\nscreenshot training.png\nescape down\nframes 2\nescape up\n' +
    'frames 2\n' + clickLine(start) + 'frames 3\n' + clickLine(newGame) +
    'frames 3\nscreenshot play.png\ndump\nescape down\nframes 2\nescape up\nframes 2\n' +
    'screenshot pause.png\n', ['--seed', '7']);
  const english = t.headless(gameFolder, vorpy, 'frames 3\nscreenshot menu_en.png\n',
                             ['--seed', '7', '--language', 'en']);

  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  const page = await context.newPage();
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await settle(page);
  sameMenu('main menu', reference.picture('menu.png'), await t.canvasPicture(page));
  t.check('the title before a game', /^Ворпы 1\.25$/.test(await page.title()), await page.title());
  await click(page, training);
  await settle(page);
  sameWithinGlyphs('rules', reference.picture('rules.png'), await t.canvasPicture(page));
  await click(page, start);
  await settle(page);
  // The training board's faces are drawn at random: the rows above and below it.
  const trainingShown = await t.canvasPicture(page);
  sameWithinGlyphs('training board, above', reference.picture('training.png'), trainingShown,
                   [0, 0, boardW, 140]);
  sameWithinGlyphs('training board, below', reference.picture('training.png'), trainingShown,
                   [0, 244, boardW, boardH]);
  await page.keyboard.down('Escape');
  await settle(page, 200);
  await page.keyboard.up('Escape');
  await settle(page);
  await click(page, start);
  await settle(page);
  await click(page, newGame);
  await t.waitFor(page, () => /\(\D*\d+/.test(document.title));
  samePlay('play', reference.picture('play.png'), await t.canvasPicture(page));
  const title = await page.title();
  const pairs = /^Ворпы 1\.25 \(\D*(\d+)/.exec(title);
  t.check('the title names the open pairs', pairs !== null && Number(pairs[1]) > 0, title);

  // H asks for a hint, its prompt opened with "yes" lit; Enter pays for it: two cells
  // outlined in red.
  await page.keyboard.press('h');
  await settle(page, 200);
  await page.keyboard.press('Enter');
  await settle(page);
  const hinted = outlinedCells(await t.canvasPicture(page));
  t.check('the hint outlines two cells', hinted.length === 2, JSON.stringify(hinted));
  if (hinted.length === 2) {
    const before = await t.canvasPicture(page);
    await click(page, [hinted[0][0] * cellW + cellW / 2, hinted[0][1] * cellH + cellH / 2]);
    await click(page, [hinted[1][0] * cellW + cellW / 2, hinted[1][1] * cellH + cellH / 2]);
    const withPath = await t.canvasPicture(page);
    const changed = t.differing(before, withPath, cellW, cellH, 17 * cellW, 10 * cellH).count;
    t.check('the removal draws its path at once', changed > 200, changed + ' pixels changed');
    await settle(page, 1500);
    const after = await t.canvasPicture(page);
    const gone = hinted.filter(([c, r]) => t.differing(before, after, c * cellW + 10, r * cellH + 1,
                                                       c * cellW + 26, r * cellH + 3).count > 0);
    t.check('the removed pair leaves its cells', gone.length === 2, JSON.stringify(gone));
    t.check('the title names the open pairs after the removal',
            /^Ворпы 1\.25 \(\D*\d+/.test(await page.title()), await page.title());
  }
  // The pointer where the headless game's last click left it, over the pause menu.
  const [nx, ny] = await t.pagePoint(page, newGame[0], newGame[1]);
  await page.mouse.move(nx, ny);
  await page.keyboard.down('Escape');
  await settle(page, 200);
  await page.keyboard.up('Escape');
  await settle(page);
  sameMenu('pause menu', reference.picture('pause.png'), await t.canvasPicture(page));
  await context.close();

  const englishPage = await browser.newPage({ viewport: { width: 800, height: 640 } });
  await t.openGame(englishPage, server.url + '?seed=7&lang=en');
  await settle(englishPage);
  sameMenu('English main menu', english.picture('menu_en.png'),
           await t.canvasPicture(englishPage));
  t.check('the English title', (await englishPage.title()) === 'Vorpy 1.25',
          await englishPage.title());
  await browser.close();
}

// The player's files: a game under way kept across a reload and across a browser restart,
// the score table kept, and stored files that cannot be read taken as none.
async function files(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3), scores = centre(probe, 'main', 5);
  // Over a kept game the main menu's first place resumes it.
  const resume = centre(probe, 'main', 3), endGame = centre(probe, 'continue', 5);
  const goOn = centre(probe, 'continue', 3);
  const nowhere = [324, 100];
  // The score table's rows come in over a moment: the picture is taken after a second.
  const showScores = 'frames 2\nclick ' + scores.join(' ') + '\nframes 3\nmove ' +
                     nowhere.join(' ') + '\nrun 1000\nscreenshot scores.png\n';
  // The score table's rows are spaced by the screen's height: the browser's is the one
  // the headless game is given.
  const viewport = { viewport: { width: 800, height: 640 }, screen: { width: 1280, height: 720 } };
  const reference = t.headless(gameFolder, vorpy, 'frames 2\nscreenshot menu.png\n' + showScores,
                               ['--seed', '7', '--screen-height', '720']);
  // The name entry of a game ended from the pause menu, the name typed.
  const naming = t.headless(gameFolder, vorpy, nameEntryScript(newGame, endGame, 'Tester'),
                            ['--seed', '7']);
  const corruptScores = Buffer.from([0xff, 0, 7, 0x13, 0x80]);
  const corrupt = t.headless(gameFolder, vorpy, showScores,
                             ['--seed', '7', '--screen-height', '720'], { 'score.sco': corruptScores });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorpy-profile-'));
  const url = server.url + '?seed=7&lang=ru';
  const open = async () => {
    const context = await t.launchKeeping(profile, viewport);
    const page = context.pages()[0] || await context.newPage();
    await t.openGame(page, url);
    await settle(page);
    return [context, page];
  };

  // The main menu's first item resumes the kept game in the pause menu; play goes on there.
  const expectResumed = async (page, name) => {
    await click(page, resume);
    await settle(page);
    await click(page, goOn);
    await settle(page);
    t.check(name, /\(\D*\d+/.test(await page.title()), await page.title());
  };

  let [context, page] = await open();
  await click(page, newGame);
  await playing(page);
  // Reloaded in play: the game is kept and the main menu offers it.
  await page.reload();
  await t.waitFor(page, () => window.VorpyPage && VorpyPage.presents > 0);
  await settle(page);
  t.check('a reload leaves the main menu', !/\(\D*\d+/.test(await page.title()), await page.title());
  await expectResumed(page, 'the game kept at the reload is resumed');
  await stored(page);
  await context.close();

  [context, page] = await open();
  await expectResumed(page, 'the kept game outlives a browser restart');
  // Ended from the pause menu with its score: the name typed on the keyboard.
  await escape(page);
  await click(page, endGame);
  await settle(page);
  const entry = await t.canvasPicture(page);
  await page.keyboard.type('Tester');
  await settle(page, 100);
  const named = await t.canvasPicture(page);
  t.check('the typed name shows', t.differing(entry, named, 0, 0, boardW, boardH).count > 50);
  sameMenu('name entry', naming.picture('name.png'), named);
  await page.keyboard.press('Enter');
  await pointAt(page, nowhere);
  await settle(page, 1000);
  const table = await t.canvasPicture(page);
  t.check('the score table takes the new name',
          t.differing(reference.picture('scores.png'), table, 0, 0, boardW, boardH).count > 100);
  await stored(page);
  await context.close();

  [context, page] = await open();
  await click(page, scores);
  await pointAt(page, nowhere);
  await settle(page, 1000);
  // The rows of the table; the item under them is lit by how the screen was reached.
  sameWithinGlyphs('the score table outlives a browser restart', table,
                   await t.canvasPicture(page), [2 * cellW, 2 * cellH, 16 * cellW, 9 * cellH]);

  // Files that are no score table and no game: read as the headless game reads them.
  await page.evaluate((bytes) => {
    Module.FS.writeFile('/vorpy/player/score.sco', new Uint8Array(bytes));
    Module.FS.writeFile('/vorpy/player/game.sav', 'not a game\n');
    VorpyPage.storePlayerFiles();
  }, Array.from(corruptScores));
  await stored(page);
  await page.reload();
  await t.waitFor(page, () => window.VorpyPage && VorpyPage.presents > 0);
  await settle(page);
  sameMenu('a corrupt game file offers no game', reference.picture('menu.png'),
           await t.canvasPicture(page));
  await click(page, scores);
  await pointAt(page, nowhere);
  await settle(page, 1000);
  sameWithinGlyphs('a corrupt score file is read as the headless game reads it',
                   corrupt.picture('scores.png'), await t.canvasPicture(page),
                   [2 * cellW, 2 * cellH, 16 * cellW, 9 * cellH]);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Sound: none before the player's first gesture, as the browser's autoplay rule wants, sound
// after a click, and none after M. Read without a gesture of the test's own.
async function sound(server) {
  const browser = await t.launch();
  const page = await browser.newPage({ viewport: { width: 800, height: 640 } });
  const state = () => t.evaluateWithoutGesture(page, 'VorpyPage.sound.state()');
  await page.goto(server.url + '?seed=7&lang=ru');
  for (let i = 0; i < 300; i++) {
    if (await t.evaluateWithoutGesture(page, 'window.VorpyPage && VorpyPage.presents > 0')) break;
    await page.waitForTimeout(100);
  }
  await settle(page, 1000);
  const before = await state();
  t.check('no sound before the first gesture', before.context !== 'running',
          JSON.stringify(before));
  const [x, y] = await t.pagePoint(page, 324, 20);
  await page.mouse.click(x, y);
  await settle(page, 500);
  const after = await state();
  t.check('sound after the first click', after.context === 'running' && after.sounding > 0,
          JSON.stringify(after));
  await page.keyboard.press('m');
  await settle(page, 500);
  const muted = await state();
  t.check('M silences the sound', muted.sounding === 0, JSON.stringify(muted));
  // The music came as FLAC and is written back as the very bytes of the data folder's waves.
  await t.waitFor(page, () => VorpyPage.musicArrived === true, null, 30000);
  const digests = await page.evaluate(async () => {
    const names = Module.FS.readdir('/vorpy/data/sound').filter((n) => n.endsWith('.wav')).sort();
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const name of names) {
      out[name] = hex(await crypto.subtle.digest('SHA-256', Module.FS.readFile('/vorpy/data/sound/' + name)));
    }
    return out;
  });
  const expected = {};
  for (const name of fs.readdirSync(path.join(gameFolder, 'sound')).filter((n) => n.endsWith('.wav')).sort()) {
    expected[name] = crypto.createHash('sha256').update(fs.readFileSync(path.join(gameFolder, 'sound', name))).digest('hex');
  }
  t.check('the music is written back as the waves\' own bytes',
          Object.keys(expected).length > 0 && JSON.stringify(digests) === JSON.stringify(expected),
          JSON.stringify(digests));
  // The music's files came after the first frame.
  const timing = await t.evaluateWithoutGesture(page, `({ arrived: !!VorpyPage.musicArrived,
    frame: VorpyPage.firstFrameAt,
    music: (performance.getEntriesByName(new URL('vorpy-music.data', location).href)[0] || {}).startTime })`);
  t.check('the music comes after the first frame', timing.arrived && timing.music > timing.frame,
          JSON.stringify(timing));
  await browser.close();
}

// The data in parts: a press made before the other screens' pictures have come waits for
// them and then does what it does at once in the headless game, in Russian and in English;
// no file of the other language's set is asked for.
async function dataInParts(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3), training = centre(probe, 'main', 4);
  const cases = [
    { lang: 'ru', held: 'vorpy-rest.data', item: newGame, screen: 'play', same: samePlay,
      unasked: ['vorpy-english.data', 'vorpy-rest-english.data'] },
    { lang: 'en', held: 'vorpy-rest-english.data', item: training, screen: 'rules',
      same: sameWithinGlyphs, unasked: [] },
  ];
  const browser = await t.launch();
  for (const c of cases) {
    const reference = t.headless(gameFolder, vorpy, 'frames 3\nclick ' + c.item.join(' ') +
                                 '\nframes 3\nscreenshot shown.png\n', ['--seed', '7', '--language', c.lang]);
    // No service worker, which would answer for the files from its own cache.
    const context = await browser.newContext({ viewport: { width: 800, height: 640 },
                                               serviceWorkers: 'block' });
    const page = await context.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname.slice(1)));
    let release = null;
    const released = new Promise((resolve) => { release = resolve; });
    await page.route('**/' + c.held, async (route) => {
      await released;
      await route.continue();
    });
    await t.openGame(page, server.url + '?seed=7&lang=' + c.lang);
    await click(page, c.item);
    await settle(page, 500);
    const waiting = await page.evaluate(() => ({ rest: !!VorpyPage.restArrived, title: document.title }));
    t.check(c.lang + ': a press waits for the rest of the data', !waiting.rest &&
            !/\(/.test(waiting.title) && asked.includes(c.held), JSON.stringify(waiting));
    release();
    await t.waitFor(page, () => VorpyPage.restArrived);
    await settle(page);
    c.same(c.lang + ': the press made before the rest came shows the ' + c.screen,
           reference.picture('shown.png'), await t.canvasPicture(page));
    const unasked = c.unasked.filter((name) => asked.includes(name));
    t.check(c.lang + ': the other language\'s files are not asked for', unasked.length === 0,
            unasked.join(' '));
    await context.close();
  }
  await browser.close();
}

// The faces the page ships hold every character a player can type (Windows-1251's): names of
// its rarer characters drawn as the headless game draws them with the installed faces.
async function typedNames(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3), endGame = centre(probe, 'continue', 5);
  const names = ['ЂЃ‚ѓ„…†‡€‰Љ‹Њ', 'ЌЋЏђ‘’“”•–—™љ', '›њќћџЎўЈ¤Ґ¦§Ё', '©Є«¬®Ї°±Ііґµ¶',
                 '·ё№є»јЅѕї@~{}'];
  const browser = await t.launch();
  for (const name of names) {
    const naming = t.headless(gameFolder, vorpy, nameEntryScript(newGame, endGame, name),
                              ['--seed', '7']);
    const page = await browser.newPage({ viewport: { width: 800, height: 640 } });
    await t.openGame(page, server.url + '?seed=7&lang=ru');
    await toNameEntry(page, newGame, endGame);
    await page.keyboard.insertText(name);
    await settle(page, 200);
    sameMenu('the name ' + name, naming.picture('name.png'), await t.canvasPicture(page));
    await page.close();
  }
  await browser.close();
}

async function tap(page, [x, y]) {
  const [px, py] = await t.pagePoint(page, x, y);
  await page.touchscreen.tap(px, py);
  await settle(page);
}

// A phone, by taps alone: the board fits the screen upright and sideways, a pair found by
// the hint is removed, and the name entry brings up the on-screen keyboard.
async function phone(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3), hint = centre(probe, 'continue', 4);
  const show = centre(probe, 'help', 4), endGame = centre(probe, 'continue', 5);
  const menuButton = [80, 22];
  const browser = await t.launch();
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const which = width < height ? 'upright' : 'sideways';
    const context = await browser.newContext({ viewport: { width, height }, hasTouch: true,
                                               isMobile: true, deviceScaleFactor: 3 });
    const page = await context.newPage();
    await t.openGame(page, server.url + '?seed=7&lang=ru');
    const box = await page.evaluate(() => {
      const r = document.getElementById('board').getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
    });
    t.check('the board fits the phone ' + which, box.left >= 0 && box.top >= 0 &&
            box.right <= width + 0.5 && box.bottom <= height + 0.5 &&
            box.width >= Math.min(width, height * boardW / boardH) - 1, JSON.stringify(box));
    await tap(page, newGame);
    await t.waitFor(page, () => /\(\D*\d+/.test(document.title), null, 10000);
    await tap(page, menuButton);
    if (which === 'upright') {
      await tap(page, hint);
      await tap(page, show);
      const hinted = outlinedCells(await t.canvasPicture(page));
      t.check('a tapped hint outlines two cells', hinted.length === 2, JSON.stringify(hinted));
      if (hinted.length === 2) {
        const before = await t.canvasPicture(page);
        for (const [c, r] of hinted) await tap(page, [c * cellW + cellW / 2, r * cellH + cellH / 2]);
        await settle(page, 1200);
        const after = await t.canvasPicture(page);
        const gone = hinted.filter(([c, r]) => t.differing(before, after, c * cellW + 10,
          r * cellH + 1, c * cellW + 26, r * cellH + 3).count > 0);
        t.check('two taps remove the pair', gone.length === 2, JSON.stringify(gone));
      }
    } else {
      await tap(page, endGame);
      const focused = await page.evaluate(() => document.activeElement &&
                                                document.activeElement.id);
      t.check('the name entry brings up the keyboard', focused === 'typing', focused);
      const entry = await t.canvasPicture(page);
      await page.keyboard.insertText('Ира');
      await settle(page, 200);
      t.check('the on-screen keyboard types the name',
              t.differing(entry, await t.canvasPicture(page), 0, 0, boardW, boardH).count > 50);
      await page.keyboard.press('Enter');
      await settle(page);
      const left = await page.evaluate(() => document.activeElement &&
                                             document.activeElement.id);
      t.check('the keyboard goes with the name entry', left !== 'typing', left);
    }
    await context.close();
  }
  await browser.close();
}

// Offline and installable: after one visit the page loads and plays with the network off,
// the browser finds nothing missing to install it, and the site's own strict
// Content-Security-Policy refuses nothing it loads.
async function offline(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorpy-profile-'));
  const context = await t.launchKeeping(profile, { viewport: { width: 800, height: 640 } });
  const page = context.pages()[0] || await context.newPage();
  const refused = [];
  page.on('console', (m) => {
    if (/Content Security Policy|Refused to/.test(m.text())) refused.push(m.text());
  });
  const outside = [];
  page.on('request', (r) => { if (!r.url().startsWith(server.url)) outside.push(r.url()); });
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await t.waitFor(page, () => navigator.serviceWorker.controller !== null, null, 20000);
  const session = await context.newCDPSession(page);
  const installability = await session.send('Page.getInstallabilityErrors');
  t.check('installable', installability.installabilityErrors.length === 0,
          JSON.stringify(installability.installabilityErrors));
  await session.detach();
  await context.setOffline(true);
  await page.reload();
  await t.waitFor(page, () => window.VorpyPage && VorpyPage.presents > 0, null, 20000);
  await settle(page);
  await click(page, newGame);
  let played = true;
  await playing(page).catch(() => { played = false; });
  t.check('an offline reload plays', played, await page.title());
  t.check('nothing refused by the Content-Security-Policy', refused.length === 0,
          refused.join(' | '));
  t.check('nothing asked of another origin', outside.length === 0, outside.join(' '));
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// The language: ?lang= names it, else the browser's languages choose it as the locale's
// variables do on the desktop (Russian for Russian, English for any other).
async function languages(server) {
  const browser = await t.launch();
  const cases = [
    { locale: 'ru-RU', query: '', title: 'Ворпы 1.25' },
    { locale: 'de-DE', query: '', title: 'Vorpy 1.25' },
    { locale: 'en-GB', query: '', title: 'Vorpy 1.25' },
    { locale: 'de-DE', query: '?lang=ru', title: 'Ворпы 1.25' },
    { locale: 'ru-RU', query: '?lang=en', title: 'Vorpy 1.25' },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ locale: c.locale });
    const page = await context.newPage();
    await t.openGame(page, server.url + c.query);
    t.check('the language of ' + c.locale + ' ' + c.query, (await page.title()) === c.title,
            await page.title());
    await context.close();
  }
  await browser.close();
}

// What the page's message box shows, and whether the game has put anything on its canvas.
async function boxState(page) {
  return page.evaluate(() => ({
    open: document.getElementById('message').open,
    caption: document.getElementById('message-caption').textContent,
    text: document.getElementById('message-text').textContent,
    presents: VorpyPage.presents || 0,
    offered: !document.getElementById('ended').hidden,
  }));
}

// The message boxes are the page's own modal dialog, the game held until the OK: the
// April-1st notice comes before the first frame, the game puts nothing on the canvas and
// takes no click or key while it is open, and after each way of saying OK it goes on from
// its main menu. The box fits a phone. Then "Выход" ends the game and the page offers to
// start again.
async function messageBoxes(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const quit = centre(probe, 'main', 6), newGame = centre(probe, 'main', 3);
  const menu = t.headless(gameFolder, vorpy, 'frames 3\nscreenshot menu.png\n', ['--seed', '7']);
  const desktop = { viewport: { width: 800, height: 640 } };
  const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                  deviceScaleFactor: 3 };
  const ways = [
    { name: 'a click on OK', options: desktop, ok: (page) => page.click('#message-ok') },
    { name: 'Enter', options: desktop, ok: (page) => page.keyboard.press('Enter') },
    { name: 'Escape', options: desktop, ok: (page) => page.keyboard.press('Escape') },
    { name: 'a tap on OK', options: phone, ok: (page) => page.tap('#message-ok') },
  ];
  const browser = await t.launch();
  for (const way of ways) {
    const context = await browser.newContext(way.options);
    const page = await context.newPage();
    await page.clock.setFixedTime(new Date(2027, 3, 1, 12, 0, 0));
    const alerts = [], refused = [];
    page.on('dialog', async (dialog) => {
      alerts.push(dialog.message());
      await dialog.accept();
    });
    page.on('console', (m) => {
      if (/Content Security Policy|Refused to/.test(m.text())) refused.push(m.text());
    });
    await page.goto(server.url + '?seed=7&lang=ru');
    await t.waitFor(page, () => window.VorpyPage && VorpyPage.boxOpen());
    // What the player might do meanwhile: a click on the board's "Новая игра", M and H.
    await click(page, newGame);
    await page.keyboard.press('m');
    await page.keyboard.press('h');
    await settle(page, 1000);
    const held = await boxState(page);
    t.check('the April-1st notice is the page\'s dialog (' + way.name + ')', held.open &&
            held.caption === 'Внимание !!!' && held.text.includes('Вы изменили положение мыши') &&
            alerts.length === 0, JSON.stringify(held) + ' ' + alerts.join(' | '));
    t.check('the game stands still under the notice (' + way.name + ')', held.presents === 0,
            held.presents + ' presents');
    if (way.options === phone) {
      const fit = await page.evaluate(() => {
        const r = document.getElementById('message').getBoundingClientRect();
        const ok = document.getElementById('message-ok').getBoundingClientRect();
        const size = parseFloat(getComputedStyle(document.getElementById('message-text')).fontSize);
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, okHeight: ok.height,
                 size, width: innerWidth, height: innerHeight };
      });
      t.check('the notice fits the phone, its text and OK a finger\'s size', fit.left >= 0 &&
              fit.right <= fit.width && fit.top >= 0 && fit.bottom <= fit.height &&
              fit.size >= 16 && fit.okHeight >= 40, JSON.stringify(fit));
    }
    await way.ok(page);
    await t.waitFor(page, () => VorpyPage.presents > 0, null, 5000).catch(() => {});
    await settle(page);
    const after = await boxState(page);
    t.check('after ' + way.name + ' the game goes on', !after.open && after.presents > 0,
            JSON.stringify(after));
    // Nothing of what was pressed under the box reached the game: the main menu as the
    // headless game shows it, in a title of no game.
    if (way.options === desktop) {
      sameMenu('the main menu after ' + way.name, menu.picture('menu.png'),
               await t.canvasPicture(page));
      t.check('no game started under the notice (' + way.name + ')',
              !/\(\D*\d+/.test(await page.title()), await page.title());
    }
    t.check('nothing refused by the Content-Security-Policy (' + way.name + ')',
            refused.length === 0, refused.join(' | '));
    if (way === ways[0]) {
      await click(page, quit);
      await settle(page);
      const offer = await page.evaluate(() => ({
        shown: !document.getElementById('ended').hidden,
        text: document.getElementById('again').textContent }));
      t.check('"Выход" ends the game and the page offers another', offer.shown &&
              offer.text === 'Играть снова', JSON.stringify(offer));
      await page.click('#again');
      await t.waitFor(page, () => window.VorpyPage && VorpyPage.boxOpen() &&
                                  document.getElementById('ended').hidden);
      await page.keyboard.press('Enter');
      await t.waitFor(page, () => VorpyPage.presents > 0);
      t.check('the page starts again', true);
    }
    await context.close();
  }
  await browser.close();
}

// A fatal error's box: a main menu file of the player's without its colours stops the game
// at its start. The box stays until its OK, the game ended under it; after the OK the page
// offers to start again, and the game takes nothing more.
async function fatalBox(server) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorpy-profile-'));
  const context = await t.launchKeeping(profile, { viewport: { width: 800, height: 640 } });
  const page = context.pages()[0] || await context.newPage();
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await page.evaluate(() => {
    Module.FS.mkdir('/vorpy/player/menu');
    Module.FS.writeFile('/vorpy/player/menu/mainmenu.menu', 'no colours\r\n');
    VorpyPage.storePlayerFiles();
  });
  await stored(page);
  await page.reload();
  await t.waitFor(page, () => window.VorpyPage && VorpyPage.boxOpen());
  await settle(page, 1000);
  const held = await boxState(page);
  t.check('a fatal error is the page\'s dialog and stays', held.open &&
          held.caption === 'Фатальная ошибка' && held.text.includes('red') && !held.offered,
          JSON.stringify(held));
  await page.keyboard.press('Enter');
  await t.waitFor(page, () => !document.getElementById('ended').hidden, null, 5000).catch(() => {});
  const ended = await boxState(page);
  t.check('after its OK the game has ended and the page offers another', !ended.open &&
          ended.offered, JSON.stringify(ended));
  await click(page, [324, 264]);
  await page.keyboard.press('Enter');
  await settle(page, 500);
  const still = await boxState(page);
  t.check('the ended game takes nothing more', still.presents === ended.presents && !still.open,
          JSON.stringify(still));
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Counts what the page asks the browser for: animation frames and timers.
const countRequests = `(() => {
  window.vorpyRequests = 0;
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => { window.vorpyRequests++; return frame(callback); };
  const timer = window.setTimeout.bind(window);
  window.setTimeout = (...args) => { window.vorpyRequests++; return timer(...args); };
})();`;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the inactive page shows and asks for, through a probe of the page: state() (the
// page's visibility, focus, presents, requests and sources sounding) and taskSeconds() (the
// processor time of its main thread so far).
async function awayAndBack(way, probe) {
  await way.leave();
  // The one frame the game runs after it becomes inactive.
  await pause(500);
  const left = await probe.state();
  const task = await probe.taskSeconds();
  await pause(3000);
  const away = await probe.state();
  const busy = 1000 * (await probe.taskSeconds() - task);
  t.check('the game is inactive with ' + way.name, away.visibility ===
          (way.hidden ? 'hidden' : 'visible') && !away.focused && away.sounding === 0,
          JSON.stringify(away));
  t.check('no frame, no timer and nothing put in 3 s with ' + way.name,
          away.requests === left.requests && away.presents === left.presents && busy < 30,
          (away.requests - left.requests) + ' requests, ' + (away.presents - left.presents) +
          ' presents, ' + busy.toFixed(1) + ' ms of processor');
  await way.back();
  await pause(1000);
  const back = await probe.state();
  t.check('the game goes on after ' + way.name, back.visibility === 'visible' &&
          back.focused && back.presents > away.presents && back.requests > away.requests &&
          back.sounding > 0, JSON.stringify(back));
}

const inactiveState = `({ visibility: document.visibilityState, focused: document.hasFocus(),
  presents: VorpyPage.presents, requests: window.vorpyRequests,
  sounding: VorpyPage.sound.state().sounding })`;

// The page out of sight or out of focus is the game's window inactive, as a player's
// browser makes it: another tab brought to the front or the window minimised hides the page;
// another tab in front of a page kept visible (playwright's pages are) takes its focus only.
// Meanwhile the game asks the browser for no frame and no timer, puts nothing, costs next to
// no processor time and its music is paused; back in front, it goes on. The menu's music
// plays from a click where the main menu has no item.
async function inactive(server) {
  const bare = t.launchBare();
  try {
    const { targetId } = await bare.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await bare.send('Target.attachToTarget', { targetId, flatten: true });
    const page = (method, params) => bare.send(method, params, sessionId);
    const evaluate = async (expression) =>
      (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    const until = async (expression) => {
      const end = Date.now() + 20000;
      while (!(await evaluate(expression))) {
        if (Date.now() > end) throw new Error('waited in vain for ' + expression);
        await pause(50);
      }
    };
    await page('Page.enable');
    await page('Performance.enable', { timeDomain: 'threadTicks' });
    await page('Page.addScriptToEvaluateOnNewDocument', { source: countRequests });
    await page('Page.navigate', { url: server.url + '?seed=7&lang=ru' });
    await until('window.VorpyPage && VorpyPage.presents > 0');
    const [x, y] = await evaluate(`(() => {
      const r = document.getElementById('board').getBoundingClientRect();
      return [r.left + 324 * r.width / 648, r.top + 100 * r.height / 528]; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await page('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    }
    await until('VorpyPage.sound.state().sounding > 0');
    const probe = {
      state: () => evaluate(inactiveState),
      taskSeconds: async () => (await page('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value,
    };
    const { windowId } = await bare.send('Browser.getWindowForTarget', { targetId });
    let otherTab = null;
    await awayAndBack({ name: 'another tab in front', hidden: true,
      leave: async () => {
        otherTab = (await bare.send('Target.createTarget', { url: 'about:blank' })).targetId;
      },
      back: () => bare.send('Target.closeTarget', { targetId: otherTab }) }, probe);
    await awayAndBack({ name: 'the window minimised', hidden: true,
      leave: () => bare.send('Browser.setWindowBounds',
                             { windowId, bounds: { windowState: 'minimized' } }),
      back: () => bare.send('Browser.setWindowBounds',
                            { windowId, bounds: { windowState: 'normal' } }) }, probe);
  } finally {
    await bare.close();
  }

  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  await context.addInitScript({ content: countRequests });
  const page = await context.newPage();
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await click(page, [324, 100]);
  await t.waitFor(page, () => VorpyPage.sound.state().sounding > 0, null, 20000);
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable', { timeDomain: 'threadTicks' });
  // Without playwright's focus emulation the page's focus follows the browser's tabs.
  await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  const { targetInfo } = await session.send('Target.getTargetInfo');
  let otherTab = null;
  await awayAndBack({ name: 'another tab in front of a page kept visible', hidden: false,
    leave: async () => {
      otherTab = (await session.send('Target.createTarget', { url: 'about:blank',
        browserContextId: targetInfo.browserContextId })).targetId;
    },
    back: () => session.send('Target.activateTarget', { targetId: targetInfo.targetId }) }, {
    state: () => page.evaluate(inactiveState),
    taskSeconds: async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value,
  });
  await browser.close();
}

// A full storage quota (the DevTools protocol's override of the origin's quota, a byte):
// every store of the player's files fails. The page says once that nothing is kept, and the
// game plays on: M, a new game, a game ended and its name typed.
async function fullStorage(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3), endGame = centre(probe, 'continue', 5);
  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  // Every text the notice is given, shown or not.
  await context.addInitScript(() => {
    window.vorpyNotices = [];
    document.addEventListener('DOMContentLoaded', () => {
      const box = document.getElementById('notice');
      new MutationObserver(() => window.vorpyNotices.push(box.textContent))
        .observe(box, { childList: true });
    });
  });
  const page = await context.newPage();
  // Set before the page opens its database: one the page holds open keeps the quota it had.
  const session = await context.newCDPSession(page);
  await session.send('Storage.overrideQuotaForOrigin',
                     { origin: new URL(server.url).origin, quotaSize: 1 });
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await stored(page);
  const stores = () => page.evaluate(() => VorpyPage.stores || 0);
  const storesBefore = await stores();
  for (let i = 0; i < 2; i++) {
    await page.keyboard.press('m');
    await stored(page);
  }
  await scoreAGame(page, [newGame, endGame], 'Full');
  await stored(page);
  const notices = await page.evaluate(() => window.vorpyNotices);
  const tried = (await stores()) - storesBefore;
  t.check('a full quota is said once', notices.length === 1 &&
          notices[0].includes('очки и игры не сохраняются') && tried >= 3,
          tried + ' stores tried, notices: ' + JSON.stringify(notices));
  await click(page, newGame);
  let played = true;
  await playing(page).catch(() => { played = false; });
  t.check('the game plays on with a full quota', played, await page.title());
  await browser.close();
}

// A visit whose restore from IndexedDB fails plays on what it has but stores nothing: the
// next visit finds the player's files as they were.
async function failedRestore(server) {
  const probe = t.headless(gameFolder, vorpy, 'frames 2\ndump\n', ['--seed', '7']).dumps[0];
  const newGame = centre(probe, 'main', 3), scores = centre(probe, 'main', 5);
  const endGame = centre(probe, 'continue', 5);
  const nowhere = [324, 100];
  const table = [2 * cellW, 2 * cellH, 16 * cellW, 9 * cellH];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorpy-profile-'));
  const visit = async (restoreFails, name) => {
    const context = await t.launchKeeping(profile, { viewport: { width: 800, height: 640 } });
    if (restoreFails) {
      await context.addInitScript(() => {
        const open = IDBFactory.prototype.open;
        let refused = false;
        IDBFactory.prototype.open = function (...args) {
          if (!refused) {
            refused = true;
            throw new Error('IndexedDB refused once, for the test');
          }
          return open.apply(this, args);
        };
      });
    }
    const page = context.pages()[0] || await context.newPage();
    await t.openGame(page, server.url + '?seed=7&lang=ru');
    await settle(page);
    await scoreAGame(page, [newGame, endGame], name);
    await click(page, scores);
    await pointAt(page, nowhere);
    await settle(page, 1000);
    const shown = await t.canvasPicture(page);
    await settle(page, 500);
    await context.close();
    return shown;
  };
  const kept = await visit(false, 'First');
  const unkept = await visit(true, 'Second');
  t.check('a visit without its stored files keeps its own score in play',
          t.differing(kept, unkept, ...table).count > 100);
  const context = await t.launchKeeping(profile, { viewport: { width: 800, height: 640 } });
  const page = context.pages()[0] || await context.newPage();
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await settle(page);
  await click(page, scores);
  await pointAt(page, nowhere);
  await settle(page, 1000);
  sameWithinGlyphs('a failed restore writes nothing over the stored files', kept,
                   await t.canvasPicture(page), table);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// A game controller through the browser's Gamepad API, here a stand-in for the browser's
// list of pads: the D-pad moves through the main menu, A chooses, and B brings the pause
// menu, as on the desktop.
async function controller(server) {
  const browser = await t.launch();
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  await context.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard',
                       buttons, axes: [0, 0, 0, 0], timestamp: 0 };
    navigator.getGamepads = () => [window.testPad, null, null, null];
  });
  const page = await context.newPage();
  await t.openGame(page, server.url + '?seed=7&lang=ru');
  await settle(page);
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  const press = async (button) => {
    await page.evaluate((b) => { window.testPad.buttons[b].pressed = true; }, button);
    await settle(page, 150);
    await page.evaluate((b) => { window.testPad.buttons[b].pressed = false; }, button);
    await settle(page, 150);
  };
  for (let i = 0; i < 4; i++) await press(12);
  await press(0);
  let played = true;
  await playing(page).catch(() => { played = false; });
  t.check('the D-pad and A start a game', played, await page.title());
  const before = await t.canvasPicture(page);
  await press(1);
  await settle(page);
  t.check('B brings the pause menu',
          t.differing(before, await t.canvasPicture(page), 0, cellH, boardW, boardH).count > 5000);
  await browser.close();
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.log('FAIL no site in ' + site + ': scripts/web builds it');
    process.exit(1);
  }
  const server = await t.serve(site);
  const parts = [screens, files, sound, dataInParts, typedNames, phone, offline, languages,
                 messageBoxes, fatalBox, inactive, fullStorage, failedRestore, controller];
  try {
    for (const part of parts) {
      if (onlyParts.length === 0 || onlyParts.includes(part.name)) await part(server);
    }
  } catch (error) {
    t.check('the run', false, error.stack);
  } finally {
    server.stop();
  }
  console.log(t.results.passed + ' passed, ' + t.results.failed + ' failed');
  process.exit(t.results.failed === 0 ? 0 : 1);
}

main();
