// SPDX-FileCopyrightText: 2026 The Vorpy developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's main thread spends its time in the main menu at rest: chromium's sampling
// CPU profile over SECONDS (10 by default), the self time of each function in milliseconds a
// second, the largest first. The WebAssembly's functions have their names when the game is
// linked with emcc's --profiling-funcs; else they show as wasm-function[N].
// Usage: node web_profile.js SITE_FOLDER [SECONDS] [ROWS]
'use strict';

const t = require('./support.js');

const site = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const rows = Number(process.argv[4] || 25);

async function main() {
  const server = await t.serve(site);
  const browser = await t.launch();
  try {
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    const page = await context.newPage();
    await t.openGame(page, server.url + '?seed=7&lang=ru');
    await page.waitForTimeout(2000);
    const session = await context.newCDPSession(page);
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 100 });
    await session.send('Profiler.start');
    await page.waitForTimeout(seconds * 1000);
    const { profile } = await session.send('Profiler.stop');
    const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
    const self = new Map();
    profile.samples.forEach((id, i) => {
      const frame = nodes.get(id).callFrame;
      const name = frame.functionName + ' ' + (frame.url || '').split('/').pop();
      self.set(name, (self.get(name) || 0) + (profile.timeDeltas[i] || 0));
    });
    for (const [name, us] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, rows)) {
      console.log((us / 1000 / seconds).toFixed(3).padStart(9) + ' ms/s  ' + name);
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
