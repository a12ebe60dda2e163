// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests stand on: the site served on 127.0.0.1 by python's http.server,
// Debian's chromium through playwright-core, the headless game's screenshots for the same
// scripts, PNG pictures and the canvas as rows of 0xRRGGBB pixels, and checks that are
// counted and reported instead of stopping at the first.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const results = { passed: 0, failed: 0 };

function check(name, ok, detail) {
  if (ok) {
    results.passed++;
    console.log('ok   ' + name + (detail === undefined ? '' : ' (' + detail + ')'));
  } else {
    results.failed++;
    console.log('FAIL ' + name + (detail === undefined ? '' : ': ' + detail));
  }
  return ok;
}

// Serves a folder on a free port of 127.0.0.1 until stop(), which ends the server by its PID.
async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
                       { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    server.on('exit', () => reject(new Error('the server ended: ' + text)));
  });
  server.stderr.resume();
  return {
    url: 'http://127.0.0.1:' + port + '/',
    stop: () => { try { process.kill(server.pid); } catch (e) { /* gone already */ } },
  };
}

// Chromium as Debian installs it; the autoplay rule held as a desktop browser holds it.
const browserArgs = ['--autoplay-policy=document-user-activation-required', '--no-sandbox'];
function launch(options) {
  return chromium.launch(Object.assign({ executablePath: '/usr/bin/chromium', args: browserArgs },
                                       options || {}));
}
function launchKeeping(userDataDir, contextOptions) {
  return chromium.launchPersistentContext(userDataDir, Object.assign(
    { executablePath: '/usr/bin/chromium', args: browserArgs }, contextOptions || {}));
}

// Debian's chromium started without playwright and driven through the DevTools protocol on
// a pipe. Playwright keeps every page it drives visible and focused (its focus emulation
// holds the page as if captured), so a page put behind another tab or in a minimised
// window, hidden or blurred as a player's would be, needs a browser of its own.
// send(method, params, sessionId) answers the command's result; close() ends the browser.
function launchBare() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorpy-bare-'));
  const browser = spawn('/usr/bin/chromium',
                        ['--headless', '--remote-debugging-pipe', '--user-data-dir=' + profile,
                         ...browserArgs, 'about:blank'],
                        { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
  const waiting = new Map();
  let lastId = 0, buffered = '';
  fromBrowser.setEncoding('utf8');
  fromBrowser.on('data', (chunk) => {
    buffered += chunk;
    for (let end = buffered.indexOf('\0'); end >= 0; end = buffered.indexOf('\0')) {
      const answer = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      const waiter = waiting.get(answer.id);
      if (!waiter) continue;
      waiting.delete(answer.id);
      if (answer.error) waiter.reject(new Error(waiter.method + ': ' + answer.error.message));
      else waiter.resolve(answer.result);
    }
  });
  const send = (method, params, sessionId) => new Promise((resolve, reject) => {
    const id = ++lastId;
    waiting.set(id, { method, resolve, reject });
    toBrowser.write(JSON.stringify({ id, method, params: params || {}, sessionId }) + '\0');
  });
  const ended = new Promise((resolve) => browser.on('exit', resolve));
  const close = async () => {
    send('Browser.close').catch(() => {});
    const timer = setTimeout(() => browser.kill(), 5000);
    await ended;
    clearTimeout(timer);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return { send, close };
}

// Waits until a function of the page returns true; polled through evaluate, which the
// page's Content-Security-Policy allows where playwright's own waiting would need eval.
async function waitFor(page, fn, arg, timeout) {
  const end = Date.now() + (timeout || 30000);
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return;
    if (Date.now() > end) throw new Error('waited in vain for ' + fn);
    await page.waitForTimeout(50);
  }
}

// Opens the page and waits for the game's first frame on its canvas.
async function openGame(page, url) {
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(url);
  await waitFor(page, () => window.VorpyPage && VorpyPage.presents > 0, null, 30000);
}

// The headless game on a copy of the data folder, with some files replaced: its JSON dumps and the folder, where its
// screenshots are.
const headlessFolders = [];
process.on('exit', () => {
  for (const folder of headlessFolders) fs.rmSync(folder, { recursive: true, force: true });
});

function headless(gameFolder, vorpy, script, args, files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorpy-browser-'));
  headlessFolders.push(folder);
  fs.cpSync(gameFolder, folder, { recursive: true });
  for (const [name, bytes] of Object.entries(files || {})) fs.writeFileSync(path.join(folder, name), bytes);
  fs.writeFileSync(path.join(folder, 'script.txt'), script);
  const run = spawnSync(vorpy, ['--headless', ...args, '--script', 'script.txt'],
                        { cwd: folder, encoding: 'utf8', env: Object.assign({}, process.env, { LANG: 'C.UTF-8', LANGUAGE: '' }) });
  if (run.status !== 0) throw new Error('headless game: ' + run.stderr);
  const dumps = run.stdout.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  return { folder, dumps, picture: (name) => readPng(path.join(folder, name)) };
}

// An 8-bit RGB or RGBA PNG, not interlaced, as 0xRRGGBB pixels.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const parts = [];
  while (at < bytes.length) {
    const size = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + size);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(file + ': not an 8-bit flat PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(file + ': colour type ' + body[9]);
    } else if (type === 'IDAT') {
      parts.push(body);
    }
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < width * height; i++) {
    pixels[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
  }
  return { width, height, pixels };
}

// The canvas's backing pixels as 0xRRGGBB.
async function canvasPicture(page) {
  const shot = await page.evaluate(() => {
    const canvas = document.getElementById('board');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, rgba: btoa(text) };
  });
  const rgba = Buffer.from(shot.rgba, 'base64');
  const pixels = new Uint32Array(shot.width * shot.height);
  for (let i = 0; i < pixels.length; i++) {
    pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  }
  return { width: shot.width, height: shot.height, pixels };
}

// The pixels of a rectangle where two pictures differ, and the largest difference of one
// colour channel among them.
function differing(a, b, left, top, right, bottom) {
  let count = 0, largest = 0;
  for (let y = top; y < bottom; y++) {
    for (let x = left; x < right; x++) {
      const p = a.pixels[y * a.width + x], q = b.pixels[y * b.width + x];
      if (p === q) continue;
      count++;
      for (let shift = 0; shift <= 16; shift += 8) {
        largest = Math.max(largest, Math.abs(((p >> shift) & 0xff) - ((q >> shift) & 0xff)));
      }
    }
  }
  return { count, largest };
}

// Where a game pixel is on the page, for real mouse and touch events: its centre.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('board');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / canvas.width };
  });
  return [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
}

// Reads the page through the DevTools protocol without a user gesture, so that reading the
// sound's state does not unlock it.
async function evaluateWithoutGesture(page, expression) {
  const session = await page.context().newCDPSession(page);
  const answer = await session.send('Runtime.evaluate',
                                    { expression, returnByValue: true, userGesture: false });
  await session.detach();
  return answer.result.value;
}

module.exports = {
  results, check, waitFor, serve, launch, launchKeeping, launchBare, openGame, headless, readPng, canvasPicture,
  differing, pagePoint, evaluateWithoutGesture,
};
