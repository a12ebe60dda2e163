// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the page costs, in Debian's headless chromium on 127.0.0.1, RUNS times each: the
// bytes sent before the first frame and in all, as a static server sends them gzip-compressed
// (level 6), in Russian and in English; the time from navigation to the first frame cold (a
// new browser profile) and warm (a reload), and from the first frame to the later parts of
// the data; the animation-frame callbacks and the processor share over SECONDS with no input
// in the main menu and in play, of the tab's main thread and of the whole browser (all its
// processes: the compositor, the GPU process's and the browser's own work for the page, what
// compares with the desktop game's whole process); and whether a click changes the canvas
// in the same animation frame.
// Beside them, what the browser costs at least for the main menu's picture: a bare page with a
// canvas of the game's size and nothing else, whose script puts the border's two columns of
// cells (36 × 336 pixels each) ten times a second.
// Usage: node web_bench.js SITE_FOLDER [RUNS] [SECONDS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const t = require('./support.js');

const site = process.argv[2];
const runs = Number(process.argv[3] || 3);
const seconds = Number(process.argv[4] || 10);

function gzipped(name) {
  const file = path.join(site, name);
  return fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), { level: 6 }).length : 0;
}

// Counts the animation-frame callbacks the page asks for, from before its own scripts run.
function countFrames() {
  window.vorpyBenchFrames = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.vorpyBenchFrames++;
    callback(time);
  });
}

// Processor time so far of the browser this script started, all its processes, in seconds
// (Linux's /proc, whose times count in hundredths of a second).
function browserSeconds() {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8'); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push({ pid: Number(name), ticks: Number(fields[11]) + Number(fields[12]) });
  }
  let ticks = 0;
  for (const waiting = [process.pid]; waiting.length > 0;) {
    for (const child of children.get(waiting.pop()) || []) {
      ticks += child.ticks;
      waiting.push(child.pid);
    }
  }
  return ticks / 100;
}

async function taskSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  const value = (name) => (metrics.find((m) => m.name === name) || { value: 0 }).value;
  return value('TaskDuration');
}

async function idle(page, session, label) {
  const frames0 = await page.evaluate(() => window.vorpyBenchFrames);
  const task0 = await taskSeconds(session);
  const browser0 = browserSeconds();
  await page.waitForTimeout(seconds * 1000);
  const frames1 = await page.evaluate(() => window.vorpyBenchFrames);
  const task1 = await taskSeconds(session);
  const browser1 = browserSeconds();
  console.log(`  ${label}: ${frames1 - frames0} animation-frame callbacks in ${seconds} s, ` +
              `processor ${(100 * (task1 - task0) / seconds).toFixed(2)} % (main thread), ` +
              `${(100 * (browser1 - browser0) / seconds).toFixed(1)} % (whole browser)`);
}

const sum = (names) => names.reduce((total, name) => total + gzipped(name), 0);

// The page's own record of what it loaded and when each load ended: the files loaded
// before the first frame, and all.
async function loaded(page, firstFrame) {
  const loads = await page.evaluate(() => [performance.getEntriesByType('navigation')[0],
    ...performance.getEntriesByType('resource')].map((e) => ({
    name: new URL(e.name).pathname.slice(1) || 'index.html', end: e.responseEnd })));
  return { before: loads.filter((l) => l.end <= firstFrame).map((l) => l.name),
           all: [...new Set(loads.map((l) => l.name))] };
}

// The bare page: a timer, a changed pixel in each column and the two puts, nothing more.
const bareCanvasPage = `<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="c" width="648" height="528"></canvas><script>
window.vorpyBenchFrames = 0;
const context = document.getElementById('c').getContext('2d', { alpha: false });
const image = new ImageData(648, 528);
let step = 0;
setInterval(() => {
  step++;
  for (const x of [40, 580]) image.data[(200 * 648 + x) * 4] = step & 255;
  context.putImageData(image, 0, 0, 36, 96, 36, 336);
  context.putImageData(image, 0, 0, 576, 96, 36, 336);
}, 100);
</script></body></html>`;

async function bareCanvas(browser) {
  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  const page = await context.newPage();
  await page.setContent(bareCanvasPage);
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.waitForTimeout(1000);
  await idle(page, session, 'a bare canvas putting the border');
  await context.close();
}

async function main() {
  const server = await t.serve(site);
  const browser = await t.launch();
  try {
    for (let run = 1; run <= runs; run++) {
      console.log('run ' + run);
      const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
      await context.addInitScript(countFrames);
      const page = await context.newPage();
      await t.openGame(page, server.url + '?seed=7&lang=ru');
      const coldFrame = await page.evaluate(() => VorpyPage.firstFrameAt);
      await page.waitForTimeout(3000);
      const later = await page.evaluate(() => [VorpyPage.restArrivedAt, VorpyPage.musicArrivedAt]);
      console.log(`  after the first frame: the rest of the pictures in ` +
                  `${(later[0] - coldFrame).toFixed(0)} ms, the music in ${(later[1] - coldFrame).toFixed(0)} ms`);
      // The page's own record of what it loaded and when each load ended.
      const { before, all } = await loaded(page, coldFrame);
      console.log(`  sent before the first frame: ${sum(before)} bytes gzip (${before.join(' ')})`);
      console.log(`  sent in all: ${sum(all)} bytes gzip (${all.length} files); the whole site ` +
                  `${sum(fs.readdirSync(site))} bytes gzip`);
      // The same page in English, whose set of files differs.
      const englishPage = await context.newPage();
      await t.openGame(englishPage, server.url + '?seed=7&lang=en');
      const englishFrame = await englishPage.evaluate(() => VorpyPage.firstFrameAt);
      await englishPage.waitForTimeout(3000);
      const english = await loaded(englishPage, englishFrame);
      console.log(`  in English: ${sum(english.before)} bytes gzip before the first frame, ` +
                  `${sum(english.all)} in all`);
      await englishPage.close();
      await page.reload();
      await t.waitFor(page, () => window.VorpyPage && VorpyPage.presents > 0);
      const warmFrame = await page.evaluate(() => VorpyPage.firstFrameAt);
      console.log(`  navigation to first frame: cold ${coldFrame.toFixed(0)} ms, ` +
                  `warm ${warmFrame.toFixed(0)} ms`);

      const session = await context.newCDPSession(page);
      await session.send('Performance.enable', { timeDomain: 'threadTicks' });
      await page.waitForTimeout(1000);
      await idle(page, session, 'main menu');
      const [x, y] = await t.pagePoint(page, 324, 174);
      await page.mouse.click(x, y);
      await page.waitForTimeout(1000);
      await idle(page, session, 'play');

      // A click on a tile: the canvas is put while the click's own event is dispatched
      // (between the window's capturing and bubbling listeners), before any animation frame.
      const result = page.evaluate(() => new Promise((resolve) => {
        let frames = 0, presents = 0;
        window.addEventListener('mousedown', () => {
          frames = window.vorpyBenchFrames;
          presents = VorpyPage.presents;
        }, { capture: true, once: true });
        window.addEventListener('mousedown', () => {
          resolve({ presented: VorpyPage.presents - presents,
                    frames: window.vorpyBenchFrames - frames });
        }, { once: true });
      }));
      const [cx, cy] = await t.pagePoint(page, 3 * 36 + 18, 3 * 48 + 24);
      await page.mouse.click(cx, cy);
      const r = await result;
      console.log(`  click on a tile: ${r.presented} presents during the click's event, ` +
                  `${r.frames} animation frames between`);
      await context.close();
      await bareCanvas(browser);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
